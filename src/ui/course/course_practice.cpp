/*
 * Starts a course in the drill view and changes the target speed. Opening runs through a chain of
 * checks, each ending the command with nothing started: a course must exist, the practice must be
 * the drill, the user must choose, and the course must load and have entries. Only then is a
 * session built and handed to the view, which may still refuse it.
 */
#include "ui/course/course_practice.h"

#include <QInputDialog>
#include <QStringList>
#include <ctime>

#include "core/course/course_day.h"
#include "core/setup/practice_settings.h"
#include "store/history_store.h"
#include "ui/common/message_box.h"
#include "ui/common/practice_view.h"

namespace kt::ui {
namespace {

// The course to practise: the only one, or the one the user picks.
std::optional<CourseListing> ChooseCourse(QWidget* parent, const std::vector<CourseListing>& courses) {
  // Needs a list that is not empty; OpenCourse has checked that. A single course is taken without
  // asking.
  if (courses.size() == 1) return courses.front();
  QStringList names;
  for (const CourseListing& c : courses)
    names << QStringLiteral("%1（%2 条，%3）")
                 .arg(QString::fromStdString(c.name))
                 .arg(c.items)
                 .arg(QString::fromStdString(c.source));
  bool ok = false;
  const QString chosen =
      QInputDialog::getItem(parent, QStringLiteral("学码"), QStringLiteral("选择课程："), names, 0, false, &ok);
  if (!ok) return std::nullopt;
  // The labels stand in the order of courses and the box takes no free text, so a label's position
  // is the course's index.
  return courses[static_cast<std::size_t>(names.indexOf(chosen))];
}

}  // namespace

int CourseTodayNow(int lastDay) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return CourseToday(CourseDayOf(local), lastDay);
}

void OpenCourse(QWidget* parent, PracticeView& view, HistoryStore& history, CourseStore& store, int practiceKind) {
  const std::vector<CourseListing> courses = history.Courses();
  if (courses.empty()) {
    ShowAppMessage(parent, QStringLiteral("还没有学码课程：用“文件 > 导入输入法码表…”导入你所用输入法的码表，"
                                          "kt 会由它生成课程。"));
    return;
  }
  if (practiceKind != kDrillPractice) {
    ShowAppMessage(parent, QStringLiteral("学码在“简码、词组练习”中进行：请在 kt 开始时的练习设置里选择"
                                          "“简码、词组练习”，再打开学码。"));
    return;
  }
  const std::optional<CourseListing> chosen = ChooseCourse(parent, courses);
  if (!chosen) return;
  int lastDay = 0;
  // Fills lastDay too, so it has to run before today is worked out for the session below.
  std::optional<Course> course = history.LoadCourse(chosen->id, lastDay);
  if (!course) return;  // the history said why
  if (course->entries.empty()) {
    ShowAppMessage(parent, QStringLiteral("课程“%1”里没有可学的词条。").arg(QString::fromStdString(course->name)));
    return;
  }
  auto session = std::make_unique<CourseSession>(std::move(*course), CourseTodayNow(lastDay),
                                                 history.CourseTargetSpeed(), &store, nullptr);
  // Asks the local clock anew at each call, so a session left open past midnight can see the new
  // day.
  session->SetClock([] { return CourseTodayNow(0); });
  // Read before the move below, after which session is null.
  const bool allLearnt = session->schedule().AllLearnt();
  if (!view.PracticeCourse(std::move(session))) {
    ShowAppMessage(parent, QStringLiteral("请先停止正在进行的练习，再打开学码。"));
    return;
  }
  if (allLearnt) emit view.noticeGiven(QStringLiteral("课程里的词条都已学会：今天只练复习，到期的先出。"));
}

void AskCourseTargetSpeed(QWidget* parent, PracticeView& view, HistoryStore& history) {
  bool ok = false;
  // From 5 to 300 in steps of 5, the same limits as the spin box of the progress window.
  const int speed =
      QInputDialog::getInt(parent, QStringLiteral("学码目标速度"), QStringLiteral("每个词条要达到的速度（字/分）："),
                           history.CourseTargetSpeed(), 5, 300, 5, &ok);
  if (!ok) return;
  history.SetCourseTargetSpeed(speed);
  // A running schedule was given its speed when it was built, so storing the new one is not enough
  // for it.
  if (CourseSession* course = view.course()) course->schedule().SetTargetSpeed(speed);
}

}  // namespace kt::ui
