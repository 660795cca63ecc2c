#pragma once
// The application: asks for the practice parameters, then opens the main
// window on the material they name.

#include <memory>

#include "core/setup/practice_settings.h"
#include "core/setup/work_folder.h"

class QMainWindow;
class CPracticeParamDlg;
namespace kt::ui {
class ManuscriptReadAhead;
}

class CKtApp {
 public:
  // The practice works in folder.
  explicit CKtApp(kt::WorkFolder folder);
  ~CKtApp();

  // True when the main window is up; false when the program is to end.
  bool InitInstance();
  // The steps after the dialog: the main window, the material (the one the
  // dialog read ahead where it is still current), the view.
  bool CreateMainWindow();

  // Whether the program ends because the user cancelled the dialog.
  bool cancelled() const { return cancelled_; }

  kt::PracticeSettings practiceSettings;

 private:
  const kt::WorkFolder folder_;
  std::unique_ptr<kt::ui::ManuscriptReadAhead> readAhead_;
  std::unique_ptr<QMainWindow> mainFrame_;
  bool cancelled_ = false;
};
