#pragma once
// The article practice view. Comparison mode interleaves manuscript rows and
// typed rows on one scrolling page; manuscript mode shows the manuscript
// above and the typed text below, paged together by a row scroll bar; free
// mode covers the view with the input box. The view feeds what the user
// types to the practice run and carries out the view's commands.

#include <QRegion>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "core/article/article_layout.h"
#include "core/article/article_paint.h"
#include "core/article/article_practice.h"
#include "core/setup/practice_settings.h"
#include "ui/common/key_down_adapter.h"
#include "ui/common/practice_view.h"
#include "ui/common/qt_practice_host.h"

namespace kt {
class CKtDoc;
class PanelSink;
}  // namespace kt

class CKeystrokeEdit;
class CodingHint;
class QScrollBar;

class CKtView : public PracticeView, public kt::ui::KeyDownTarget, private kt::ArticlePainter, private kt::RunObserver {
  Q_OBJECT

 public:
  CKtView(kt::CKtDoc& doc, const kt::PracticeSettings& settings, kt::PanelSink& panels, QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  void OnUpdate() override;
  // One character byte, as a character message delivers it.
  void OnChar(unsigned char c);
  // One key-down, counted by the view's filter.
  void OnKeyDown(const kt::ui::KeyDown& key) override;
  // One tick of the practice clock.
  void OnTimer();

  // The mode commands; the document finds the manuscript a mode needs.
  void UseManuscriptMode();
  void UseComparisonMode();
  void UseFreeMode();

  const kt::ArticleTypingState& typingState() const { return practice_.typing(); }
  const kt::PracticeStats& stats() const { return practice_.stats(); }
  kt::ArticlePractice& practice() { return practice_; }
  // Told of each finished run, with the coding coach's figure added.
  void SetRunObserver(kt::RunObserver* observer) { runObserver_ = observer; }
  const kt::ArticleLayout& layout() const { return layout_; }
  const kt::Pager& pager() const { return pager_; }
  bool tickTimerActive() const { return host_.tickActive(); }
  CKeystrokeEdit* inputBox() const { return inputBox_; }
  QScrollBar* rowScrollBar() const { return rowScrollBar_; }
  CodingHint* codingHint() const { return codingHint_; }
  // Where the last run spent the most keys above the fewest, one line each.
  const QStringList& costliestEntries() const { return costliestEntries_; }

  // Where the cell of typed byte i stands in the window in the current mode;
  // for i equal to the typed length, the point after the last character.
  QPoint TypedCellPos(std::size_t i) const;
  // The scroll requests of the view: codes as the pager takes them.
  void VScroll(int code, int thumbPos = 0);

 protected:
  CommandState QueryOwnCommand(int id) const override;
  bool RunOwnCommand(int id) override;
  void CommandDone() override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  bool focusNextPrevChild(bool next) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // ArticlePainter
  void IncrementalRepaint() override;
  void BackspaceRepaint() override;
  void RepaintFromTop() override;
  void TypedTextCleared() override;
  void Restarted() override;
  // RunObserver
  void RunFinished(const kt::RunRecord& run) override;

  bool InputBoxKeyDown(const kt::ui::KeyDown& key, std::size_t textBytes);
  void SwitchToManuscriptLayout(int mode);
  void ApplyLayout();
  void BringCaretIntoView();
  void ShowModeChildren();
  void RebuildRows();
  void UpdatePagerCounts();
  void UpdateComparisonScrollSizes();
  kt::ArticleScene Scene() const;
  std::size_t TypedLength() const;
  void UpdateTypedSpan(std::size_t from, std::size_t to);
  void PaintTypedSpanNow();
  void ShowCodingHint();
  void NoteKeysOfTypedText(std::size_t before, std::size_t after);
  void UpdateHalves(bool upper, bool lower);
  void OnRowScrollAction(int action);

  kt::CKtDoc& doc_;
  QtPracticeHost host_;
  kt::ArticlePractice practice_;
  kt::ArticleLayout layout_;
  kt::RowStarts rows_;
  int rowsBuiltFor_ = -1;  // charsPerRow the row table was built for
  bool laidOut_ = false;   // a resize gave the view its size
  kt::Pager pager_;
  std::size_t paintedLength_ = 0;  // typed length at the last repaint step
  QScrollBar* rowScrollBar_ = nullptr;
  CKeystrokeEdit* inputBox_ = nullptr;
  QString preedit_;
  QRegion typedSpanDue_;  // cells changed by the key being handled
  CodingHint* codingHint_ = nullptr;
  bool hintOn_ = false;                    // "编码提示": the best entry at the caret in the status bar
  bool passCompleted_ = false;             // the run went past the manuscript's end
  QString afterRunLine_;                   // keys per character after the last stop
  QStringList costliestEntries_;           // where the last run spent the most keys above the fewest
  std::vector<std::uint16_t> keysAtByte_;  // key-downs per typed character of this pass
  int keysSinceLastCharacter_ = 0;
  QString shownStatus_;
  kt::RunObserver* runObserver_ = nullptr;
};
