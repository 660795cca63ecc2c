#pragma once
// The windows one room of the window layer opens from another: the frame
// opens the practice view and the record window, the application opens the
// frame. The rooms include only common/, so they ask for these here; they are
// made in src/ui/windows.cpp, the one file that knows every room.

#include <memory>

#include "class/class_connection.h"

class PracticeView;
class QMainWindow;
class QWidget;

namespace kt {
class CKtDoc;
class CourseStore;
class HistoryRecorder;
class HistoryStore;
class MissHistory;
class PanelSink;
class RunObserver;
class WorkFolder;
struct PracticeSettings;
struct TestTaken;
}  // namespace kt

namespace kt::ui {

class ManuscriptReadAhead;

// The practice view of the settings' kind (article or drill) on the
// document, telling runs to the observer when it finishes one; the drill
// reads earlier misses from misses.
PracticeView* MakePracticeView(CKtDoc& doc, const PracticeSettings& settings, PanelSink& panels, RunObserver* runs,
                               MissHistory* misses, QWidget* parent);

// The record window over the history, shown until the user closes it; it
// exports into the working folder unless the user chooses another, and shows
// each run the recorder writes while it is open.
void ShowRecordWindow(HistoryStore& history, HistoryRecorder& recorder, const WorkFolder& folder, QWidget* parent);

// 学码: opens a course in the view (the drill), its runs kept by store;
// shows the progress window, asks for the target speed.
void OpenCourse(QWidget* parent, PracticeView& view, HistoryStore& history, CourseStore& store, int practiceKind);
void ShowCourseProgress(QWidget* parent, PracticeView& view, HistoryStore& history);
void AskCourseTargetSpeed(QWidget* parent, PracticeView& view, HistoryStore& history);

// The main window on the working folder with its material in place, not yet
// shown; null when the material could not be put in place. The manuscript
// is taken from readAhead where it read the same file and that is current.
std::unique_ptr<QMainWindow> OpenMainWindow(const PracticeSettings& settings, const WorkFolder& folder,
                                            std::unique_ptr<ManuscriptReadAhead> readAhead);

// The main window's practice is the class test taken on conn: its results
// go to the class's server as well.
void JoinClass(QMainWindow& frame, ClassConnection conn, const TestTaken& test);

// "班级成绩", the teacher's window on the class database the connection is
// to (kt --class-teacher), not yet shown; it owns the connection.
std::unique_ptr<QMainWindow> OpenTeacherWindow(ClassConnection conn);

}  // namespace kt::ui
