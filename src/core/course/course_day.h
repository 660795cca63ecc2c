#pragma once
// The course's day: it rolls over at 04:00 local time, so that practice
// past midnight still counts for the evening it belongs to. Days are
// numbered from 1970-01-01.

#include <ctime>

namespace kt {

inline constexpr int kDayRolloverHour = 4;

// The day a local time belongs to.
int CourseDayOf(const std::tm& local);

// Today as the course sees it: never before the last day it saw, so that a
// clock set back makes no interval negative and no due date earlier.
constexpr int CourseToday(int clockDay, int lastSeenDay) { return clockDay < lastSeenDay ? lastSeenDay : clockDay; }

}  // namespace kt
