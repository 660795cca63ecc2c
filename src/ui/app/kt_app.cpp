#include "app/kt_app.h"

#include "app/practice_param_dlg.h"
#include "frame/main_frame.h"

CKtApp::CKtApp() = default;
CKtApp::~CKtApp() = default;

bool CKtApp::InitInstance() {
  {
    CPracticeParamDlg dialog;
    if (dialog.exec() != QDialog::Accepted) {
      cancelled_ = true;
      return false;
    }
    practiceSettings = kt::SettingsFromDialog(dialog.values);
  }
  return CreateMainWindow();
}

bool CKtApp::CreateMainWindow() {
  mainFrame_ = std::make_unique<CMainFrame>(practiceSettings);
  if (!mainFrame_->OnFileNew()) {
    mainFrame_.reset();
    return false;
  }
  mainFrame_->showMaximized();
  return true;
}
