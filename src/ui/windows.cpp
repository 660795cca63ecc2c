// Where the rooms of the window layer meet: each window that one room opens
// from another is made here, so the rooms themselves include only common/.

#include "ui/common/windows.h"

#include "ui/article/kt_view.h"
#include "ui/common/manuscript_read_ahead.h"
#include "ui/course/course_practice.h"
#include "ui/course/course_progress.h"
#include "ui/drill/pro_exercise_view.h"
#include "ui/frame/main_frame.h"
#include "ui/history/record_window.h"

namespace kt::ui {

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

void ShowRecordWindow(HistoryStore& history, const WorkFolder& folder, QWidget* parent) {
  CRecordWindow(history, folder, parent).exec();
}

void ShowCourseProgress(QWidget* parent, PracticeView& view, HistoryStore& history) {
  CCourseProgress(history, view, parent).exec();
}

std::unique_ptr<QMainWindow> OpenMainWindow(const PracticeSettings& settings, const WorkFolder& folder,
                                            std::unique_ptr<ManuscriptReadAhead> readAhead) {
  auto frame = std::make_unique<CMainFrame>(settings, folder);
  if (!frame->OnFileNew(std::move(readAhead))) return nullptr;
  return frame;
}

}  // namespace kt::ui
