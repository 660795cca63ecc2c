#pragma once
// A practice run in the article view: the typing check, the figures on the
// panels, the clock and limits, stop, restart, report and score file.

#include <cstdint>
#include <vector>

#include "article/article_engine.h"
#include "practice/panel_sink.h"
#include "practice/practice_figures.h"
#include "practice/practice_host.h"
#include "practice/practice_stats.h"
#include "setup/practice_settings.h"

namespace kt {

// What the run asks of the view's drawing.
class ArticlePainter {
 public:
  virtual ~ArticlePainter() = default;
  virtual void IncrementalRepaint() = 0;
  virtual void BackspaceRepaint() = 0;
  // Scroll to the top and repaint everything: a new pass or a restart.
  virtual void RepaintFromTop() = 0;
  // The typed text was emptied by a stop.
  virtual void TypedTextCleared() = 0;
};

class ArticlePractice : private ArticleEngineHost {
 public:
  ArticlePractice(const PracticeSettings& settings, std::vector<std::uint32_t>& charColours, PracticeHost& host,
                  PanelSink& panels, ArticlePainter& painter);

  // One character byte as a character message delivers it.
  void OnChar(unsigned char c);
  // One tick of the practice clock.
  void OnTimer();
  // The stop command: asks first unless a limit stopped the run.
  void StopPractice();
  void RestartPractice();
  void ToggleIgnoreErrors() { stats.ignoreErrors = !stats.ignoreErrors; }
  void ToggleLoopPractice() { state.loopPractice = !state.loopPractice; }

  bool CanStop() const { return stats.running; }
  bool CanRestart() const { return stats.stoppedByLimit; }

  ArticleTypingState state;
  PracticeStats stats;
  PracticeLimits limits;

 private:
  // ArticleEngineHost
  void StartPractice() override;
  void RefreshCounts() override;
  void IncrementalRepaint() override { painter_.IncrementalRepaint(); }
  void BackspaceRepaint() override { painter_.BackspaceRepaint(); }
  void BeginNewPass() override { painter_.RepaintFromTop(); }
  void StopByLimit() override;

  void WriteScore(std::time_t stopTime);

  std::vector<std::uint32_t>& charColours_;
  PracticeHost& host_;
  PanelSink& panels_;
  ArticlePainter& painter_;
};

}  // namespace kt
