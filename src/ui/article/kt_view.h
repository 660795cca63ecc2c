#pragma once
// The article practice view. Comparison mode interleaves manuscript rows and
// typed rows on one scrolling page; manuscript mode shows the manuscript
// above and the typed text below, paged together by a row scroll bar; free
// mode covers the view with the input box. The view feeds what the user
// types to the practice run, paints what the core planned, and carries out
// the view's commands; its scrolling is the scroller's, its coaching the
// coach's.

#include <QRegion>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/article/article_layout.h"
#include "core/article/article_paint.h"
#include "core/article/article_practice.h"
#include "core/coach/run_coach.h"
#include "core/setup/practice_settings.h"
#include "ui/article/article_scroller.h"
#include "ui/common/practice_view.h"
#include "ui/common/qt_practice_host.h"
#include "ui/common/screen_settle.h"

namespace kt {
class CKtDoc;
class PanelSink;
}  // namespace kt

class CKeystrokeEdit;
class KeyingWorker;
class QScrollBar;

class CKtView : public PracticeView, private kt::ArticlePainter, private kt::RunObserver {
  Q_OBJECT

 public:
  CKtView(kt::CKtDoc& doc, const kt::PracticeSettings& settings, kt::PanelSink& panels, QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  void OnUpdate() override;
  void OnChar(unsigned char c) override;
  void CommitArrives(int chars) override { practice_.CommitArrives(chars); }
  void CommitEnded() override { practice_.CommitEnded(); }
  // One key-down, counted by the view's filter.
  void OnKeyDown(const kt::ui::KeyDown& key) override;
  void OnTimer() override;

  // The mode commands; the document finds the manuscript a mode needs.
  void UseManuscriptMode();
  void UseComparisonMode();
  void UseFreeMode();

  const kt::ArticleTypingState& typingState() const { return practice_.typing(); }
  const kt::PracticeStats& stats() const { return practice_.stats(); }
  kt::ArticlePractice& practice() { return practice_; }
  // Told of each finished run, with the coding coach's figures added.
  void SetRunObserver(kt::RunObserver* observer) { runObserver_ = observer; }
  ArticleScroller& scroller() { return scroller_; }
  const kt::ArticleLayout& layout() const { return scroller_.layout(); }
  const kt::Pager& pager() const { return scroller_.pager(); }
  QScrollBar* rowScrollBar() const { return scroller_.rowScrollBar(); }
  bool tickTimerActive() const { return host_.tickActive(); }
  CKeystrokeEdit* inputBox() const { return inputBox_; }
  KeyingWorker* keyingWorker() const { return keyingWorker_; }
  // Where the last run spent the most keys above the fewest, one line each.
  QStringList costliestEntries() const;

  // Where the cell of typed byte i stands in the window in the current mode;
  // for i equal to the typed length, the point after the last character.
  QPoint TypedCellPos(std::size_t i) const { return scroller_.TypedCellPos(i); }

 protected:
  CommandState QueryOwnCommand(int id) const override;
  bool RunOwnCommand(int id) override;
  void CommandDone() override;
  void CompositionChanged(bool changed) override;
  void InputHandled() override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // ArticlePainter
  void IncrementalRepaint() override;
  void BackspaceRepaint() override;
  void RepaintFromTop() override;
  void RunStopped() override;
  void TypedTextCleared() override;
  void Restarted() override;
  void KeysReset() override;
  // RunObserver
  void RunFinished(const kt::RunRecord& run) override;

  bool InputBoxKeyDown(const kt::ui::KeyDown& key, std::size_t textBytes);
  void SwitchToManuscriptLayout(int mode);
  void ApplyLayout();
  void ShowModeChildren();
  kt::ArticleScene Scene() const;
  // Marks the cells of typed bytes [from, to) and the caret for repainting.
  void UpdateTypedSpan(std::size_t from, std::size_t to);
  void PaintTypedSpanNow();
  // The status line: the coach's hint at the caret while the hint is on,
  // the last run's figures after a stop.
  void ShowCodingHint();
  void KeyingReady(std::shared_ptr<const kt::CoachKeying> keying);

  kt::CKtDoc& doc_;
  QtPracticeHost host_;
  kt::ArticlePractice practice_;
  ArticleScroller scroller_;
  std::size_t paintedLength_ = 0;  // typed length at the last repaint step
  CKeystrokeEdit* inputBox_ = nullptr;
  QRegion typedSpanDue_;  // cells changed by the key being handled
  kt::ui::ScreenSettle* settle_;
  std::string afterRunFigures_;  // the last run's typing figures, for the status line
  bool hintDue_ = false;         // typed bytes whose status line is still to show
  KeyingWorker* keyingWorker_ = nullptr;
  kt::RunCoach coach_;
  bool hintOn_ = false;  // "编码提示": the best entry at the caret in the status bar
  kt::RunObserver* runObserver_ = nullptr;
};
