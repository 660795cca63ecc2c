#pragma once
// The courses of 学码 in the history: each course's items and the states of
// the ones started, read whole and written whole at an import, and the
// answers and changed states of a course run written with the run.

#include <QSqlDatabase>
#include <QString>
#include <map>
#include <vector>

#include "core/course/course_schedule.h"
#include "core/record/run_record.h"

namespace kt {

struct CourseListing {
  std::int64_t id = 0;
  std::string name;    // UTF-8
  std::string source;  // the table's path
  std::size_t items = 0;
};

std::vector<CourseListing> SelectCourses(QSqlDatabase& db);

// The course with its items by rank and their states, and the last day it
// was practised; false with error set when it cannot be read. Items whose
// rows cannot be read are left out and counted in skipped.
bool SelectCourse(QSqlDatabase& db, std::int64_t id, Course& course, int& lastDay, std::size_t& skipped,
                  QString& error);
// The stored course made from source, or none (id 0).
std::int64_t SelectCourseId(QSqlDatabase& db, const std::string& source);

// Writes the course whole in db's open transaction: a new one when its id is
// 0 (the id is set), else in place of the stored one.
bool WriteCourse(QSqlDatabase& db, Course& course, QString& error);

// What a course run writes, copied out of the course when the run ends so
// that it can be written later on another thread: its answers and the
// states of the items it changed, by the ids the history knows them by.
struct CourseRunRows {
  struct Answer {
    std::int64_t itemId = 0;
    int ms = -1;
    bool right = false;
    bool codeShown = false;
  };
  std::int64_t courseId = 0;
  int today = 0;
  std::vector<Answer> answers;
  std::map<std::int64_t, CourseItemState> states;
};

// The rows of a run of course: its answers, and the states of the changed
// items (indices into the course).
CourseRunRows CourseRunRowsOf(const Course& course, int today, const std::vector<CourseAnswer>& answers,
                              const std::vector<std::uint32_t>& changed);

// A course run in db's open transaction: the answers (of the run runId),
// the changed items' states, and the day.
bool WriteCourseRun(QSqlDatabase& db, qint64 runId, const CourseRunRows& rows, QString& error);

// Items learnt per day, oldest day first: (day, items first learnt).
std::vector<std::pair<int, int>> SelectLearntPerDay(QSqlDatabase& db, std::int64_t courseId);

}  // namespace kt
