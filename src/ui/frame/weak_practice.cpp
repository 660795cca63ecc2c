/*
 * Turns the recorded misses and times into something to practise. PracticeWeakItems() first checks
 * that the history has anything of the kind, then asks for a count, then branches: article
 * practice writes a manuscript file and opens it through the document, while the drill is left to
 * the view. Cancelling or a failed write ends the command before the current material is touched.
 */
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
  // Asks first whether Restart is enabled, so the command is not sent in a state that refuses it.
  if (view.QueryCommand(CommandId::Restart).enabled) view.RunCommand(CommandId::Restart);
}

// The weak items of a kind, most missed or slowest first.
std::vector<WeakItem> WeakItems(MissHistory& history, int practiceKind, WeakKind kind, int limit, bool withContexts) {
  // withContexts matters to the missed items alone; the slowest are read without it.
  return kind == WeakKind::Slowest ? history.SlowestItems(practiceKind, limit)
                                   : history.MissedItems(practiceKind, limit, withContexts);
}

void OpenWeakManuscript(QWidget* parent, CKtDoc& doc, PracticeView& view, MissHistory& history, WeakKind kind,
                        int count) {
  std::vector<WeakItem> items = WeakItems(history, kArticlePractice, kind, count, true);
  const std::string text = kind == WeakKind::Slowest ? SlowManuscript(items, static_cast<std::size_t>(count))
                                                     : WeakManuscript(std::move(items), count);
  // Written in the working folder and opened by its name there.
  const QString shownName = kind == WeakKind::Slowest ? kSlowManuscriptName : kWeakManuscriptName;
  // The QString name is kept for messages, and this converted one is used for both writing and
  // opening, so the two agree on the file.
  const std::string name = ui::FileSystemPath(shownName);
  // A returned value is the error text. Leaving here keeps an older file of that name from being
  // opened as if it were the new one.
  if (auto error = ReplaceFile(doc.folder().FileIn(name), text)) {
    ui::ShowAppMessage(parent, QStringLiteral("未能写入文稿 %1：%2").arg(shownName, QString::fromStdString(*error)));
    return;
  }
  // Restart comes after the opening and only if it succeeded; otherwise the old material would be
  // restarted.
  if (doc.OpenManuscript(name)) RestartIfStopped(view);
}

}  // namespace

std::optional<int> AskWeakItemCount(QWidget* parent, int practiceKind, WeakKind kind) {
  const bool article = practiceKind == kArticlePractice;
  const bool slowest = kind == WeakKind::Slowest;
  QInputDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("weakItemCount"));
  dialog.setWindowTitle(slowest ? QStringLiteral("练习最慢字词") : QStringLiteral("练习易错字词"));
  dialog.setLabelText(
      slowest ? (article ? QStringLiteral("练习打得最慢的多少个字：") : QStringLiteral("练习打得最慢的多少个词条："))
              : (article ? QStringLiteral("练习最常打错的多少个字：") : QStringLiteral("练习最常答错的多少个词条：")));
  dialog.setInputMode(QInputDialog::IntInput);
  dialog.setIntRange(1, kMostWeakItems);
  // Only the suggested number depends on the kind of practice; the range of 1 to 10000 is the same
  // for both.
  dialog.setIntValue(article ? kWeakCharLimit : kWeakEntryLimit);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.intValue();
}

void PracticeWeakItems(QWidget* parent, CKtDoc& doc, PracticeView& view, MissHistory& history, int practiceKind,
                       WeakKind kind) {
  const bool slowest = kind == WeakKind::Slowest;
  // One item without contexts is enough to know whether there is anything to practise, so the full
  // read waits until the count is known.
  if (WeakItems(history, practiceKind, kind, 1, false).empty()) {
    ui::ShowAppMessage(parent,
                       slowest ? QStringLiteral("练习记录里还没有打过 %1 次以上的字词。多练习几次，再来练习最慢字词。")
                                     .arg(kSlowestTypedAtLeast)
                               : QStringLiteral("练习记录里还没有打错过的字词。先练习几次，再来练习易错字词。"));
    return;
  }
  const std::optional<int> count = AskWeakItemCount(parent, practiceKind, kind);
  if (!count) return;
  // The check above looked at the history alone. A drill can still find nothing, since its entries
  // must also be in the chosen code tables, hence the second message.
  if (practiceKind == kArticlePractice) {
    OpenWeakManuscript(parent, doc, view, history, kind, *count);
  } else if (!view.PracticeWeakEntries(*count, kind)) {
    ui::ShowAppMessage(parent, slowest ? QStringLiteral("所选码表里没有以往打得慢的词条。")
                                       : QStringLiteral("所选码表里没有答错过的词条。"));
  }
}
