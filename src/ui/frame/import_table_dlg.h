#pragma once
// "导入输入法码表": lists the tables the input-method frameworks installed,
// and builds the drill's six tables from the one the user picks.

#include <QDialog>
#include <QFutureWatcher>
#include <atomic>
#include <vector>

#include "core/setup/work_folder.h"
#include "core/tables/import_job.h"
#include "core/tables/table_discovery.h"

namespace kt {
class HistoryStore;
}

class QLabel;
class QPushButton;
class QTreeWidget;

class CImportTableDlg : public QDialog {
  Q_OBJECT

 public:
  // tables: the files to offer; folder: where the six tables go, as the
  // file system names it (a folder named in another encoding than UTF-8
  // has no QString that names it).
  CImportTableDlg(std::vector<kt::FoundTable> tables, const std::string& folder, QWidget* parent = nullptr);
  // Stops the count of a table being read and waits for it.
  ~CImportTableDlg() override;

  // Runs the dialog over the frameworks' folders, into the working folder;
  // the course of the table imported goes to history.
  static void Run(const kt::WorkFolder& folder, kt::HistoryStore* history, QWidget* parent);
  // Where the course of an imported table is kept; none by default.
  void SetHistory(kt::HistoryStore* history) { history_ = history; }

  QTreeWidget* list() const { return list_; }
  // True once every listed table has been read for its name and count.
  bool counted() const { return next_ >= tables_.size() && !counting_; }
  // Imports the selected table: asks before replacing existing tables and
  // shows the closing report. The outcome of the last import.
  const kt::ImportOutcome& outcome() const { return outcome_; }

 private:
  // What the count of one table found, read away from the window's thread.
  struct Count {
    kt::SourceRead read;
    std::string name;
    size_t entries = 0;
  };
  void CountNext();
  void ShowCount();
  void AddOtherFile();
  void ImportSelected();

  std::vector<kt::FoundTable> tables_;
  std::string folder_;
  QString shownFolder_;  // for the texts and the file dialog
  QTreeWidget* list_;
  QLabel* emptyNote_;
  QPushButton* importButton_;
  // The tables are read one at a time, in the list's order, by the table
  // reader; next_ is the row read now or next.
  QFutureWatcher<Count> counter_;
  std::atomic<bool> stopCount_{false};
  bool counting_ = false;
  size_t next_ = 0;
  kt::ImportOutcome outcome_;
  kt::HistoryStore* history_ = nullptr;
};
