/*
 * Moves courses between memory and the tables courses, course_items and course_states, and adds a
 * run's answers to course_answers. In memory a course is a set of parallel vectors indexed by
 * position, while the tables know items by id; reading builds a map from id to index, and writing
 * goes back through itemIds. An item without a state row has the default state, so a whole write
 * stores only the others. The writers stop at the first statement that fails and leave undoing the
 * earlier ones to the transaction they run in.
 */
#include "store/course_rows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <algorithm>
#include <unordered_map>

#include "core/text/gbk.h"
#include "store/sql_reason.h"

namespace kt {
namespace {

// Returns false in every case, so that a caller can end with "q.exec() || Failed(q, error)". It
// must run before q is used again, while lastError still belongs to the failed statement.
bool Failed(const QSqlQuery& q, QString& error) {
  error = SqlReason(q.lastError());
  return false;
}

// Writes the states of the course's items of the given ids.
bool WriteStates(QSqlDatabase& db, std::int64_t courseId, const std::map<std::int64_t, CourseItemState>& states,
                 QString& error) {
  if (states.empty()) return true;
  // execBatch takes one list per placeholder and runs the statement once per row, so the values
  // are gathered by column: three states make 14 lists of three values.
  std::vector<QVariantList> columns(14);
  for (const auto& [itemId, s] : states) {
    // The order here must match the column names in the statement below; the values are bound by
    // position alone.
    const QVariant values[14] = {qint64(courseId),   qint64(itemId),      int(s.stage),     int(s.shownRight),
                                 int(s.recent),      int(s.recentCount),  int(s.lastWrong), double(s.averageMs),
                                 s.memory.stability, s.memory.difficulty, s.lastReviewDay,  s.dueDay,
                                 s.learntDay,        s.gradedDay};
    for (int c = 0; c < 14; ++c) columns[c] << values[c];
  }
  QSqlQuery q(db);
  // REPLACE serves a course run, whose items may have a state stored already: a row that conflicts
  // on a unique key gives way to the new one.
  q.prepare(QStringLiteral(
      "INSERT OR REPLACE INTO course_states (course_id, item_id, stage, shown_right, recent, recent_count,"
      " last_wrong, average_ms, stability, difficulty, last_review_day, due_day, learnt_day, graded_day)"
      " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
  for (const QVariantList& column : columns) q.addBindValue(column);
  return q.execBatch() || Failed(q, error);
}

}  // namespace

std::vector<CourseListing> SelectCourses(QSqlDatabase& db) {
  std::vector<CourseListing> courses;
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // Retired items are left out of the count, and a course with no others is still listed, with 0.
  // A failed query gives an empty list, just as a history without courses does.
  if (!q.exec(QStringLiteral("SELECT c.id, c.name, c.source, (SELECT count(*) FROM course_items i"
                             " WHERE i.course_id = c.id AND NOT i.retired) FROM courses c ORDER BY c.id")))
    return courses;
  while (q.next())
    courses.push_back({q.value(0).toLongLong(), q.value(1).toString().toStdString(),
                       q.value(2).toString().toStdString(), static_cast<std::size_t>(q.value(3).toLongLong())});
  return courses;
}

std::int64_t SelectCourseId(QSqlDatabase& db, const std::string& source) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT id FROM courses WHERE source = ?"));
  q.addBindValue(QString::fromStdString(source));
  // A failed query also gives 0, so a caller cannot tell it from a source that has no course.
  return q.exec() && q.next() ? q.value(0).toLongLong() : 0;
}

bool SelectCourse(QSqlDatabase& db, std::int64_t id, Course& course, int& lastDay, std::size_t& skipped,
                  QString& error) {
  // Starts from an empty course, so nothing the caller's object held before mixes with the rows
  // read.
  course = Course{};
  skipped = 0;
  QSqlQuery q(db);
  q.setForwardOnly(true);
  q.prepare(QStringLiteral("SELECT name, source, last_day FROM courses WHERE id = ?"));
  q.addBindValue(qint64(id));
  if (!q.exec()) return Failed(q, error);
  if (!q.next()) {
    error = QStringLiteral("没有这个课程");
    return false;
  }
  course.id = id;
  course.name = q.value(0).toString().toStdString();
  course.source = q.value(1).toString().toStdString();
  lastDay = q.value(2).toInt();
  // Ends the finished result set before the same query object is prepared for the next statement.
  q.finish();
  q.prepare(QStringLiteral("SELECT item_id, text, code, retired FROM course_items WHERE course_id = ? ORDER BY rank"));
  q.addBindValue(qint64(id));
  if (!q.exec()) return Failed(q, error);
  std::unordered_map<std::int64_t, std::uint32_t> indexOf;
  while (q.next()) {
    std::size_t replaced = 0;
    // The table holds UTF-8 and the course GBK. An odd length in the test below betrays a one-byte
    // character among two-byte ones: "中a" is 3 bytes.
    const std::string text = gbk::FromUtf8(q.value(1).toString().toStdString(), &replaced);
    const std::string code = q.value(2).toString().toStdString();
    // A row the drill could not ask: no code, or text that is not GBK.
    if (text.empty() || code.empty() || replaced > 0 || text.size() % 2 != 0) {
      ++skipped;
      continue;
    }
    // The size before the push is the index the entry is about to get. It can differ from the
    // stored rank, since skipped rows leave no gap in the vectors.
    indexOf.emplace(q.value(0).toLongLong(), static_cast<std::uint32_t>(course.entries.size()));
    course.itemIds.push_back(q.value(0).toLongLong());
    course.entries.push_back({code, text});
    course.retired.push_back(q.value(3).toBool());
  }
  // Gives every kept item a default state, which stays for those without a row in course_states.
  course.states.resize(course.entries.size());
  q.finish();
  q.prepare(QStringLiteral(
      "SELECT item_id, stage, shown_right, recent, recent_count, last_wrong, average_ms, stability, difficulty,"
      " last_review_day, due_day, learnt_day, graded_day FROM course_states WHERE course_id = ?"));
  q.addBindValue(qint64(id));
  if (!q.exec()) return Failed(q, error);
  while (q.next()) {
    const auto it = indexOf.find(q.value(0).toLongLong());
    const int stage = q.value(1).toInt();
    // The stage is checked as a number before the cast, so no value outside the enum gets into the
    // course. An item whose state row is refused here stays in the course with its default state.
    if (it == indexOf.end() || stage < 0 || stage > static_cast<int>(CourseStage::Review)) {
      ++skipped;
      continue;
    }
    CourseItemState& s = course.states[it->second];
    s.stage = static_cast<CourseStage>(stage);
    s.shownRight = static_cast<std::uint8_t>(std::clamp(q.value(2).toInt(), 0, 2));
    // 0x3FF keeps the ten lowest bits, in step with the limit of 10 on recentCount.
    s.recent = static_cast<std::uint16_t>(q.value(3).toInt() & 0x3FF);
    s.recentCount = static_cast<std::uint8_t>(std::clamp(q.value(4).toInt(), 0, 10));
    s.lastWrong = q.value(5).toBool();
    s.averageMs = q.value(6).toFloat();
    s.memory = {q.value(7).toDouble(), q.value(8).toDouble()};
    s.lastReviewDay = q.value(9).toInt();
    s.dueDay = q.value(10).toInt();
    s.learntDay = q.value(11).toInt();
    s.gradedDay = q.value(12).toInt();
  }
  return true;
}

bool WriteCourse(QSqlDatabase& db, Course& course, QString& error) {
  QSqlQuery q(db);
  if (course.id == 0) {
    q.prepare(QStringLiteral("INSERT INTO courses (name, source) VALUES (?, ?)"));
    q.addBindValue(QString::fromStdString(course.name));
    q.addBindValue(QString::fromStdString(course.source));
    if (!q.exec()) return Failed(q, error);
    // The rows of items and states below need the new id.
    course.id = q.lastInsertId().toLongLong();
  } else {
    // Only the name is updated, so the source and last_day of the stored course survive an import.
    q.prepare(QStringLiteral("UPDATE courses SET name = ? WHERE id = ?"));
    q.addBindValue(QString::fromStdString(course.name));
    q.addBindValue(qint64(course.id));
    if (!q.exec()) return Failed(q, error);
    // The old rows are cleared first, because inserting alone would leave behind items that the
    // course no longer has.
    for (const char* sql :
         {"DELETE FROM course_items WHERE course_id = ?", "DELETE FROM course_states WHERE course_id = ?"}) {
      q.prepare(QString::fromUtf8(sql));
      q.addBindValue(qint64(course.id));
      if (!q.exec()) return Failed(q, error);
    }
  }
  QVariantList ids, itemIds, ranks, texts, codes, retired;
  std::map<std::int64_t, CourseItemState> started;
  for (std::uint32_t i = 0; i < course.entries.size(); ++i) {
    ids << qint64(course.id);
    itemIds << qint64(course.itemIds[i]);
    // The rank is the position in the course, and SelectCourse sorts by it, so the order survives
    // writing and reading.
    ranks << int(i);
    texts << QString::fromStdString(gbk::ToUtf8(course.entries[i].text));
    codes << QString::fromStdString(course.entries[i].code);
    // retired may be shorter than entries, and an item beyond its end counts as not retired.
    // itemIds and states have no such check and must be at least as long as entries.
    retired << int(i < course.retired.size() && course.retired[i]);
    if (course.states[i] != CourseItemState{}) started.emplace(course.itemIds[i], course.states[i]);
  }
  if (!ids.isEmpty()) {
    q.prepare(QStringLiteral(
        "INSERT INTO course_items (course_id, item_id, rank, text, code, retired) VALUES (?,?,?,?,?,?)"));
    for (const QVariantList* column : {&ids, &itemIds, &ranks, &texts, &codes, &retired}) q.addBindValue(*column);
    if (!q.execBatch()) return Failed(q, error);
  }
  return WriteStates(db, course.id, started, error);
}

// Answers and changed items arrive as indices into the course and leave as item ids, so the rows
// no longer depend on the course's order. Every index must lie within the course; one that is
// repeated in changed just sets the same state again.
CourseRunRows CourseRunRowsOf(const Course& course, int today, const std::vector<CourseAnswer>& answers,
                              const std::vector<std::uint32_t>& changed) {
  CourseRunRows rows;
  rows.courseId = course.id;
  rows.today = today;
  for (const CourseAnswer& a : answers) rows.answers.push_back({course.itemIds[a.item], a.ms, a.right, a.codeShown});
  for (std::uint32_t i : changed) rows.states[course.itemIds[i]] = course.states[i];
  return rows;
}

bool WriteCourseRun(QSqlDatabase& db, qint64 runId, const CourseRunRows& rows, QString& error) {
  QSqlQuery q(db);
  // A run without answers still goes on to write its states and the day.
  if (!rows.answers.empty()) {
    QVariantList runs, courses, items, times, rights, shown;
    for (const CourseRunRows::Answer& a : rows.answers) {
      runs << runId;
      courses << qint64(rows.courseId);
      items << qint64(a.itemId);
      times << a.ms;
      rights << int(a.right);
      shown << int(a.codeShown);
    }
    q.prepare(QStringLiteral(
        "INSERT INTO course_answers (run_id, course_id, item_id, ms, right, code_shown) VALUES (?,?,?,?,?,?)"));
    for (const QVariantList* column : {&runs, &courses, &items, &times, &rights, &shown}) q.addBindValue(*column);
    if (!q.execBatch()) return Failed(q, error);
  }
  if (!WriteStates(db, rows.courseId, rows.states, error)) return false;
  // max keeps the day from going backwards: with 20 stored, a run of day 18 leaves 20.
  q.prepare(QStringLiteral("UPDATE courses SET last_day = max(last_day, ?) WHERE id = ?"));
  q.addBindValue(rows.today);
  q.addBindValue(qint64(rows.courseId));
  return q.exec() || Failed(q, error);
}

std::vector<std::pair<int, int>> SelectLearntPerDay(QSqlDatabase& db, std::int64_t courseId) {
  std::vector<std::pair<int, int>> days;
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // Negative days are left out, and a day on which nothing was learnt has no pair: learnt days -1,
  // 3, 3 and 5 give (3,2) and (5,1).
  q.prepare(
      QStringLiteral("SELECT learnt_day, count(*) FROM course_states WHERE course_id = ? AND learnt_day >= 0"
                     " GROUP BY learnt_day ORDER BY learnt_day"));
  q.addBindValue(qint64(courseId));
  if (!q.exec()) return days;
  while (q.next()) days.emplace_back(q.value(0).toInt(), q.value(1).toInt());
  return days;
}

}  // namespace kt
