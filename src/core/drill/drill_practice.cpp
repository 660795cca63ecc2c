#include "drill/drill_practice.h"

#include "practice/practice_clock.h"
#include "practice/score_report.h"
#include "text/gbk.h"

namespace kt {

DrillPractice::DrillPractice(const PracticeSettings& settings, const CodeEntryArray& entries, PracticeHost& host,
                             PanelSink& panels, DrillPainter& painter)
    : entries_(entries), host_(host), panels_(panels), painter_(painter), tables_(DrillTablesText(settings)) {
  state.imeChoice = settings.imeChoice;
  limits = {settings.timeLimitMinutes, settings.countLimit, settings.limitKind};
}

void DrillPractice::NewSequence(std::mt19937_64& random) { UseSequence(BuildDrillSequence(entries_.size(), random)); }

void DrillPractice::UseSequence(std::vector<DrillItem> items) {
  state.items = std::move(items);
  state.currentItem = 0;
  state.warnMark = 0;
  state.typedCode.clear();
  state.typedText.clear();
  state.answeredAny = false;
  state.lastWrongEntry = -1;
}

float DrillPractice::CountItemChars(bool onlyCorrect) const {
  long long sum = 0;
  for (int k = 0; k < state.currentItem && k < static_cast<int>(state.items.size()); ++k) {
    const DrillItem& item = state.items[k];
    if (!onlyCorrect || item.correct) sum += CharCount(entries_[item.entryIndex]);
  }
  return static_cast<float>(sum);
}

std::string DrillPractice::PendingAnswer() const {
  if (!stats.acceptingInput) return {};
  if (state.imeChoice == kOrvelIme) return state.typedCode;
  // Text entry shows the pending text at character boundaries.
  return state.typedText.substr(0, state.typedText.size() & ~std::size_t{1});
}

std::string DrillPractice::StatusNotice() const {
  if (!state.answeredAny) return state.imeChoice == kOrvelIme ? kDrillCodeHelp : kDrillTextHelp;
  if (state.lastWrongEntry < 0) return {};
  const CodeEntry& entry = entries_[static_cast<size_t>(state.lastWrongEntry)];
  return kRightCodePrefix + entry.code + " " + gbk::ToUtf8(entry.text);
}

void DrillPractice::Evaluated(int k, bool correct) {
  state.items[k].correct = correct;
  state.answeredAny = true;
  state.lastWrongEntry = correct ? -1 : static_cast<int>(state.items[k].entryIndex);
}

KeyDownFilter::Outcome DrillPractice::OnKeyDown(unsigned vk, unsigned flags) {
  return CountKeyDown(filter, stats, panels_, vk, flags);
}

void DrillPractice::OnChar(unsigned char c) {
  if (state.items.empty()) return;  // nothing to ask
  if (state.imeChoice == kOtherIme) {
    HandleTextChar(c);
    return;
  }
  if (c > 128) {
    // Chinese typed where a code is asked: the note, at most once an item.
    if (state.warnMark == state.currentItem) {
      state.warnMark = state.currentItem + 1;
      painter_.ShowImeWarning();
    }
    return;
  }
  HandleCodeChar(c);
}

bool DrillPractice::EndOfSequence() {
  if (state.currentItem < kDrillItemCount) return false;
  if (state.loopPractice) {
    state.currentItem = 0;
    recorder_.NewPass();
    if (state.imeChoice == kOrvelIme) state.warnMark = 0;
    painter_.RepaintFromTop();
  } else {
    StopByLimit();
  }
  return true;
}

void DrillPractice::HandleCodeChar(unsigned char c) {
  if (!stats.acceptingInput || EndOfSequence()) return;
  const int k = state.currentItem;
  if (c >= 32) {
    if (!stats.running) StartPractice();
    if (c >= 33) {
      state.typedCode += static_cast<char>(c);
      painter_.UpdateItem(k);
    }
    if (c == 32 || state.typedCode.size() >= 4) {
      Evaluated(k, MatchesCode(Current(), state.typedCode));
      Answered(state.typedCode, state.items[k].correct);
      state.typedCode.clear();
      Advance();
      state.warnMark = state.currentItem;
      RefreshCounts();
    }
  } else if (c == 8) {
    if (!state.typedCode.empty()) {
      state.typedCode.pop_back();
    } else if (k > 0) {
      MoveBack();
      state.warnMark = state.currentItem;
    }
    painter_.UpdateItem(state.currentItem);
  } else if (c == 13 && !state.typedCode.empty()) {
    state.typedCode.clear();
    painter_.UpdateItem(k);
  }
}

void DrillPractice::HandleTextChar(unsigned char c) {
  if (!stats.acceptingInput || EndOfSequence()) return;
  const int k = state.currentItem;
  std::string& typed = state.typedText;
  if (c >= 32) {
    if (!stats.running) StartPractice();
    if (typed.size() % 2 == 0 && c <= 128) {
      const auto full = gbk::FullWidthOf(c);
      typed += static_cast<char>(full[0]);
      typed += static_cast<char>(full[1]);
    } else {
      typed += static_cast<char>(c);
    }
    painter_.UpdateItem(k);
    // An entry without text is answered (wrongly) by its first character.
    if (typed.size() >= Current().text.size()) {
      Evaluated(k, MatchesText(Current(), typed));
      Answered(typed, state.items[k].correct);
      typed.clear();
      Advance();
    }
    RefreshCounts();
  } else if (c == 8) {
    if (!typed.empty()) {
      typed.resize(typed.size() >= 2 ? typed.size() - 2 : 0);
      painter_.UpdateItem(k);
    } else if (k > 0) {
      MoveBack();
    }
  }
}

void DrillPractice::Advance() {
  const int k = state.currentItem;
  if (k + 1 < kDrillItemCount && k + 1 < static_cast<int>(state.items.size())) {
    if (state.items[k + 1].y >= painter_.VisibleBottom() - 68) painter_.PageDown();
  }
  ++state.currentItem;
  painter_.UpdateItem(k);
  if (state.currentItem < static_cast<int>(state.items.size())) painter_.UpdateItem(state.currentItem);
}

void DrillPractice::MoveBack() {
  --state.currentItem;
  painter_.UpdateItem(state.currentItem);
  painter_.UpdateItem(state.currentItem + 1);
  if (state.items[state.currentItem].y <= painter_.VisibleTop() + 17) painter_.PageUp();
}

void DrillPractice::StartPractice() {
  if (stats.running) return;
  stats.running = true;
  stats.startTime = host_.Now();
  host_.SetTickTimer();
  recorder_.Begin();
}

void DrillPractice::Answered(const std::string& typed, bool right) {
  recorder_.Checked(state.currentItem, Current().text, Current().code, typed, right);
}

void DrillPractice::RefreshCounts() {
  const float typed = CountItemChars(false);
  const float valid = stats.ignoreErrors ? typed : CountItemChars(true);
  if (kt::RefreshCounts(typed, valid, limits, panels_)) StopByLimit();
}

void DrillPractice::OnTimer() {
  const float valid = stats.ignoreErrors ? CountItemChars(false) : CountItemChars(true);
  AdvanceClock(stats, limits, valid, panels_);
  recorder_.Tick(stats.elapsedSeconds, valid);
  if (TimeLimitReached(stats, limits)) StopByLimit();
  ShowKeysPerSecond(stats, panels_);
}

void DrillPractice::StopByLimit() {
  // A stop without the question.
  stats.running = false;
  StopPractice();
}

void DrillPractice::StopPractice() {
  host_.KillTickTimer();
  const std::time_t stopTime = host_.Now();
  const std::int64_t askedAt = host_.SteadyMilliseconds();
  if (stats.running && !host_.AskYesNo(kStopQuestion, kStopCaption)) {
    host_.SetTickTimer();
    stats.elapsedSeconds += RefusedStopSeconds(askedAt, host_.SteadyMilliseconds());
    return;
  }
  host_.ShowReport(
      ScoreReportText(limits, CountItemChars(false), CountItemChars(true), stats.maxSpeed, stats.elapsedSeconds),
      kReportCaption);
  AnnounceRun(stopTime);
  state.currentItem = 0;
  stats.acceptingInput = false;
  stats.running = false;
  painter_.RepaintFromTop();
}

void DrillPractice::AnnounceRun(std::time_t stopTime) {
  const float typed = CountItemChars(false);
  if (!observer_ || (typed <= 0 && !recorder_.AnyChecked())) return;
  const float scored = CountItemChars(true);
  RunRecord run = recorder_.Finish(stats, host_, stopTime, limits, typed, stats.ignoreErrors ? typed : scored, scored,
                                   typed - scored);
  run.practiceKind = kDrillPractice;
  run.entryMode = state.imeChoice;
  run.material = tables_;
  std::uint64_t hash = MaterialHash({});
  for (const CodeEntry& e : entries_) hash = MaterialHash(e.text, MaterialHash(e.code + '\t', hash));
  run.materialHash = hash;
  observer_->RunFinished(run);
}

std::string DrillTablesText(const PracticeSettings& settings) {
  // In the tables' load order.
  const bool chosen[6] = {settings.level1,  settings.level2,    settings.fullCode,
                          settings.twoChar, settings.threeChar, settings.multiChar};
  std::string text;
  for (int i = 0; i < 6; ++i) {
    if (!chosen[i]) continue;
    if (!text.empty()) text += ',';
    text += kCodeTableFiles[i].name;
  }
  return text;
}

void DrillPractice::RestartPractice() {
  stats.acceptingInput = true;
  state.currentItem = 0;
  state.answeredAny = false;
  state.lastWrongEntry = -1;
  state.typedCode.clear();
  state.typedText.clear();
  ResetClockAndSpeeds(stats);
  ResetStatsPanel(panels_);
  ClearRemainPanel(panels_);
  painter_.RepaintFromTop();
}

}  // namespace kt
