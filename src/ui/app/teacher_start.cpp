/*
 * Connects to a class, then shows the teacher's window and runs the event loop until it ends.
 */
#include "ui/app/teacher_start.h"

#include <QApplication>
#include <QMainWindow>

#include "ui/common/class_link.h"
#include "ui/common/message_box.h"
#include "ui/common/windows.h"

namespace kt::ui {

int RunTeacherWindow(const std::string& connection) {
  std::string error;
  ClassConnection conn = ConnectToClass(
      connection, [](const std::string& login) { return AskClassPassword(nullptr, login); }, error);
  if (!conn) {
    ShowAppMessage(nullptr, QString::fromStdString(error), QMessageBox::Warning);
    return 1;
  }
  // The window is owned here, so it lives until exec() returns and is destroyed after the loop.
  std::unique_ptr<QMainWindow> window = OpenTeacherWindow(std::move(conn));
  window->show();
  return QApplication::exec();
}

}  // namespace kt::ui
