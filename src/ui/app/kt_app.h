#pragma once
// The application: asks for the practice parameters, then opens the main
// window on the material they name.

#include <memory>

#include "core/setup/practice_settings.h"

class QMainWindow;
class CPracticeParamDlg;

class CKtApp {
 public:
  CKtApp();
  ~CKtApp();

  // True when the main window is up; false when the program is to end.
  bool InitInstance();
  // The steps after the dialog: the main window, the material, the view.
  bool CreateMainWindow();

  QMainWindow* mainFrame() const { return mainFrame_.get(); }
  // Whether the program ends because the user cancelled the dialog.
  bool cancelled() const { return cancelled_; }

  kt::PracticeSettings practiceSettings;

 private:
  std::unique_ptr<QMainWindow> mainFrame_;
  bool cancelled_ = false;
};
