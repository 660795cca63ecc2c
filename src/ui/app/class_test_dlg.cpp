/*
 * Shows a class's open tests as a four-column table and lets the learner accept one. The
 * constructor takes over the list and fills one row per test in the same order, so a row number is
 * also an index into tests_, and chosen() depends on that. Sorting the table would break the
 * match.
 */
#include "ui/app/class_test_dlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CClassTestDlg::CClassTestDlg(std::vector<kt::OpenTest> tests, QWidget* parent)
    : QDialog(parent), tests_(std::move(tests)), table_(new QTableWidget(this)) {
  setWindowTitle(QStringLiteral("班级测验"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("选择要参加的测验："), this));
  table_->setColumnCount(4);
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("测验"), QStringLiteral("方式"), QStringLiteral("限制"), QStringLiteral("截止")});
  table_->setRowCount(static_cast<int>(tests_.size()));
  for (int row = 0; row < table_->rowCount(); ++row) {
    const kt::OpenTest& t = tests_[static_cast<std::size_t>(row)];
    const kt::OpenTestLine line = kt::LineOf(t);
    const QString cells[] = {QString::fromStdString(t.title), QString::fromStdString(line.mode),
                             QString::fromStdString(line.limit), QString::fromStdString(line.until)};
    for (int column = 0; column < 4; ++column) table_->setItem(row, column, new QTableWidgetItem(cells[column]));
  }
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->resizeColumnsToContents();
  // A row is current from the start, so accepting without a click takes the first test.
  table_->selectRow(0);
  layout->addWidget(table_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* start = buttons->addButton(QStringLiteral("开始测验"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  start->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(table_, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
  layout->addWidget(buttons);
  // Wide enough for every column, as the table measured them.
  int width = 0;
  for (int column = 0; column < 4; ++column) width += table_->columnWidth(column);
  // The 60 leaves room beyond the columns, and 480 is the least width: columns adding up to 300
  // give 480, columns adding up to 500 give 560.
  resize(std::max(width + 60, 480), 300);
  table_->setFocus();
}

const kt::OpenTest& CClassTestDlg::chosen() const {
  const int row = table_->currentRow();
  // A row outside the list, such as the -1 of a table with no current cell, falls back to the
  // first test. The list must therefore not be empty; StartClassTest returns before it builds the
  // chooser in that case.
  return tests_[row >= 0 && row < static_cast<int>(tests_.size()) ? static_cast<std::size_t>(row) : 0];
}
