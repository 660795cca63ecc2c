#pragma once
// A practice run in the article view: the typing check, the figures on the
// panels, the clock and limits, stop, restart, report and score file.

#include <cstdint>
#include <vector>

#include "article/article_engine.h"
#include "history/run_recorder.h"
#include "practice/key_down_filter.h"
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
  // The typed text was emptied by a stop; the free-mode input box is
  // disabled until the restart.
  virtual void TypedTextCleared() = 0;
  // The restart: a disabled, visible input box is enabled and emptied.
  virtual void Restarted() = 0;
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

  // A key-down in the view: counted through the view's filter.
  KeyDownFilter::Outcome ViewKeyDown(unsigned vk, unsigned flags);
  // A key-down in the free-mode input box, whose text holds textBytes GBK
  // bytes before the key: starts the run, takes the typed amount, counts.
  KeyDownFilter::Outcome InputBoxKeyDown(unsigned vk, unsigned flags, std::size_t textBytes);
  // The switch to free mode clears the figures of the run.
  void ClearForFreeMode();
  // The mode commands are enabled while no run is going on.
  bool CanSwitchTo(int mode) const { return state.entryMode != mode && !stats.running; }

  bool CanStop() const { return stats.running; }
  bool CanRestart() const { return stats.stoppedByLimit; }
  // Told of each finished run; none by default.
  void SetRunObserver(RunObserver* observer) { observer_ = observer; }

  ArticleTypingState state;
  PracticeStats stats;
  PracticeLimits limits;
  KeyDownFilter viewFilter;
  KeyDownFilter inputBoxFilter;

 private:
  // ArticleEngineHost
  void StartPractice() override;
  void RefreshCounts() override;
  void IncrementalRepaint() override { painter_.IncrementalRepaint(); }
  void BackspaceRepaint() override { painter_.BackspaceRepaint(); }
  void BeginNewPass() override;
  void StopByLimit() override;

  void WriteScore(std::time_t stopTime);
  // Tallies the character the last keystroke completed, if any.
  void TallyTyped();
  void AnnounceRun(std::time_t stopTime);

  std::vector<std::uint32_t>& charColours_;
  PracticeHost& host_;
  PanelSink& panels_;
  ArticlePainter& painter_;
  std::string manuscriptPath_;
  RunObserver* observer_ = nullptr;
  RunRecorder recorder_;
  std::size_t tallied_ = 0;  // typed bytes already tallied in this pass
};

}  // namespace kt
