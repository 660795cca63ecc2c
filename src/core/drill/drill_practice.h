#pragma once
// A practice run in the drill: the item sequence answered by code (the Orvel
// input method) or by text (another input method), the figures, the clock,
// limits, stop and restart.

#include <random>
#include <string>
#include <vector>

#include "drill/drill_sequence.h"
#include "history/run_recorder.h"
#include "practice/key_down_filter.h"
#include "practice/panel_sink.h"
#include "practice/practice_figures.h"
#include "practice/practice_host.h"
#include "practice/practice_stats.h"
#include "setup/practice_settings.h"

namespace kt {

inline constexpr const char* kDrillImeWarning = "请将输入法设成英文输入\n并且是小写状态";
inline constexpr const char* kDrillImeWarningCaption = "注意";

// What the drill asks of its view.
class DrillPainter {
 public:
  virtual ~DrillPainter() = default;
  // Item k's lines changed (its answer, the arrow under it, the pending answer).
  virtual void UpdateItem(int k) = 0;
  // Scroll to the top and repaint the whole page.
  virtual void RepaintFromTop() = 0;
  virtual void PageDown() = 0;
  virtual void PageUp() = 0;
  // The visible part of the page, in page pixels.
  virtual int VisibleTop() const = 0;
  virtual int VisibleBottom() const = 0;
  // The note that the input method should type lower-case English.
  virtual void ShowImeWarning() = 0;
};

struct DrillState {
  std::vector<DrillItem> items;
  int currentItem = 0;
  std::string typedCode;
  std::string typedText;
  int warnMark = 0;
  bool loopPractice = true;
  int imeChoice = kOrvelIme;
  bool answeredAny = false;  // an item has been evaluated since the sequence began
  int lastWrongEntry = -1;   // the entry of the last evaluated item when it was wrong
};

inline constexpr const char* kDrillCodeHelp = "打完编码按空格结束回答，打满四个字母时自动结束，按回车清除已打的编码。";
inline constexpr const char* kDrillTextHelp = "用输入法打出上面的文字，打够字数时自动结束回答。";
inline constexpr const char* kRightCodePrefix = "正确编码：";

class DrillPractice {
 public:
  DrillPractice(const PracticeSettings& settings, const CodeEntryArray& entries, PracticeHost& host, PanelSink& panels,
                DrillPainter& painter);

  // Draws a new sequence of items from the entries.
  void NewSequence(std::mt19937_64& random);
  // Asks items drawn elsewhere (indices into the entries).
  void UseSequence(std::vector<DrillItem> items);

  void OnChar(unsigned char c);
  KeyDownFilter::Outcome OnKeyDown(unsigned vk, unsigned flags);
  void OnTimer();
  // The stop command: asks first while the run is going on.
  void StopPractice();
  void RestartPractice();
  void ToggleIgnoreErrors() { stats.ignoreErrors = !stats.ignoreErrors; }
  void ToggleLoopPractice() { state.loopPractice = !state.loopPractice; }
  bool CanStop() const { return stats.running; }
  bool CanRestart() const { return !stats.acceptingInput; }
  // Told of each finished run; none by default.
  void SetRunObserver(RunObserver* observer) { observer_ = observer; }

  // Characters of the answered items' texts, all or only the right ones.
  float CountItemChars(bool onlyCorrect) const;
  // What the current item's answer line shows while it is being answered.
  std::string PendingAnswer() const;
  // The status bar's line (UTF-8): how an answer ends until the first one,
  // then the right code and text after a wrong answer until the next item is
  // answered; empty otherwise.
  std::string StatusNotice() const;

  DrillState state;
  PracticeStats stats;
  PracticeLimits limits;
  KeyDownFilter filter;

 private:
  void HandleCodeChar(unsigned char c);
  void HandleTextChar(unsigned char c);
  bool EndOfSequence();
  void Evaluated(int k, bool correct);
  void Advance();
  void MoveBack();
  void StartPractice();
  void StopByLimit();
  void RefreshCounts();
  // The current item was answered with typed.
  void Answered(const std::string& typed, bool right);
  void AnnounceRun(std::time_t stopTime);
  const CodeEntry& Current() const { return entries_[state.items[state.currentItem].entryIndex]; }

  const CodeEntryArray& entries_;
  PracticeHost& host_;
  PanelSink& panels_;
  DrillPainter& painter_;
  std::string tables_;
  RunObserver* observer_ = nullptr;
  RunRecorder recorder_;
};

// The names of the tables the settings choose, comma-separated.
std::string DrillTablesText(const PracticeSettings& settings);

}  // namespace kt
