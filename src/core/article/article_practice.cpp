/*
 * Ties the typing check to the run's clock, counts and records, and to the painter. OnChar passes
 * a byte to typing_, which updates marks and counts, and then acts on the step it returns: start
 * the run, repaint, refresh the counts, end the pass. RefreshCounts also hands newly completed
 * characters to the recorder, with tallied_ as the typed length already handled. That figure must
 * follow the typed text whenever it is emptied or shortened, or characters go unrecorded.
 */
#include "core/article/article_practice.h"

#include <algorithm>

#include "core/history/weak_manuscript.h"
#include "core/practice/score_report.h"
#include "core/text/gbk.h"

namespace kt {

ArticlePractice::ArticlePractice(const PracticeSettings& settings, const WorkFolder& folder, CharMarks& charColours,
                                 PracticeHost& host, PanelSink& panels, ArticlePainter& painter)
    : folder_(folder),
      charColours_(charColours),
      host_(host),
      painter_(painter),
      manuscriptPath_(settings.manuscriptPath),
      typing_(std::string(), true, settings.entryMode),
      run_(host, panels, *this, {.restartUntilStart = true},
           {settings.timeLimitMinutes, settings.countLimit, settings.limitKind}) {}

void ArticlePractice::OnChar(unsigned char c) {
  if (!run_.AcceptsInput()) return;
  // Taken before the byte is added, so that a run started by this byte also tallies the character
  // it belongs to.
  const std::size_t typedBefore = typing_.enteredText().size();
  const ArticleStep step = typing_.OnChar(c, run_.counters(), charColours_);
  const bool painted = typing_.entryMode() != kFreeMode;
  if (step.typed) {
    StartRun(typedBefore);
    if (step.cellsTyped && painted) painter_.IncrementalRepaint();
    RefreshCounts();
  }
  // A stop at the count limit has emptied the typed text: no pass to end.
  if (step.passEnded && run_.AcceptsInput()) EndPass();
  if (step.takenBack) {
    // The RefreshCounts below brings tallied_ back to the shorter text, so the character typed in
    // its place is recorded again.
    run_.times().TakenBack(1);
    if (painted) painter_.BackspaceRepaint();
    RefreshCounts();
  }
}

void ArticlePractice::StartRun(std::size_t typedFrom) {
  // In a run already going, tallied_ must stay, or characters would be skipped.
  if (run_.IsRunning()) return;
  run_.Start();
  tallied_ = typedFrom;
}

void ArticlePractice::EndPass() {
  if (!typing_.loopPractice()) {
    run_.StopByLimit();
    return;
  }
  typing_.BeginNewPass();
  run_.recorder().NewPass();
  // The typed text is empty again. With an old value of 500 left here, the first character of the
  // new pass would look like text taken back and go unrecorded.
  tallied_ = 0;
  painter_.RepaintFromTop();
}

RunCounts ArticlePractice::Counts() const {
  const PracticeStats& s = run_.stats();
  return {TypedChars(s), ValidChars(s), ScoredChars(s), ErrorChars(s)};
}

void ArticlePractice::RunStarted() { run_.recorder().NewPass(); }

// Records the character completed since the last call, the bytes from tallied_ to the end. A first
// byte still waiting is left alone, so a double-byte character is recorded once, when its second
// byte arrives.
void ArticlePractice::TallyTyped() {
  const TypedText& typed = typing_.enteredText();
  if (typed.HasPendingLead()) return;
  const std::size_t p = tallied_;
  // Moved before the checks below, so it follows the text also when that shrank or no run is
  // going.
  tallied_ = typed.size();
  if (typed.size() <= p || !run_.IsRunning()) return;
  const std::string& m = typing_.manuscript();
  const std::size_t width = p < m.size() ? gbk::CharWidthAt(m, p) : 1;
  // Relies on the mark the typing check has just set; a position without a slot counts as right.
  const bool right = !(p < charColours_.size() && charColours_[p] == CharMark::Wrong);
  run_.recorder().Checked(p, std::string_view(m).substr(p, width), {}, std::string_view(typed.bytes()).substr(p), right,
                          right ? std::string() : MissContext(m, p));
  // The time is the manuscript character's: the one the learner was to type.
  const std::string_view character =
      p < m.size() ? std::string_view(m).substr(p, width) : std::string_view(typed.bytes()).substr(p);
  TypingTimes& times = run_.times();
  // Characters committed together share one time reading. With commitChars_ and commitLeft_ both
  // 3, the first goes to Checked with the count 3 and the next two to CheckedMore.
  if (commitLeft_ > 0 && commitLeft_ < commitChars_)
    times.CheckedMore(character);
  else
    times.Checked(host_.SteadyMilliseconds(), character, std::max(commitChars_, 1), commitChars_ > 0);
  if (commitLeft_ > 0) --commitLeft_;
}

void ArticlePractice::RefreshCounts() {
  // Tallied first, because a stop at the count limit empties the typed text and its last character
  // would be lost.
  TallyTyped();
  run_.RefreshCounts();
}

void ArticlePractice::SaveRun(std::time_t startTime, std::time_t stopTime) {
  const PracticeStats& s = run_.stats();
  ScoreRecord record;
  record.start = host_.LocalTime(startTime);
  record.stop = host_.LocalTime(stopTime);
  record.typedChars = TypedChars(s);
  record.scoredChars = ScoredChars(s);
  record.errorChars = ErrorChars(s);
  record.elapsedSeconds = s.elapsedSeconds;
  record.maxSpeed = s.maxSpeed;
  record.enteredText = typing_.enteredText().bytes();
  // The typed text has no other copy: it is given up only when the user says so.
  const std::string bytes = ScoreFileBytes(record);
  // The message names the file as the user knows it: score.sco, or the
  // path chosen instead.
  std::string shown = kScoreFileName;
  std::string path = folder_.FileIn(shown);
  // Repeats until the file is written or the user discards it; the bytes are made once, so each
  // attempt writes the same record.
  while (auto error = ReplaceFile(path, bytes)) {
    switch (host_.AskAfterFailedWrite(ScoreFileErrorText(shown, *error))) {
      // Leaves only the switch, so the loop writes again to the same path.
      case PracticeHost::FailedWriteChoice::Retry: break;
      case PracticeHost::FailedWriteChoice::SaveElsewhere:
        // When no other path is given, the old one is tried again, and a new failure asks again.
        if (auto other = host_.AskWhereToSave()) shown = path = *other;
        break;
      case PracticeHost::FailedWriteChoice::Discard: return;
    }
  }
}

void ArticlePractice::DescribeRun(RunRecord& run) const {
  run.practiceKind = kArticlePractice;
  run.entryMode = typing_.entryMode();
  run.material = manuscriptPath_;
  run.materialHash = MaterialHash(typing_.manuscript());
  run.enteredText = typing_.enteredText().bytes();
}

void ArticlePractice::ClearAfterStop() {
  // Also a first byte still waiting for its second goes: a key in the
  // free-mode box may start a new run before the restart.
  typing_.ResetPass();
  painter_.TypedTextCleared();
}

void ArticlePractice::Restarted() {
  PracticeStats& s = run_.counters();
  // Only the typed and error counts go back to zero here; the other figures are left as they are.
  s.singleByteTyped = s.doubleByteTyped = s.singleByteErrors = s.doubleByteErrors = 0;
  typing_.ResetPass();
  painter_.RepaintFromTop();
  painter_.Restarted();
}

KeyDownFilter::Outcome ArticlePractice::ViewKeyDown(unsigned vk, unsigned flags, int ageMs) {
  return run_.CountKeyDown(KeyWindow::View, vk, flags, ageMs);
}

KeyDownFilter::Outcome ArticlePractice::InputBoxKeyDown(unsigned vk, unsigned flags, std::size_t textBytes, int ageMs) {
  // Any key-down in the box starts the run, also one the filter swallows.
  StartRun(typing_.enteredText().size());
  // The count is replaced, not added to, so it can fall as well as rise. The typed text itself is
  // unchanged, so the refresh finds no new character to record.
  run_.counters().singleByteTyped = static_cast<std::int32_t>(textBytes);
  RefreshCounts();
  return run_.CountKeyDown(KeyWindow::InputBox, vk, flags, ageMs);
}

}  // namespace kt
