#include "article/article_practice.h"

#include "history/weak_material.h"
#include "practice/practice_clock.h"
#include "practice/score_report.h"
#include "text/gbk.h"

namespace kt {

ArticlePractice::ArticlePractice(const PracticeSettings& settings, std::vector<std::uint32_t>& charColours,
                                 PracticeHost& host, PanelSink& panels, ArticlePainter& painter)
    : charColours_(charColours),
      host_(host),
      panels_(panels),
      painter_(painter),
      manuscriptPath_(settings.manuscriptPath) {
  state.entryMode = settings.entryMode;
  limits = {settings.timeLimitMinutes, settings.countLimit, settings.limitKind};
}

void ArticlePractice::OnChar(unsigned char c) { ArticleOnChar(state, stats, charColours_, c, *this); }

void ArticlePractice::StartPractice() {
  if (stats.running) return;
  stats.running = true;
  stats.stoppedByLimit = false;
  stats.startTime = host_.Now();
  host_.SetTickTimer();
  recorder_.Begin();
  recorder_.NewPass();
  tallied_ = state.enteredText.size();
}

void ArticlePractice::BeginNewPass() {
  recorder_.NewPass();
  tallied_ = 0;
  painter_.RepaintFromTop();
}

void ArticlePractice::TallyTyped() {
  const TypedText& typed = state.enteredText;
  if (typed.HasPendingLead()) return;
  const std::size_t p = tallied_;
  tallied_ = typed.size();
  if (typed.size() <= p || !stats.running) return;
  const std::string& m = state.manuscript;
  const std::size_t width = p < m.size() && gbk::IsLeadByte(static_cast<unsigned char>(m[p])) ? 2 : 1;
  const bool right = !(p < charColours_.size() && charColours_[p] == kWrongColour);
  recorder_.Checked(p, std::string_view(m).substr(p, width), {}, std::string_view(typed.bytes()).substr(p), right,
                    right ? std::string() : MissContext(m, p));
}

void ArticlePractice::RefreshCounts() {
  TallyTyped();
  if (kt::RefreshCounts(TypedChars(stats), ValidChars(stats), limits, panels_)) StopByLimit();
}

void ArticlePractice::OnTimer() {
  AdvanceClock(stats, limits, ValidChars(stats), panels_);
  recorder_.Tick(stats.elapsedSeconds, ValidChars(stats));
  if (TimeLimitReached(stats, limits)) StopByLimit();
  ShowKeysPerSecond(stats, panels_);
}

void ArticlePractice::StopByLimit() {
  stats.stoppedByLimit = true;
  // The stop goes through the command, which is enabled only while running.
  if (CanStop()) StopPractice();
}

void ArticlePractice::StopPractice() {
  if (!CanStop()) return;
  host_.KillTickTimer();
  const std::time_t stopTime = host_.Now();
  const std::int64_t askedAt = host_.SteadyMilliseconds();
  if (!stats.stoppedByLimit && !host_.AskYesNo(kStopQuestion, kStopCaption)) {
    host_.SetTickTimer();
    stats.elapsedSeconds += RefusedStopSeconds(askedAt, host_.SteadyMilliseconds());
    return;
  }
  stats.running = false;
  stats.stoppedByLimit = true;
  host_.ShowReport(ScoreReportText(limits, TypedChars(stats), ScoredChars(stats), stats.maxSpeed, stats.elapsedSeconds),
                   kReportCaption);
  WriteScore(stopTime);
  AnnounceRun(stopTime);
  state.enteredText.Clear();
  stats.acceptingInput = false;
  painter_.TypedTextCleared();
}

void ArticlePractice::WriteScore(std::time_t stopTime) {
  ScoreRecord record;
  record.start = host_.LocalTime(stats.startTime);
  record.stop = host_.LocalTime(stopTime);
  record.typedChars = TypedChars(stats);
  record.scoredChars = ScoredChars(stats);
  record.errorChars = ErrorChars(stats);
  record.elapsedSeconds = stats.elapsedSeconds;
  record.maxSpeed = stats.maxSpeed;
  record.enteredText = state.enteredText.bytes();
  // The typed text has no other copy: it is given up only when the user says so.
  const std::string bytes = ScoreFileBytes(record);
  std::string path = kScoreFileName;
  while (auto error = ReplaceFile(path, bytes)) {
    switch (host_.AskAfterFailedWrite(ScoreFileErrorText(path, *error))) {
      case PracticeHost::FailedWriteChoice::Retry: break;
      case PracticeHost::FailedWriteChoice::SaveElsewhere:
        if (auto other = host_.AskWhereToSave()) path = *other;
        break;
      case PracticeHost::FailedWriteChoice::Discard: return;
    }
  }
}

void ArticlePractice::AnnounceRun(std::time_t stopTime) {
  if (!observer_ || (TypedChars(stats) <= 0 && !recorder_.AnyChecked())) return;
  RunRecord run = recorder_.Finish(stats, host_, stopTime, limits, TypedChars(stats), ValidChars(stats),
                                   ScoredChars(stats), ErrorChars(stats));
  run.practiceKind = kArticlePractice;
  run.entryMode = state.entryMode;
  run.material = manuscriptPath_;
  run.materialHash = MaterialHash(state.manuscript);
  observer_->RunFinished(run);
}

void ArticlePractice::RestartPractice() {
  stats.acceptingInput = true;
  stats.singleByteTyped = stats.doubleByteTyped = stats.singleByteErrors = stats.doubleByteErrors = 0;
  state.ResetPass();
  ResetClockAndSpeeds(stats);
  ResetStatsPanel(panels_);
  ClearRemainPanel(panels_);
  painter_.RepaintFromTop();
  painter_.Restarted();
}

KeyDownFilter::Outcome ArticlePractice::ViewKeyDown(unsigned vk, unsigned flags) {
  return CountKeyDown(viewFilter, stats, panels_, vk, flags);
}

KeyDownFilter::Outcome ArticlePractice::InputBoxKeyDown(unsigned vk, unsigned flags, std::size_t textBytes) {
  // Any key-down in the box starts the run, also one the filter swallows.
  StartPractice();
  stats.singleByteTyped = static_cast<std::int32_t>(textBytes);
  RefreshCounts();
  return CountKeyDown(inputBoxFilter, stats, panels_, vk, flags);
}

void ArticlePractice::ClearForFreeMode() {
  stats.singleByteTyped = stats.doubleByteTyped = stats.singleByteErrors = stats.doubleByteErrors = 0;
  ResetClockAndSpeeds(stats);
  ResetStatsPanel(panels_);
}

}  // namespace kt
