#pragma once
// The platform as the core tests play it: a practice host with a settable
// clock and scripted answers, panels that keep their texts, painters that
// count what they were asked, and the named ways into an engine's state that
// a test needs to set up a situation in a few lines.

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/article/article_practice.h"
#include "core/drill/drill_practice.h"
#include "core/practice/practice_run.h"

namespace kt {

struct FakePracticeHost : PracticeHost {
  std::time_t now = 970301103;  // any fixed moment; local time is taken as UTC here
  int timerSets = 0, timerKills = 0;
  bool timerOn = false;
  std::vector<bool> answers;  // to the stop question, in order; Yes when none is left
  // Caption and text, "caption|text"; and the texts alone.
  std::vector<std::string> questions, reports, fileErrors;
  std::vector<std::string> reportTexts;
  int secondsQuestionStandsOpen = 0;
  // The wall clock set forward (or back) while the question stands open.
  int wallClockShiftWhileAsking = 0;
  std::int64_t steadyMs = 86'400'000;
  // Runs while the stop question stands open.
  std::function<void()> whileAsking;

  void SetTickTimer() override { ++timerSets, timerOn = true; }
  void KillTickTimer() override { ++timerKills, timerOn = false; }
  bool AskYesNo(const std::string& text, const std::string& caption) override {
    questions.push_back(caption + "|" + text);
    now += secondsQuestionStandsOpen + wallClockShiftWhileAsking;
    steadyMs += secondsQuestionStandsOpen * 1000 + 400;
    if (whileAsking) whileAsking();
    bool yes = answers.empty() ? true : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return yes;
  }
  void ShowReport(const std::string& text, const std::string& caption) override {
    reports.push_back(caption + "|" + text);
    reportTexts.push_back(text);
  }
  void ShowFileError(const std::string& text) override { fileErrors.push_back(text); }
  // Answers to the failed-write box, in order (then Discard), and what the
  // save dialog gives; whenTheBoxStands runs while the box is open.
  std::vector<FailedWriteChoice> writeChoices;
  std::vector<std::optional<std::string>> savePaths;
  std::function<void()> whenTheBoxStands;
  int saveDialogs = 0;
  FailedWriteChoice AskAfterFailedWrite(const std::string& text) override {
    fileErrors.push_back(text);
    if (whenTheBoxStands) whenTheBoxStands();
    if (writeChoices.empty()) return FailedWriteChoice::Discard;
    FailedWriteChoice c = writeChoices.front();
    writeChoices.erase(writeChoices.begin());
    return c;
  }
  std::optional<std::string> AskWhereToSave() override {
    ++saveDialogs;
    if (savePaths.empty()) return std::nullopt;
    auto p = savePaths.front();
    savePaths.erase(savePaths.begin());
    return p;
  }
  std::time_t Now() override { return now; }
  std::int64_t SteadyMilliseconds() override { return steadyMs; }
  std::tm LocalTime(std::time_t t) override {
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
  }
};

struct FakePanels : PanelSink {
  std::map<std::pair<Panel, int>, std::string> texts;
  void SetPanelText(Panel p, int id, const std::string& t) override { texts[{p, id}] = t; }
  std::string Stats(int id) { return texts[{Panel::Stats, id}]; }
  std::string Remain(int id) { return texts[{Panel::Remain, id}]; }
};

struct FakeArticlePainter : ArticlePainter {
  int incremental = 0, backspace = 0, fromTop = 0, stops = 0, cleared = 0, restarts = 0;
  void IncrementalRepaint() override { ++incremental; }
  void BackspaceRepaint() override { ++backspace; }
  void RepaintFromTop() override { ++fromTop; }
  void RunStopped() override { ++stops; }
  void TypedTextCleared() override { ++cleared; }
  void Restarted() override { ++restarts; }
};

struct FakeDrillPainter : DrillPainter {
  int warnings = 0, pageDowns = 0, pageUps = 0, fromTop = 0, layouts = 0;
  std::set<int> updated;
  // Lays the items out as the view does when they change; none when null.
  std::function<void()> layOut;
  // The part of the page the view shows, which the view gives with each byte.
  int top = 0, bottom = 400;
  DrillVisibleRange visible() const { return {top, bottom}; }
  void UpdateItem(int k) override { updated.insert(k); }
  void RepaintFromTop() override { ++fromTop; }
  void ItemsChanged() override {
    ++layouts;
    if (layOut) layOut();
  }
  void PageDown() override { ++pageDowns; }
  void PageUp() override { ++pageUps; }
  void ShowImeWarning() override { ++warnings; }
};

// Set-up of situations that typing alone would take long to reach: a run in
// its last seconds, an item far down the sequence, a typed text by hand.
struct PracticeTestAccess {
  static PracticeStats& Stats(ArticlePractice& p) { return p.run_.stats_; }
  static PracticeStats& Stats(DrillPractice& d) { return d.run_.stats_; }
  static TypedText& Typed(ArticlePractice& p) { return p.typing_.enteredText_; }
  static TypedText& Typed(ArticleTypingState& s) { return s.enteredText_; }
  static DrillState& State(DrillPractice& d) { return d.typing_.state_; }
  // Puts the run in a state as if it had got there: Running with its timer.
  static void SetRunState(ArticlePractice& p, RunState s) { p.run_.state_ = s; }
  static void SetRunState(DrillPractice& d, RunState s) { d.run_.state_ = s; }
};

}  // namespace kt
