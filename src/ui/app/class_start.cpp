/*
 * Takes a class connection string as far as a ClassStart that is ready to practise: connect, list
 * the open tests, let the learner choose, write the chosen manuscript, then hand over settings,
 * test and connection together. A failed step or an empty list goes through Told, which shows the
 * reason and returns the default outcome, NoTest. Closing the chooser gives Cancelled instead.
 */
#include "ui/app/class_start.h"

#include "ui/app/class_test_dlg.h"

#include <QApplication>

#include "class/open_tests.h"
#include "core/practice/score_report.h"
#include "ui/common/class_link.h"
#include "ui/common/message_box.h"

namespace kt::ui {
namespace {

constexpr const char* kGoesOn = "\n\nkt 照常练习，成绩保存在 score.sco 中。";

ClassStart Told(const std::string& text) {
  ShowAppMessage(nullptr, QString::fromStdString(text + kGoesOn), QMessageBox::Warning);
  return {};
}

}  // namespace

ClassStart StartClassTest(const std::string& connection, const WorkFolder& folder) {
  std::string error;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ClassConnection conn = ConnectToClass(
      connection,
      [](const std::string& login) {
        // The wait cursor comes off while the password is asked for and goes back on afterwards,
        // so the restore after the read still has one override to undo.
        QApplication::restoreOverrideCursor();
        std::optional<std::string> password = AskClassPassword(nullptr, login);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return password;
      },
      error);
  std::vector<OpenTest> tests;
  const bool read = conn && ReadOpenTests(conn.get(), tests, error);
  QApplication::restoreOverrideCursor();
  if (!read) return Told(error);
  if (tests.empty()) return Told("班级现在没有开放的测验。");
  // Kept for the next start, which sends any result left waiting; a class
  // not kept only loses that.
  std::string ignored;
  KeepClassConnection(folder.path(), connection, ignored);

  CClassTestDlg chooser(std::move(tests));
  ClassStart start;
  if (chooser.exec() != QDialog::Accepted) {
    start.outcome = ClassStart::Cancelled;
    return start;
  }
  // This refers into the chooser's own list, so it is valid only while the chooser lives.
  const OpenTest& test = chooser.chosen();
  const std::string path = folder.FileIn(TestManuscriptName(test.id));
  if (auto reason = ReplaceFile(path, test.manuscript)) return Told("未能把测验的文稿写入“" + path + "”：" + *reason);
  start.outcome = ClassStart::Taken;
  start.settings = SettingsOfTest(test, path);
  start.test = TakenOf(test, path);
  start.connection = std::move(conn);
  return start;
}

}  // namespace kt::ui
