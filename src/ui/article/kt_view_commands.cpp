// The article view's commands: their enable and check states, the mode
// switches.

#include "core/material/kt_doc.h"
#include "ui/article/coding_hint.h"
#include "ui/article/keystroke_edit.h"
#include "ui/article/kt_view.h"
#include "ui/common/command_table.h"

using namespace kt;

// ---- commands ----

CommandState CKtView::QueryOwnCommand(int id) const {
  // In each state the second value enables the command and the third is its check mark, which only
  // CodingHint sets.
  switch (id) {
    case CommandId::ChooseManuscript:
    case CommandId::PracticeWeak:
      // Both commands replace the text being practised, so they wait until the run has ended.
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
    // False tells the caller that the command was not carried out here, as for ChooseManuscript.
    default: return false;
  }
  return true;
}

void CKtView::CommandDone() { ShowCodingHint(); }

void CKtView::UseManuscriptMode() { SwitchToManuscriptLayout(kManuscriptMode); }

void CKtView::UseComparisonMode() { SwitchToManuscriptLayout(kComparisonMode); }

void CKtView::SwitchToManuscriptLayout(int mode) {
  // EntryModeFor may settle on a different mode, hence the check that follows.
  practice_.SetEntryMode(doc_.EntryModeFor(mode));
  if (practice_.entryMode() == kFreeMode) {
    ShowModeChildren();
    viewport()->update();
    return;
  }
  // Reset ahead of ApplyLayout so that rows built for the former mode are not taken as current.
  rowsBuiltFor_ = -1;
  ApplyLayout();
  viewport()->update();
}

void CKtView::UseFreeMode() {
  practice_.SetEntryMode(kFreeMode);
  inputBox_->setEnabled(true);
  inputBox_->show();
  inputBox_->clear();
  // Follows show() and the mode change, since the layout pass itself only sizes and focuses the
  // box.
  ApplyLayout();
  inputBox_->setFocus();
  practice_.ClearForFreeMode();
  viewport()->update();
}
