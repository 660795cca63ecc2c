#pragma once
// A plain dialog that edits the practice limits of a running view: the kind
// of limit, the minutes and the character count. OK stores all three.

#include <QDialog>

#include "practice/practice_figures.h"

class QButtonGroup;
class QLineEdit;

class CLimitsDialog : public QDialog {
  Q_OBJECT

 public:
  CLimitsDialog(kt::PracticeLimits& limits, QWidget* parent = nullptr);
  void accept() override;

  QLineEdit* minutesEdit() const { return minutes_; }
  QLineEdit* countEdit() const { return count_; }
  QButtonGroup* kindGroup() const { return kind_; }

 private:
  kt::PracticeLimits& limits_;
  QButtonGroup* kind_;
  QLineEdit* minutes_;
  QLineEdit* count_;
};
