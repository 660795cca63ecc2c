#pragma once
// The commands of 学码: open a course in the drill, and set the target speed.

class PracticeView;
class QWidget;

namespace kt {
class CourseStore;
class HistoryStore;
}  // namespace kt

namespace kt::ui {

// Today as a course sees it by the local clock: never before lastDay, the
// last day it was practised.
int CourseTodayNow(int lastDay);

// Asks which course when there are several and starts it in the drill view;
// says in one sentence what to do when there is none or the view cannot.
// The course is read from history and its runs are kept by store (the
// recorder, off the window's thread).
void OpenCourse(QWidget* parent, PracticeView& view, HistoryStore& history, CourseStore& store, int practiceKind);

// Asks for the target speed of 学码 and keeps it; the course in practice
// takes it at once.
void AskCourseTargetSpeed(QWidget* parent, PracticeView& view, HistoryStore& history);

}  // namespace kt::ui
