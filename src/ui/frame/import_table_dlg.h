#pragma once
// "导入输入法码表": lists the tables the input-method frameworks installed,
// and builds the drill's six tables from the one the user picks.

#include <QDialog>
#include <vector>

#include "core/setup/work_folder.h"
#include "core/tables/import_job.h"
#include "core/tables/table_discovery.h"

namespace kt {
class HistoryStore;
}

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;

class CImportTableDlg : public QDialog {
  Q_OBJECT

 public:
  // tables: the files to offer; folder: where the six tables go.
  CImportTableDlg(std::vector<kt::FoundTable> tables, const QString& folder, QWidget* parent = nullptr);

  // Runs the dialog over the frameworks' folders, into the working folder;
  // the course of the table imported goes to history.
  static void Run(const kt::WorkFolder& folder, kt::HistoryStore* history, QWidget* parent);
  // Where the course of an imported table is kept; none by default.
  void SetHistory(kt::HistoryStore* history) { history_ = history; }

  QTreeWidget* list() const { return list_; }
  // True once every listed table has been read for its name and count.
  bool counted() const { return next_ >= tables_.size(); }
  // Imports the selected table: asks before replacing existing tables and
  // shows the closing report. The outcome of the last import.
  const kt::ImportOutcome& outcome() const { return outcome_; }

 private:
  void CountNext();
  void AddOtherFile();
  void ImportSelected();

  std::vector<kt::FoundTable> tables_;
  QString folder_;
  QTreeWidget* list_;
  QLabel* emptyNote_;
  QPushButton* importButton_;
  QTimer* counter_;
  size_t next_ = 0;
  kt::ImportOutcome outcome_;
  kt::HistoryStore* history_ = nullptr;
};
