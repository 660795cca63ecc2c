#include "ui/frame/weak_practice.h"

#include <QInputDialog>

#include "core/history/weak_manuscript.h"
#include "core/material/kt_doc.h"
#include "core/practice/score_report.h"
#include "core/setup/practice_settings.h"
#include "ui/common/command_table.h"
#include "ui/common/file_names.h"
#include "ui/common/message_box.h"
#include "ui/common/practice_view.h"

using namespace kt;

namespace {

constexpr int kMostWeakItems = 10000;

// A fresh start once the new material is in: a stopped run takes no typing.
void RestartIfStopped(PracticeView& view) {
  if (view.QueryCommand(CommandId::Restart).enabled) view.RunCommand(CommandId::Restart);
}

void OpenWeakManuscript(QWidget* parent, CKtDoc& doc, PracticeView& view, MissHistory& history, int count) {
  const std::string text = WeakManuscript(history.MissedItems(kArticlePractice, count, true), count);
  // Written in the working folder and opened by its name there.
  const std::string name = ui::FileSystemPath(kWeakManuscriptName);
  if (auto error = ReplaceFile(doc.folder().FileIn(name), text)) {
    ui::ShowAppMessage(parent,
                       QStringLiteral("未能写入文稿 %1：%2").arg(kWeakManuscriptName, QString::fromStdString(*error)));
    return;
  }
  if (doc.OpenManuscript(name)) RestartIfStopped(view);
}

}  // namespace

std::optional<int> AskWeakItemCount(QWidget* parent, int practiceKind) {
  const bool article = practiceKind == kArticlePractice;
  QInputDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("weakItemCount"));
  dialog.setWindowTitle(QStringLiteral("练习易错字词"));
  dialog.setLabelText(article ? QStringLiteral("练习最常打错的多少个字：")
                              : QStringLiteral("练习最常答错的多少个词条："));
  dialog.setInputMode(QInputDialog::IntInput);
  dialog.setIntRange(1, kMostWeakItems);
  dialog.setIntValue(article ? kWeakCharLimit : kWeakEntryLimit);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.intValue();
}

void PracticeWeakItems(QWidget* parent, CKtDoc& doc, PracticeView& view, MissHistory& history, int practiceKind) {
  if (history.MissedItems(practiceKind, 1, false).empty()) {
    ui::ShowAppMessage(parent, QStringLiteral("练习记录里还没有打错过的字词。先练习几次，再来练习易错字词。"));
    return;
  }
  const std::optional<int> count = AskWeakItemCount(parent, practiceKind);
  if (!count) return;
  if (practiceKind == kArticlePractice) {
    OpenWeakManuscript(parent, doc, view, history, *count);
  } else if (!view.PracticeWeakEntries(*count)) {
    ui::ShowAppMessage(parent, QStringLiteral("所选码表里没有答错过的词条。"));
  }
}
