// Where the rooms of the window layer meet: each window that one room opens
// from another is made here, so the rooms themselves include only common/.

#include "ui/common/windows.h"

#include <dlfcn.h>

#include <QString>
#include <cstdio>
#include <string>

#include "core/setup/program_folder.h"
#include "core/setup/shown_path.h"
#include "ui/common/message_box.h"
#include "ui/common/record_module.h"

#include "ui/article/kt_view.h"
#include "ui/classroom/teacher_window.h"
#include "ui/common/class_link.h"
#include "ui/common/manuscript_read_ahead.h"
#include "ui/course/course_practice.h"
#include "ui/course/course_progress.h"
#include "ui/drill/pro_exercise_view.h"
#include "ui/frame/main_frame.h"

namespace kt::ui {

// Any kind other than kArticlePractice gets the drill view. Only that view takes the miss history;
// for an article misses is left unused.
PracticeView* MakePracticeView(CKtDoc& doc, const PracticeSettings& settings, PanelSink& panels, RunObserver* runs,
                               MissHistory* misses, QWidget* parent) {
  if (settings.practiceKind == kArticlePractice) {
    auto* view = new CKtView(doc, settings, panels, parent);
    view->SetRunObserver(runs);
    return view;
  }
  auto* view = new CProExerciseView(doc, settings, panels, parent);
  view->SetRunObserver(runs);
  view->SetMissHistory(misses);
  return view;
}

void ShowRecordWindow(HistoryStore& history, HistoryRecorder& recorder, const WorkFolder& folder, QWidget* parent) {
  // The record window is a module loaded at its first opening: the chart
  // library it draws with is not loaded at start.
  using Show = ShowRecordWindowFunction*;
  // Kept between calls, so the module is loaded once and never unloaded here. After a failure it
  // is null again, and the next opening retries.
  static Show show = nullptr;
  if (!show) {
    const std::string path = RunningProgramFolder() + "/" + KT_RECORD_MODULE_FROM_BIN;
    // RTLD_NOW resolves the module's functions here, so a missing one fails now with a message and
    // not later in use.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // dlsym knows only the name: the module's function must really have the type
    // ShowRecordWindowFunction.
    show = module ? reinterpret_cast<Show>(::dlsym(module, "KtShowRecordWindow")) : nullptr;
    if (!show) {
      // Fetched before the message box, since later loading calls could replace the text.
      const char* reason = ::dlerror();
      ShowAppMessage(parent,
                     QStringLiteral("练习记录窗口打不开：它的程序文件“%1”缺失或已损坏，请重新安装 kt。")
                         .arg(QString::fromStdString(ShownPath(path))),
                     QMessageBox::Critical);
      if (reason) std::fprintf(stderr, "kt: %s\n", reason);
      return;
    }
  }
  show(history, recorder, folder, parent);
}

// Returns only when the window has been closed; the window is then destroyed.
void ShowCourseProgress(QWidget* parent, PracticeView& view, HistoryStore& history) {
  CCourseProgress(history, view, parent).exec();
}

std::unique_ptr<QMainWindow> OpenMainWindow(const PracticeSettings& settings, const WorkFolder& folder,
                                            std::unique_ptr<ManuscriptReadAhead> readAhead) {
  auto frame = std::make_unique<CMainFrame>(settings, folder);
  // On false the frame is destroyed and the caller gets null; the read-ahead has been handed over
  // either way.
  if (!frame->OnFileNew(std::move(readAhead))) return nullptr;
  return frame;
}

void JoinClass(QMainWindow& frame, ClassConnection conn, const TestTaken& test) {
  // The cast is unchecked: frame must be a CMainFrame, such as OpenMainWindow returns.
  static_cast<CMainFrame&>(frame).classLink().Join(std::move(conn), test);
}

std::unique_ptr<QMainWindow> OpenTeacherWindow(ClassConnection conn) {
  return std::make_unique<CTeacherWindow>(std::move(conn));
}

}  // namespace kt::ui
