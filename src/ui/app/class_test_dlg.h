#pragma once
// The chooser of a class's open tests: each with its title, mode, limit and
// end, the first chosen; 开始测验 takes the chosen one.

#include <QDialog>
#include <vector>

#include "core/classroom/class_test_run.h"

class QTableWidget;

class CClassTestDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CClassTestDlg(std::vector<kt::OpenTest> tests, QWidget* parent = nullptr);

  // The test chosen.
  const kt::OpenTest& chosen() const;
  QTableWidget* table() const { return table_; }

 private:
  std::vector<kt::OpenTest> tests_;
  QTableWidget* table_;
};
