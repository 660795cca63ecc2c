#include "core/course/course_day.h"

namespace kt {
namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

int CourseDayOf(const std::tm& local) {
  const int day = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return local.tm_hour < kDayRolloverHour ? day - 1 : day;
}

}  // namespace kt
