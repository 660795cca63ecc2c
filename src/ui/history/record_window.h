#pragma once
// The record window: the list of finished runs, the progress charts of
// article and drill practice, one run's speed curve, the most-missed
// characters and entries, and the export of the list as CSV.

#include <QDialog>
#include <vector>

#include "core/history/record_figures.h"
#include "core/setup/work_folder.h"

class QChartView;
class QLabel;
class QTableView;
class QTableWidget;
class QTabWidget;

namespace kt {
class HistoryRecorder;
class HistoryStore;
}  // namespace kt

class CRecordWindow : public QDialog {
  Q_OBJECT

 public:
  // The export offers the working folder first. With a recorder, the window
  // reads the history again after each run it records: a run just finished
  // shows once it is written, and the window does not wait for it.
  CRecordWindow(kt::HistoryStore& store, const kt::WorkFolder& folder, QWidget* parent = nullptr,
                kt::HistoryRecorder* recorder = nullptr);

  // Writes the run list to path; false when the file cannot be written.
  bool ExportCsv(const QString& path);

  // Progress charts by practice kind, and the chosen run's curve.
  QChartView* speedChart(int practiceKind) const { return speedCharts_[practiceKind]; }
  QChartView* accuracyChart(int practiceKind) const { return accuracyCharts_[practiceKind]; }
  QChartView* runCurve() const { return runCurve_; }
  QTableView* runList() const { return runList_; }
  QTableWidget* missedList(int practiceKind) const { return missedLists_[practiceKind]; }
  // The chosen run's entries where the most keys above the fewest went.
  QTableWidget* overspendList() const { return overspendList_; }
  // Why that list is empty, shown above it while it is.
  QLabel* overspendEmptyLine() const { return overspendEmptyLine_; }

 private:
  void Load();
  void ShowMostMissed(int practiceKind, const std::vector<kt::MissSummary>& missed);
  // The chosen run's speed curve and its entries above the fewest keys.
  void ShowRunCurve(int row);
  void OnExport();

  kt::HistoryStore& store_;
  const kt::WorkFolder folder_;
  QLabel* emptyLine_ = nullptr;
  QTableView* runList_ = nullptr;
  QTabWidget* kinds_ = nullptr;
  QChartView* speedCharts_[2] = {};
  QChartView* accuracyCharts_[2] = {};
  QTableWidget* missedLists_[2] = {};
  QChartView* runCurve_ = nullptr;
  QTableWidget* overspendList_ = nullptr;
  QLabel* overspendEmptyLine_ = nullptr;
  // Counts the reads of the history: the most-missed lists of an earlier
  // read that come after a later one are dropped.
  int loads_ = 0;
};
