#pragma once
// "班级成绩": the teacher's window on the class database. A test chosen from
// those handed out shows its ranking (each student's best result), a chart
// of how the speeds spread, and the chosen student's typed text with the
// wrong characters marked; 导出 CSV… writes the ranking to a file. The
// ranking follows the learners as they finish: the connection listens on
// kt_results, and the window reads the ranking again when the server tells
// of a result of the chosen test (no asking again and again). A broken
// connection is told in the status bar and can be made again.

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "class/class_connection.h"
#include "class/class_teacher_reads.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSocketNotifier;
class QTableWidget;

namespace kt::ui {

class MarkedTextView;
class SpeedChart;

class CTeacherWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit CTeacherWindow(ClassConnection conn, QWidget* parent = nullptr);
  ~CTeacherWindow() override;

  QComboBox* testChooser() const { return chooser_; }
  QTableWidget* ranking() const { return table_; }
  SpeedChart* chart() const { return chart_; }
  MarkedTextView* typedText() const { return typed_; }
  QLabel* typedHeading() const { return typedHeading_; }
  QLabel* notice() const { return notice_; }
  QAction* exportAction() const { return export_; }
  QAction* reconnectAction() const { return reconnect_; }
  QPushButton* reconnectButton() const { return reconnectButton_; }
  const std::vector<RankingRow>& rows() const { return rows_; }
  PGconn* connection() const { return conn_.get(); }

  // Writes the chosen test's ranking as CSV to path; a box says so when the
  // file cannot be written. True when it was.
  bool ExportTo(const QString& path);
  // Makes the connection again (PQresetStart, its steps as the socket is
  // ready), then listens and reads again.
  void Reconnect();

 private:
  void Listen();
  void ReadTestList();
  void ShowChosenTest();
  void ReadRanking();
  void ShowRanking();
  void ShowChosenLearner();
  void FitColumns();
  void OnResultsTold();
  // The server tells of a result stored while a statement of the window's
  // is answered in that answer, and libpq keeps the notice from the socket,
  // which the notifier then does not see as readable: after each reading
  // the notices kept are taken once the event loop is back.
  void TakeToldSoon();
  void OnExport();
  // After a failed read: when the connection is gone, says so and stops
  // listening; otherwise shows what the server said.
  void ReadFailed(const std::string& error);
  void ConnectionLost();
  void SetNotice(const QString& text);
  // The next step of a reconnection, when the socket is ready for it
  // (polling: libpq's PostgresPollingStatusType).
  void ContinueReset(int polling);
  void ResetFailed();

  ClassConnection conn_;
  // The window's children, watching the connection's socket: for results
  // told, and while a reconnection goes on.
  QSocketNotifier* notifier_ = nullptr;
  QSocketNotifier* resetting_ = nullptr;
  std::vector<TestListing> tests_;
  bool toldSoon_ = false;
  std::int64_t testId_ = 0;
  std::string manuscript_;
  std::vector<RankingRow> rows_;
  QComboBox* chooser_;
  QTableWidget* table_;
  SpeedChart* chart_;
  QLabel* typedHeading_;
  MarkedTextView* typed_;
  QLabel* notice_;
  QPushButton* reconnectButton_;
  QAction* export_;
  QAction* reconnect_;
};

}  // namespace kt::ui
