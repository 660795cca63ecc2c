// The article view's commands: their enable and check states, the mode
// switches and the manuscript they may need.

#include "article/kt_view.h"
#include "common/command_table.h"
#include "common/file_names.h"
#include "article/keystroke_edit.h"
#include "article/coding_hint.h"
#include "material/kt_doc.h"
#include "material/manuscript_file.h"

using namespace kt;

// ---- commands ----

CommandState CKtView::QueryOwnCommand(int id) const {
  switch (id) {
    case CommandId::ChooseManuscript:
      return {true, !practice_.run().IsRunning() && practice_.entryMode() != kFreeMode, false};
    case CommandId::ManuscriptMode: return {true, practice_.CanSwitchTo(kManuscriptMode), false};
    case CommandId::ComparisonMode: return {true, practice_.CanSwitchTo(kComparisonMode), false};
    case CommandId::FreeMode: return {true, practice_.CanSwitchTo(kFreeMode), false};
    case CommandId::CodingHint: return {true, true, hintOn_};
    default: return {};
  }
}

bool CKtView::RunOwnCommand(int id) {
  switch (id) {
    case CommandId::ManuscriptMode: UseManuscriptMode(); break;
    case CommandId::ComparisonMode: UseComparisonMode(); break;
    case CommandId::FreeMode: UseFreeMode(); break;
    case CommandId::CodingHint: hintOn_ = !hintOn_; break;
    default: return false;
  }
  return true;
}

void CKtView::CommandDone() { ShowCodingHint(); }

void CKtView::UseManuscriptMode() { SwitchToManuscriptLayout(kManuscriptMode); }

void CKtView::UseComparisonMode() { SwitchToManuscriptLayout(kComparisonMode); }

void CKtView::SwitchToManuscriptLayout(int mode) {
  practice_.SetEntryMode(mode);
  if (practice_.manuscript().empty() && !ChooseManuscript()) {
    // Cancelled, or the file could not be read: back to free mode.
    practice_.SetEntryMode(kFreeMode);
    ShowModeChildren();
    viewport()->update();
    return;
  }
  rowsBuiltFor_ = -1;
  ApplyLayout();
  viewport()->update();
}

void CKtView::UseFreeMode() {
  practice_.SetEntryMode(kFreeMode);
  inputBox_->setEnabled(true);
  inputBox_->show();
  inputBox_->clear();
  ApplyLayout();
  inputBox_->setFocus();
  practice_.ClearForFreeMode();
  viewport()->update();
}

bool CKtView::ChooseManuscript() {
  std::optional<QString> path = askForManuscript();
  if (!path) return false;
  const std::string name = ui::FileSystemPath(*path);
  FileRead read = ReadMaterialFile(name);
  if (read.status != FileRead::Ok) {
    host_.ShowFileError(DescribeReadFailure(name, read));
    return false;
  }
  LoadManuscriptText(read.bytes);
  return true;
}

void CKtView::LoadManuscriptText(std::string_view bytes) {
  doc_.ReadManuscript(bytes);
  practice_.SetManuscript(doc_.manuscriptText);
  codingHint_->SetManuscript(practice_.manuscript());
}
