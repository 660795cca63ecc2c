#pragma once
// The limit dialog: a time limit in minutes, a limit on the characters typed,
// or no limit, for the practice run of a view. It shows the run's limits in
// force; OK stores all three values into the run, Cancel none.

#include <QDialog>
#include <functional>

#include "core/practice/practice_figures.h"
#include "ui/common/dialog_template.h"

class QButtonGroup;

class CLimitDlg : public QDialog {
  Q_OBJECT

 public:
  using Store = std::function<void(const kt::PracticeLimits&)>;
  CLimitDlg(const kt::PracticeLimits& limits, Store store, QWidget* parent = nullptr);

  // Shows the limits in force and runs the dialog.
  int DoModal();
  QWidget* Control(int id) const { return controls_.Control(id); }
  void accept() override;

 private:
  void OnClicked(int id);

  const kt::PracticeLimits& limits_;
  Store store_;
  DialogTemplate controls_;
  QButtonGroup* kindGroup_ = nullptr;
};
