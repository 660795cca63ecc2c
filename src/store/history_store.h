#pragma once
// The history database: every finished run in one SQLite file in the user's
// data folder. It is never the reason a run is lost: a file that cannot be
// opened or written is reported for each run it costs and the practice goes
// on without it, the next run trying again; a damaged file is moved aside
// and a new one started.

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

#include "core/course/course_session.h"
#include "core/history/miss_history.h"
#include "core/history/record_figures.h"
#include "core/record/run_record.h"
#include "store/course_rows.h"
#include "store/history_schema.h"

namespace kt {

class HistoryStore : public RunObserver, public MissHistory, public CourseStore {
 public:
  // The newest schema; older files are brought up to it when opened.
  static constexpr int kSchemaVersion = kHistorySchemaVersion;
  // How long a write waits for another kt's transaction on the same file.
  static constexpr int kBusyTimeoutMs = 5000;

  // How much of the file is checked for damage when it is opened: all of
  // it (PRAGMA quick_check, about a second on a file of a million runs, for
  // a thread other than the window's), or only that SQLite can read its
  // header and schema (instant, for the window's thread).
  enum class Check { Full, Header };

  // notice receives each message for the user (the status bar shows it).
  HistoryStore(QString path, std::function<void(const QString&)> notice, Check check = Check::Full);
  ~HistoryStore() override;
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  // The database in the application's data folder.
  static QString DefaultPath();

  // Opens the file, creating or upgrading it. False when it cannot be used;
  // the notice has then been given.
  bool Open();
  bool IsOpen() const { return open_; }
  const QString& path() const { return path_; }

  // Records the run in one transaction; opens the file first if needed.
  void RunFinished(const RunRecord& run) override;
  bool Record(const RunRecord& run);

  // The schema version of the open file.
  int SchemaVersion() const;
  int RunCount() const;

  // All runs, oldest first; empty when the file cannot be used.
  std::vector<RunSummary> Runs();
  // A page of the run list: at most limit runs, newest first, older than the
  // run of id olderThan (from the newest when it is 0).
  std::vector<RunSummary> RunsPage(long long olderThan, int limit);
  // The points of a kind's progress charts; byDay says they are days.
  std::vector<ProgressPoint> Progress(int practiceKind, bool& byDay);
  std::vector<float> SpeedSamples(long long runId);
  // The entries of a run where the most keys above the fewest went, as
  // recorded (texts in GBK).
  std::vector<Overspend> Overspends(long long runId);
  // A run's typed sequence and the times of its items and keys.
  RunTimes TimesOfRun(long long runId);
  // The times of each key over a kind's runs from firstDay to lastDay
  // ("YYYY-MM-DD").
  std::vector<KeyTime> KeyTimesOfDays(int practiceKind, const QString& firstDay, const QString& lastDay);
  // The characters (article) or entries (drill) missed most over all runs.
  std::vector<MissSummary> MostMissed(int practiceKind, int limit);
  // The same in GBK for new practice material, with the newest places of
  // each when asked for; a negative limit gives all.
  std::vector<WeakItem> MissedItems(int practiceKind, int limit, bool withContexts) override;
  std::vector<WeakItem> SlowestItems(int practiceKind, int limit) override;

  // The courses of 学码, oldest first.
  std::vector<CourseListing> Courses();
  // The course with its states and the last day it was practised; rows that
  // cannot be read are skipped with one notice naming the course.
  std::optional<Course> LoadCourse(std::int64_t id, int& lastDay);
  // A course built from an imported table: made, or merged into the one
  // made from the same table before, keeping the progress. False when it
  // could not be written; error says why.
  bool SaveImportedCourse(Course built, QString& error);
  std::vector<std::pair<int, int>> LearntPerDay(std::int64_t courseId);
  // The target speed of 学码, characters a minute.
  int CourseTargetSpeed();
  void SetCourseTargetSpeed(int speed);
  // CourseStore: the run with its course answers in one transaction.
  bool RecordCourseRun(const RunRecord& run, const Course& course, int today, const std::vector<CourseAnswer>& answers,
                       const std::vector<std::uint32_t>& changed) override;
  bool RecordCourseProgress(const Course& course, int today, const std::vector<std::uint32_t>& changed) override;
  // The same from the rows copied out of the course (the recorder's thread).
  bool RecordCourseRun(const RunRecord& run, const CourseRunRows& rows);
  bool RecordCourseProgress(const CourseRunRows& rows);

 private:
  // Runs steps in a transaction, rolled back and noticed when one fails.
  bool InTransaction(const std::function<bool(QSqlDatabase&, QString&)>& steps);
  bool OpenFile();
  bool IsDamaged();
  bool Migrate();
  void MoveAside();
  void Fail(const QString& what, const QString& error);

  QString path_;
  QString connection_;
  std::function<void(const QString&)> notice_;
  Check check_;
  bool open_ = false;
};

}  // namespace kt
