/*
 * Brings the program from its start arguments to an open main window, by way of a class test or
 * the parameter dialog. Both routes fill practiceSettings before CreateMainWindow runs. There
 * classStart_ is set only for a chosen test, and readAhead_ only after the dialog.
 */
#include "ui/app/kt_app.h"

#include <QMainWindow>

#include "ui/app/class_start.h"
#include "ui/app/practice_param_dlg.h"
#include "ui/common/manuscript_read_ahead.h"
#include "ui/common/message_box.h"
#include "ui/common/windows.h"

CKtApp::CKtApp(kt::WorkFolder folder) : folder_(std::move(folder)) {}
CKtApp::CKtApp(kt::WorkFolder folder, std::string classConnection, bool keptClass)
    : folder_(std::move(folder)), classConnection_(std::move(classConnection)), keptClass_(keptClass) {}
CKtApp::~CKtApp() = default;

bool CKtApp::InitInstance() {
  // A connection given outright wins; the kept one is looked up only without it. If neither
  // exists, the dialog follows.
  if (keptClass_ && classConnection_.empty()) {
    classConnection_ = kt::KeptClassConnection(folder_.path());
    if (classConnection_.empty())
      kt::ui::ShowAppMessage(nullptr,
                             QStringLiteral("这个工作文件夹还没有参加过班级测验：第一次请用 kt --class 连接 启动。\n\n"
                                            "kt 照常练习，成绩保存在 score.sco 中。"),
                             QMessageBox::Information);
  }
  if (!classConnection_.empty()) {
    classStart_ = std::make_unique<kt::ui::ClassStart>(kt::ui::StartClassTest(classConnection_, folder_));
    if (classStart_->outcome == kt::ui::ClassStart::Cancelled) {
      cancelled_ = true;
      return false;
    }
    if (classStart_->outcome == kt::ui::ClassStart::Taken) {
      practiceSettings = classStart_->settings;
      return CreateMainWindow();
    }
    // No test was taken: dropping the start keeps CreateMainWindow from joining a class.
    classStart_.reset();
  }
  {
    // The dialog is gone before the main window is built, so its read-ahead is taken out within
    // this block.
    CPracticeParamDlg dialog(folder_);
    if (dialog.exec() != QDialog::Accepted) {
      cancelled_ = true;
      return false;
    }
    practiceSettings = kt::SettingsFromDialog(dialog.values);
    readAhead_ = dialog.TakeReadAhead();
  }
  return CreateMainWindow();
}

bool CKtApp::CreateMainWindow() {
  mainFrame_ = kt::ui::OpenMainWindow(practiceSettings, folder_, std::move(readAhead_));
  if (!mainFrame_) return false;
  if (classStart_) {
    kt::ui::JoinClass(*mainFrame_, std::move(classStart_->connection), classStart_->test);
    classStart_.reset();
  }
  mainFrame_->showMaximized();
  return true;
}
