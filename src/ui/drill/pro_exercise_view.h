#pragma once
// The short-code and phrase drill view: a page of 10000 items, each a
// Chinese word to answer by its code (the Orvel input method) or by its text
// (another input method), with the answers and error bars as they come.

#include <random>

#include "core/drill/drill_layout.h"
#include "core/drill/drill_practice.h"
#include "ui/common/practice_view.h"
#include "ui/common/qt_practice_host.h"

namespace kt {
class CKtDoc;
class MissHistory;
class PanelSink;
}  // namespace kt

class CProExerciseView : public PracticeView, private kt::DrillPainter {
  Q_OBJECT

 public:
  CProExerciseView(kt::CKtDoc& doc, const kt::PracticeSettings& settings, kt::PanelSink& panels,
                   QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  void OnUpdate() override;
  void OnChar(unsigned char c) override;
  void OnKeyDown(const kt::ui::KeyDown& key) override;
  void OnTimer() override;

  kt::DrillPractice& practice() { return practice_; }
  // Where the misses of earlier runs come from, for the weighted draw and
  // the drill of the most-missed entries; none by default.
  void SetMissHistory(kt::MissHistory* history) { history_ = history; }
  // Starts afresh on only the limit most-missed entries of the tables.
  // False, with the sequence unchanged, when the tables hold none of them.
  bool PracticeWeakEntries(int limit, kt::WeakKind kind) override;
  bool PracticeCourse(std::unique_ptr<kt::CourseSession> session) override;
  kt::CourseSession* course() override { return course_.get(); }
  // Where finished runs of the tables go (a course keeps its own); none by default.
  void SetRunObserver(kt::RunObserver* observer);
  const kt::DrillLayout& layout() const { return layout_; }
  bool tickTimerActive() const { return host_.tickActive(); }
  // Lays every item out for the current width, as each repaint does.
  void LayOut();

 protected:
  CommandState QueryOwnCommand(int id) const override;
  bool RunOwnCommand(int id) override;
  void CommandDone() override;
  void CompositionChanged(bool changed) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 private:
  // DrillPainter
  void UpdateItem(int k) override;
  void RepaintFromTop() override;
  void ItemsChanged() override;
  void PageDown() override;
  void PageUp() override;
  void ShowImeWarning() override;

  // The part of the page the view shows, in page pixels.
  kt::DrillVisibleRange Visible() const;
  void SetScrollSizes();
  // Tells the frame the drill's status line when it changed.
  void UpdateNotice();
  // A new sequence: from the whole tables or the weak entries, uniform or
  // weighted by earlier misses.
  void DrawItems();
  // After a new sequence: a fresh start on it.
  void StartOnNewItems();

  kt::CKtDoc& doc_;
  QtPracticeHost host_;
  kt::DrillPractice practice_;
  kt::DrillLayout layout_;
  kt::DrillPage page_;
  std::mt19937_64 random_;
  kt::MissHistory* history_ = nullptr;
  bool weighted_ = false;
  std::vector<std::uint32_t> pool_;  // the entries drawn from; empty: all
  kt::RunObserver* runObserver_ = nullptr;
  std::unique_ptr<kt::CourseSession> course_;  // the course practised; null: the tables
};
