#pragma once
// The article practice view: shows the manuscript with the typed text under
// each row, marks every typed character right or wrong, feeds what the user
// types to the practice run and carries out the view's commands.

#include <QString>
#include <QTimer>
#include <vector>

#include "article/article_practice.h"
#include "frame/practice_view.h"
#include "practice/practice_host.h"
#include "setup/practice_settings.h"

namespace kt {
class CKtDoc;
class PanelSink;
}

class CKtView : public PracticeView, private kt::ArticlePainter, private kt::PracticeHost {
  Q_OBJECT

 public:
  CKtView(kt::CKtDoc& doc, const kt::PracticeSettings& settings, kt::PanelSink& panels, QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  void OnUpdate() override;
  CommandState QueryCommand(int id) const override;
  void RunCommand(int id) override;
  // One character byte, as a character message delivers it.
  void OnChar(unsigned char c);
  // One tick of the practice clock.
  void OnTimer();

  const kt::ArticleTypingState& typingState() const { return practice_.state; }
  const kt::PracticeStats& stats() const { return practice_.stats; }
  kt::ArticlePractice& practice() { return practice_; }
  bool tickTimerActive() const { return tick_.isActive(); }

  // Where the cell of typed byte i is drawn, in viewport coordinates; the
  // caret arrow's tip for i equal to the typed length.
  QPoint TypedCellPos(std::size_t i) const;
  int charsPerRow() const { return charsPerRow_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  bool focusNextPrevChild(bool next) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // ArticlePainter
  void IncrementalRepaint() override;
  void BackspaceRepaint() override;
  void RepaintFromTop() override;
  void TypedTextCleared() override;
  // PracticeHost
  void SetTickTimer() override;
  void KillTickTimer() override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  void ShowReport(const std::string& text, const std::string& caption) override;
  void ShowFileError(const std::string& text) override;
  std::time_t Now() override;
  std::tm LocalTime(std::time_t t) override;

  void SetLimits();
  void ApplyLayout();
  void RebuildRows();
  std::size_t RowOf(std::size_t bytePos) const;
  QPoint PagePos(std::size_t bytePos, int rowOffsetY) const;
  void FollowCaret();
  void UpdateAroundCaret();

  kt::CKtDoc& doc_;
  kt::ArticlePractice practice_;
  QTimer tick_;
  int charsPerRow_ = 1;
  std::vector<std::size_t> rowStarts_;  // manuscript row starts, typed rows share them
  QString preedit_;
};
