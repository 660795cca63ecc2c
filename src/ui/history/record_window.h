#pragma once
// The record window: the list of finished runs, the progress charts of
// article and drill practice, one run's speed curve, the most-missed
// characters and entries, and the export of the list as CSV.

#include <QDialog>
#include <QFuture>
#include <memory>
#include <vector>

#include "core/history/record_figures.h"
#include "core/material/code_tables.h"
#include "core/record/typing_figures.h"
#include "core/setup/work_folder.h"

class CKeyboardPicture;
class CSpeedStrip;
class QChartView;
class QComboBox;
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
  // The pages of the two kinds' charts and most-missed lists.
  QTabWidget* kindPages() const { return kinds_; }
  // The chosen run's pages: its curve and overspends, its times (the speed
  // strip of its text and its slowest characters or entries), its keys.
  QTabWidget* runPages() const { return runPages_; }
  CSpeedStrip* speedStrip() const { return speedStrip_; }
  QTableWidget* slowestList() const { return slowestList_; }
  CKeyboardPicture* keyboardPicture() const { return keyboard_; }
  // What the keyboard is coloured by (用时, 错码) and over which runs (the
  // chosen one, or the last 30 days of its kind).
  QComboBox* keyboardFigure() const { return keyboardFigure_; }
  QComboBox* keyboardRuns() const { return keyboardRuns_; }

 private:
  void Load();
  void ShowMostMissed(int practiceKind, const std::vector<kt::MissSummary>& missed);
  // The chosen run's speed curve and its entries above the fewest keys.
  void ShowRunCurve(int row);
  // The chosen run's times: the strip, the slowest list and the keyboard.
  void ShowRunTimes(int row);
  void ShowKeyboard();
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
  QTabWidget* runPages_ = nullptr;
  CSpeedStrip* speedStrip_ = nullptr;
  QTableWidget* slowestList_ = nullptr;
  CKeyboardPicture* keyboard_ = nullptr;
  QComboBox* keyboardFigure_ = nullptr;
  QComboBox* keyboardRuns_ = nullptr;
  QLabel* timesEmptyLine_ = nullptr;
  // The chosen run's keys, and its kind for the keys of the last 30 days.
  std::vector<kt::KeyTime> runKeys_;
  int runKind_ = -1;
  // The working folder's code tables, read on a thread of the pool the first
  // time the slowest characters of an article run want their codes.
  QFuture<std::shared_ptr<const kt::CodeEntryArray>> codeTables_;
  // Counts the runs whose times were shown: the codes read for an earlier
  // one that come after a later one are dropped.
  int timesShown_ = 0;
  // Counts the reads of the history: the most-missed lists of an earlier
  // read that come after a later one are dropped.
  int loads_ = 0;
};
