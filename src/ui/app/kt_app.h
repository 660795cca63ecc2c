#pragma once
// The application: asks for the practice parameters, then opens the main
// window on the material they name.

#include <memory>
#include <string>

#include "core/setup/practice_settings.h"
#include "core/setup/work_folder.h"

class QMainWindow;
class CPracticeParamDlg;
namespace kt::ui {
class ManuscriptReadAhead;
struct ClassStart;
}  // namespace kt::ui

class CKtApp {
 public:
  // The practice works in folder.
  explicit CKtApp(kt::WorkFolder folder);
  // With a class's connection (or keptClass: the one kept in the folder),
  // the start offers the class's open tests in place of the start-up
  // dialog (which follows when none can be taken).
  CKtApp(kt::WorkFolder folder, std::string classConnection, bool keptClass = false);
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
  std::string classConnection_;
  const bool keptClass_ = false;
  // The class test chosen, until the main window takes it.
  std::unique_ptr<kt::ui::ClassStart> classStart_;
  std::unique_ptr<kt::ui::ManuscriptReadAhead> readAhead_;
  std::unique_ptr<QMainWindow> mainFrame_;
  bool cancelled_ = false;
};
