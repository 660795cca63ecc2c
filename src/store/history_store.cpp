/*
 * Keeps practice history in one SQLite file over a single named Qt connection that is opened on
 * first use. Reads and writes pass through Open(), which makes the folder, checks for damage,
 * refuses newer files and migrates older ones; the SQL for runs and courses is left to helper
 * functions given the connection. Run and course-progress writes go through InTransaction(), which
 * commits all of a write or none of it. A failure reported through Fail() clears open_, so the
 * next call starts over from a closed connection instead of using one that has just failed.
 */
#include "store/history_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QVariantList>
#include <atomic>

#include "core/course/course_material.h"
#include "store/history_queries.h"
#include "store/history_schema.h"
#include "store/run_rows.h"
#include "store/sql_reason.h"

namespace kt {

// Nothing is opened here: the connection is created by the first Open(). Qt ties a connection to
// the thread that created it, so that first call also decides which thread may use the store.
HistoryStore::HistoryStore(QString path, std::function<void(const QString&)> notice, Check check)
    : path_(std::move(path)), notice_(std::move(notice)), check_(check) {
  // Qt registers connections by name for the whole process, so two stores need different names
  // even on the same path. The counter is atomic because stores may be built on different threads;
  // the first one gets kt-history-1.
  static std::atomic<int> serial{0};
  connection_ = QStringLiteral("kt-history-%1").arg(++serial);
}

HistoryStore::~HistoryStore() {
  if (QSqlDatabase::contains(connection_)) {
    // The handle is a temporary, gone by the end of this statement: removeDatabase() needs that no
    // QSqlDatabase still refers to the connection. The false argument fetches the connection
    // without opening it, here and in the methods below.
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
  }
}

QString HistoryStore::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/history.sqlite");
}

// Clearing open_ is what makes the next Open() do its full work again. The connection itself may
// still be open at this point; OpenFile() closes it before reuse.
void HistoryStore::Fail(const QString& what, const QString& error) {
  open_ = false;
  if (notice_) notice_(QStringLiteral("练习记录未能保存（%1：%2）").arg(what, error));
}

bool HistoryStore::OpenFile() {
  // An existing connection is reused, since adding one under a name already registered would
  // replace it while handles may still refer to it.
  QSqlDatabase db = QSqlDatabase::contains(connection_)
                        ? QSqlDatabase::database(connection_, false)
                        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
  // Whatever failed before (a folder in the file's place, a full disk) may be
  // gone: every open starts from a closed connection.
  db.close();
  // The file name and the connect options take effect only when the connection is opened, so both
  // are set while it is closed.
  db.setDatabaseName(path_);
  // Another kt writing the same file holds its lock for one run's
  // transaction: wait for it rather than lose the run.
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
  // SQLite creates a missing file here but does not read an existing one until the first
  // statement, so success does not yet mean the file is a database. IsDamaged() finds that out.
  if (!db.open()) {
    Fail(path_, OpenReason(path_, db.lastError()));
    return false;
  }
  return true;
}

bool HistoryStore::IsDamaged() {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  if (check_ == Check::Header) {
    // Reading the schema reads the header and the first page.
    if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) return false;
  } else if (q.exec(QStringLiteral("PRAGMA quick_check"))) {
    // A sound file gives a single row reading ok; other text describes a problem. A check that
    // runs but returns no row also counts as damage.
    return !q.next() || q.value(0).toString() != QLatin1String("ok");
  }
  // Only "not a database" and "malformed" mean damage; a locked or
  // unreadable file is left where it is.
  const QString code = q.lastError().nativeErrorCode();
  return code == QLatin1String("26") || code == QLatin1String("11");
}

