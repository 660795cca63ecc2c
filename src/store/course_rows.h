#pragma once
// The courses of 学码 in the history: each course's items and the states of
// the ones started, read whole and written whole at an import, and the
// answers and changed states of a course run written with the run.

#include <QSqlDatabase>
#include <QString>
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

// A course run: the answers and the changed items' states, and the day.
bool WriteCourseRun(QSqlDatabase& db, qint64 runId, const Course& course, int today,
                    const std::vector<CourseAnswer>& answers, const std::vector<std::uint32_t>& changed,
                    QString& error);

// Items learnt per day, oldest day first: (day, items first learnt).
std::vector<std::pair<int, int>> SelectLearntPerDay(QSqlDatabase& db, std::int64_t courseId);

}  // namespace kt
