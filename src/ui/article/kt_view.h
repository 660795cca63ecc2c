#pragma once
// The article practice view: shows the manuscript with the typed text under
// each row, marks every typed character right or wrong and feeds what the
// user types to the typing check.

#include <QString>
#include <vector>

#include "article/article_engine.h"
#include "frame/practice_view.h"
#include "practice/practice_stats.h"
#include "setup/practice_settings.h"

namespace kt {
class CKtDoc;
}

class CKtView : public PracticeView, private kt::ArticleEngineHost {
  Q_OBJECT

 public:
  CKtView(kt::CKtDoc& doc, const kt::PracticeSettings& settings, QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  void OnUpdate() override;
  // One character byte, as a character message delivers it.
  void OnChar(unsigned char c);

  const kt::ArticleTypingState& typingState() const { return state_; }
  const kt::PracticeStats& stats() const { return stats_; }
  kt::ArticleTypingState& typingState() { return state_; }

  // Where the cell of typed byte i is drawn, in viewport coordinates; the
  // caret arrow's tip for i equal to the typed length.
  QPoint TypedCellPos(std::size_t i) const;
  int charsPerRow() const { return charsPerRow_; }

 signals:
  void countsRefreshed();
  void practiceStopped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  bool focusNextPrevChild(bool next) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // ArticleEngineHost
  void StartPractice() override;
  void RefreshCounts() override;
  void IncrementalRepaint() override;
  void BackspaceRepaint() override;
  void BeginNewPass() override;
  void StopByLimit() override;

  void StopPractice();
  void ApplyLayout();
  void RebuildRows();
  std::size_t RowOf(std::size_t bytePos) const;
  QPoint PagePos(std::size_t bytePos, int rowOffsetY) const;
  void FollowCaret();
  void UpdateAroundCaret();

  kt::CKtDoc& doc_;
  kt::ArticleTypingState state_;
  kt::PracticeStats stats_;
  int charsPerRow_ = 1;
  std::vector<std::size_t> rowStarts_;  // manuscript row starts, typed rows share them
  QString preedit_;
};