// The connection is closed first because an open file cannot be renamed on Windows. Open() calls
// OpenFile() again afterwards, as this leaves the connection closed.
void HistoryStore::MoveAside() {
  QSqlDatabase::database(connection_, false).close();
  const QString aside =
      path_ + QStringLiteral(".corrupt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  const bool moved = QFile::rename(path_, aside);
  // The journal files belong to the damaged file.
  for (const char* suffix : {"-wal", "-shm"}) {
    // The suffix goes after the new name, so that history.sqlite.corrupt-<time> keeps its own -wal
    // and -shm beside it. SQLite pairs these files by name, and an old -wal left behind would sit
    // next to the new database.
    const QString side = path_ + QLatin1String(suffix);
    if (QFile::exists(side)) QFile::rename(side, aside + QLatin1String(suffix));
  }
  if (notice_ && moved) notice_(QStringLiteral("练习记录文件 %1 已损坏，已移至 %2，并新建了一个").arg(path_, aside));
}

bool HistoryStore::Migrate() {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  QString error;
  if (MigrateHistory(db, error)) return true;
  Fail(path_, error);
  return false;
}

// The order matters: damage is ruled out before the version is read, and the version before
// anything is written. With a newest version of 10, a file of version 11 is refused, one of 10
// opens without migration, and 0 (a new file) up to 9 goes through Migrate(). Once open_ is set,
// further calls return at once.
bool HistoryStore::Open() {
  if (open_) return true;
  // SQLite creates the file but not the folders above it.
  QDir().mkpath(QFileInfo(path_).absolutePath());
  if (!OpenFile()) return false;
  if (IsDamaged()) {
    MoveAside();
    if (!OpenFile()) return false;
  }
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  const int version = HistorySchemaVersion(db);
  // A file of a newer kt is refused before anything is written to it (the
  // switch to WAL below rewrites its header), so that it stays as it was.
  if (version > kSchemaVersion) {
    db.close();
    Fail(path_, QStringLiteral("由较新版本的 kt 写成"));
    return false;
  }
  QSqlQuery q(db);
  // WAL keeps the file whole when the program dies mid-write; NORMAL sync is
  // safe with WAL and much faster.
  q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
  // Unlike WAL, which is stored in the file, this setting and foreign_keys belong to the
  // connection and are set again at each opening. Both come before Migrate() because SQLite
  // ignores a change of foreign_keys inside a transaction.
  q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
  q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
  // A file of this version needs no write to be opened: it is not made to
  // wait for another connection's write (the recorder's) in the migration's
  // transaction.
  if (version != kSchemaVersion && !Migrate()) return false;
  open_ = true;
  return true;
}

// The result can be dropped here, as a failure has already been given to the notice.
void HistoryStore::RunFinished(const RunRecord& run) { Record(run); }

bool HistoryStore::Record(const RunRecord& run) {
  return InTransaction([&](QSqlDatabase& db, QString& error) { return InsertRunRows(db, run, error); });
}

bool HistoryStore::RecordCourseRun(const RunRecord& run, const Course& course, int today,
                                   const std::vector<CourseAnswer>& answers,
                                   const std::vector<std::uint32_t>& changed) {
  // The rows are copied out of the course before the transaction starts, so the database steps do
  // not touch the course itself.
  return RecordCourseRun(run, CourseRunRowsOf(course, today, answers, changed));
}

bool HistoryStore::RecordCourseProgress(const Course& course, int today, const std::vector<std::uint32_t>& changed) {
  return RecordCourseProgress(CourseRunRowsOf(course, today, {}, changed));
}

bool HistoryStore::RecordCourseRun(const RunRecord& run, const CourseRunRows& rows) {
  return InTransaction([&](QSqlDatabase& db, QString& error) {
    // InsertRunRows() fills in the id that ties the course rows to the run. If either step fails,
    // both are rolled back, so a run is not kept without its course answers.
    qint64 runId = 0;
    return InsertRunRows(db, run, error, &runId) && WriteCourseRun(db, runId, rows, error);
  });
}

bool HistoryStore::RecordCourseProgress(const CourseRunRows& rows) {
  // There is no run to tie the progress to, so 0 is passed in place of a run id.
  return InTransaction([&](QSqlDatabase& db, QString& error) { return WriteCourseRun(db, 0, rows, error); });
}

// steps must use the db it is given, set error when it returns false, and neither commit nor roll
// back itself.
bool HistoryStore::InTransaction(const std::function<bool(QSqlDatabase&, QString&)>& steps) {
  // A run after a failed one tries again from the start.
  if (!open_ && !Open()) return false;
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!db.transaction()) return Fail(path_, SqlReason(db.lastError())), false;
  QString error;
  const bool ok = steps(db, error);
  if (!ok || !db.commit()) {
    // A failed commit leaves error empty, because the steps succeeded. The reason is read before
    // the rollback, which may replace the connection's last error.
    if (ok) error = SqlReason(db.lastError());
    db.rollback();
    Fail(path_, error);
    return false;
  }
  return true;
}

int HistoryStore::SchemaVersion() const {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  return HistorySchemaVersion(db);
}

// Does not open the file, unlike the readers below. A failed query also gives 0, so 0 does not
// prove that the history is empty.
int HistoryStore::RunCount() const {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  return q.exec(QStringLiteral("SELECT count(*) FROM runs")) && q.next() ? q.value(0).toInt() : 0;
}

// An empty list means either no runs or a file that could not be opened; only the notice tells
// them apart. The readers below that return lists follow the same pattern.
std::vector<RunSummary> HistoryStore::Runs() {
  if (!Open()) return {};
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  return SelectRuns(db);
}

std::vector<RunSummary> HistoryStore::RunsPage(long long olderThan, int limit) {
  if (!Open()) return {};
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  return SelectRunsPage(db, olderThan, limit);
}

