#pragma once
// The limit dialog: a time limit in minutes, a limit on the characters typed,
// or no limit, for the practice run of a view. It edits the view's limits in
// place: OK stores all three values, Cancel none.

#include <QDialog>

#include "common/dialog_template.h"
#include "practice/practice_figures.h"

class QButtonGroup;

class CLimitDlg : public QDialog {
  Q_OBJECT

 public:
  CLimitDlg(kt::PracticeLimits& limits, QWidget* parent = nullptr);

  // Shows the limits in force and runs the dialog.
  int DoModal();
  QWidget* Control(int id) const { return controls_.Control(id); }
  void accept() override;

 private:
  void OnClicked(int id);

  kt::PracticeLimits& limits_;
  DialogTemplate controls_;
  QButtonGroup* kindGroup_ = nullptr;
};
