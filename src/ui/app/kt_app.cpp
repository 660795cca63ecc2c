#include "ui/app/kt_app.h"

#include <QMainWindow>

#include "ui/app/practice_param_dlg.h"
#include "ui/common/manuscript_read_ahead.h"
#include "ui/common/windows.h"

CKtApp::CKtApp(kt::WorkFolder folder) : folder_(std::move(folder)) {}
CKtApp::~CKtApp() = default;

bool CKtApp::InitInstance() {
  {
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
  mainFrame_->showMaximized();
  return true;
}