std::vector<ProgressPoint> HistoryStore::Progress(int practiceKind, bool& byDay) {
  // Set before the file is opened, so the caller gets a defined value even when the result is
  // empty for want of a file.
  byDay = false;
  if (!Open()) return {};
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  return SelectProgress(db, practiceKind, byDay);
}

std::vector<float> HistoryStore::SpeedSamples(long long runId) {
  if (!Open()) return {};
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  return SelectSpeedSamples(db, runId);
}

std::vector<Overspend> HistoryStore::Overspends(long long runId) {
  if (!Open()) return {};
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  return SelectOverspends(db, runId);
}

RunTimes HistoryStore::TimesOfRun(long long runId) {
  if (!Open()) return {};
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  return SelectRunTimes(db, runId);
}

std::vector<KeyTime> HistoryStore::KeyTimesOfDays(int practiceKind, const QString& firstDay, const QString& lastDay) {
  if (!Open()) return {};
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  return SelectKeyTimesOfDays(db, practiceKind, firstDay, lastDay);
}

std::vector<MissSummary> HistoryStore::MostMissed(int practiceKind, int limit) {
  if (!Open()) return {};
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  return SelectMostMissed(db, practiceKind, limit);
}

std::vector<CourseListing> HistoryStore::Courses() {
  if (!Open()) return {};
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  return SelectCourses(db);
}

std::optional<Course> HistoryStore::LoadCourse(std::int64_t id, int& lastDay) {
  if (!Open()) return std::nullopt;
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  Course course;
  std::size_t skipped = 0;
  QString error;
  // A course that cannot be read is noticed without Fail(): the file stays open for other reads
  // and writes.
  if (!SelectCourse(db, id, course, lastDay, skipped, error)) {
    if (notice_) notice_(QStringLiteral("未能读取学码课程（%1）").arg(error));
    return std::nullopt;
  }
  if (skipped > 0 && notice_)
    notice_(
        QStringLiteral("学码课程“%1”中有 %2 行无法读取，已跳过").arg(QString::fromStdString(course.name)).arg(skipped));
  return course;
}

// Failures in the transaction are returned through error, without a notice and without clearing
// open_. Only a failed Open() gives both a notice and an error.
bool HistoryStore::SaveImportedCourse(Course built, QString& error) {
  if (!Open()) {
    error = QStringLiteral("练习记录无法打开");
    return false;
  }
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!db.transaction()) {
    error = SqlReason(db.lastError());
    return false;
  }
  Course course = std::move(built);
  bool ok = true;
  // An id of 0 means no course from this source is stored, and the built one is written as it is.
  // Otherwise the stored course is read inside the same transaction as the write and merged in; if
  // that read fails, nothing is written over it.
  if (const std::int64_t id = SelectCourseId(db, course.source)) {
    Course stored;
    int lastDay = 0;
    std::size_t skipped = 0;
    ok = SelectCourse(db, id, stored, lastDay, skipped, error);
    if (ok) course = MergeCourse(std::move(course), stored);
  }
  ok = ok && WriteCourse(db, course, error);
  if (ok && db.commit()) return true;
  if (ok) error = SqlReason(db.lastError());
  db.rollback();
  return false;
}

std::vector<std::pair<int, int>> HistoryStore::LearntPerDay(std::int64_t courseId) {
  if (!Open()) return {};
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  return SelectLearntPerDay(db, courseId);
}

int HistoryStore::CourseTargetSpeed() {
  if (!Open()) return kDefaultTargetSpeed;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.prepare(QStringLiteral("SELECT value FROM settings WHERE key = 'course_target_speed'"));
  // A missing row, a failed query, text that is not a number and a value of 0 or less all end in
  // the default speed.
  const int speed = q.exec() && q.next() ? q.value(0).toInt() : 0;
  return speed > 0 ? speed : kDefaultTargetSpeed;
}

void HistoryStore::SetCourseTargetSpeed(int speed) {
  if (!Open()) return;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.prepare(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES ('course_target_speed', ?)"));
  q.addBindValue(speed);
  // The speed is not checked before it is stored: 0 or less is written but read back as the
  // default. A failed write clears open_, so the next use reopens the file.
  if (!q.exec()) Fail(path_, SqlReason(q.lastError()));
}

std::vector<WeakItem> HistoryStore::MissedItems(int practiceKind, int limit, bool withContexts) {
  if (!Open()) return {};
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  return SelectMissedItems(db, practiceKind, limit, withContexts);
}

std::vector<WeakItem> HistoryStore::SlowestItems(int practiceKind, int limit) {
  if (!Open()) return {};
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  return SelectSlowestItems(db, practiceKind, limit);
}

}  // namespace kt
