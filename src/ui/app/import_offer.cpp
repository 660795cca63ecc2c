/*
 * Checks whether an import should be offered, asks the user and carries out the answer.
 * OfferImportAtStart reads the table once: the SourceTable gives the question its name and entry
 * count, then moves into Import. Later, Never and a successful import are remembered in the
 * working folder; the other outcomes leave that memory as it was.
 */
#include "ui/app/import_offer.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include "core/material/sample_tables.h"
#include "core/material/title.h"
#include "core/tables/import_job.h"
#include "core/tables/import_offer.h"
#include "store/history_store.h"
#include "ui/common/course_import.h"
#include "ui/common/message_box.h"
#include "ui/common/progress_run.h"

namespace kt::ui {

namespace {

QString Caption() { return QString::fromUtf8(kAppTitle.data(), kAppTitle.size()); }

// Reads the offered table for its name and size, with progress when slow;
// false when it cannot be read or would give the drill too little.
bool ReadOffered(const FoundTable& table, SourceTable& source) {
  bool worth = false;
  RunWithProgress(nullptr, QStringLiteral("正在读取已安装的输入法码表……"), [&](const std::atomic<bool>& cancel) {
    // The cancel flag goes on to the reader, so a slow read can be stopped. WorthOffering is asked
    // only about a table that was read without failure.
    worth = ReadSourceTable(table.path, table.format, source, ReadingUntil(cancel)).ok && WorthOffering(source);
  });
  return worth;
}

// Imports the table the offer read: it is not read a second time.
OfferOutcome Import(const WorkFolder& folder, const FoundTable& table, SourceTable source, QWidget* parent) {
  ImportOutcome outcome;
  // The user said 导入: the sample tables are replaced without a question.
  RunWithProgress(parent, QStringLiteral("正在导入输入法码表……"), [&](const std::atomic<bool>&) {
    outcome = ImportReadTable(table.path, std::move(source), folder.path(),
                              [](const std::vector<std::string>&) { return true; });
  });
  QString message = QString::fromStdString(outcome.message);
  if (outcome.status != ImportOutcome::Imported) {
    ShowAppMessage(parent, QStringLiteral("导入没有成功，仍用示例码表：\n") + message, QMessageBox::Warning);
    return OfferOutcome::ImportFailed;
  }
  // The history's notices are appended to message by reference and so appear in the same box as
  // the report. message has to be declared before history and outlive it.
  HistoryStore history(HistoryStore::DefaultPath(), [&message](const QString& notice) { message += "\n" + notice; });
  message += QLatin1Char('\n') + SaveCourseOfImport(history, outcome, table.path);
  ShowAppMessage(parent, message);
  return OfferOutcome::Imported;
}

}  // namespace

OfferOutcome OfferImportAtStart(const WorkFolder& folder, const std::function<std::string(const char*)>& env, int today,
                                QWidget* parent) {
  // These two checks come first, so no folder is searched and no table read when the user's own
  // tables are in place or the remembered choice rules out an offer today.
  if (!UsesSampleTables(folder) || !OfferDue(ReadOfferMemory(folder), today)) return OfferOutcome::NotOffered;
  // The three variables tell which input framework is in use, and the pick among the tables found
  // takes that into account.
  const std::optional<FoundTable> table =
      PickOfferedTable(FindTables(FrameworkTableFolders(env)),
                       InputFrameworkOf(env("XMODIFIERS"), env("QT_IM_MODULE"), env("GTK_IM_MODULE")));
  if (!table) return OfferOutcome::NotOffered;
  SourceTable source;
  if (!ReadOffered(*table, source)) return OfferOutcome::NotOffered;

  // A table without a name of its own is shown by the last part of its path: /a/b/x.txt gives
  // x.txt.
  const QString name =
      source.name.empty() ? QDir(QString::fromStdString(table->path)).dirName() : QString::fromStdString(source.name);
  QMessageBox box(QMessageBox::Question, Caption(),
                  QStringLiteral("检测到已安装的输入法码表“%1”（%2 条）。\n\n"
                                 "kt 自带的码表只是示例，其中的编码是编造的。导入这个码表后，"
                                 "练习和编码提示用的就是这个输入法真正的编码，原有的示例码表将被替换。\n\n"
                                 "现在导入吗？")
                      .arg(name)
                      .arg(source.entries.size()),
                  QMessageBox::NoButton, parent);
  // The name comes from the table's file, and plain text keeps any markup characters in it from
  // being read as formatting.
  box.setTextFormat(Qt::PlainText);
  box.setDetailedText(QString::fromStdString(table->path));
  QPushButton* import = box.addButton(QStringLiteral("导入"), QMessageBox::AcceptRole);
  QPushButton* later = box.addButton(QStringLiteral("以后再说"), QMessageBox::RejectRole);
  QPushButton* never = box.addButton(QStringLiteral("不再提示"), QMessageBox::DestructiveRole);
  box.setDefaultButton(import);
  // Escape and closing the window then count as a click on 以后再说.
  box.setEscapeButton(later);
  box.setAccessibleName(box.windowTitle());
  box.exec();

  if (box.clickedButton() == never) {
    RememberOffer(folder, {OfferChoice::Never, 0});
    return OfferOutcome::Never;
  }
  if (box.clickedButton() != import) {
    // The day is stored with the choice because OfferDue weighs the two against the current day at
    // a later start.
    RememberOffer(folder, {OfferChoice::Later, today});
    return OfferOutcome::Later;
  }
  const OfferOutcome outcome = Import(folder, *table, std::move(source), parent);
  // A failed import stores nothing, so the earlier memory still decides whether the next start
  // asks again.
  if (outcome == OfferOutcome::Imported) RememberOffer(folder, {OfferChoice::Imported, 0});
  return outcome;
}

}  // namespace kt::ui
