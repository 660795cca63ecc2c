#include "core/drill/drill_practice.h"

#include "core/coach/shorter_code.h"
#include "core/text/gbk.h"

namespace kt {

DrillPractice::DrillPractice(const PracticeSettings& settings, const CodeEntryArray& entries, PracticeHost& host,
                             PanelSink& panels, DrillPainter& painter)
    : entries_(entries),
      painter_(painter),
      tables_(DrillTablesText(settings)),
      run_(host, panels, *this, {.restartUntilStart = false},
           {settings.timeLimitMinutes, settings.countLimit, settings.limitKind}) {
  state_.imeChoice = settings.imeChoice;
}

void DrillPractice::NewSequence(std::mt19937_64& random) { UseSequence(BuildDrillSequence(entries_.size(), random)); }

void DrillPractice::UseSequence(std::vector<DrillItem> items) {
  state_.items = std::move(items);
  state_.currentItem = 0;
  state_.warnMark = 0;
  state_.typedCode.clear();
  state_.typedText.clear();
  state_.answeredAny = false;
  state_.lastWrongEntry = -1;
}

float DrillPractice::CountItemChars(bool onlyCorrect) const {
  long long sum = 0;
  for (int k = 0; k < state_.currentItem && k < static_cast<int>(state_.items.size()); ++k) {
    const DrillItem& item = state_.items[k];
    if (!onlyCorrect || item.correct) sum += CharCount(entries_[item.entryIndex]);
  }
  return static_cast<float>(sum);
}

std::string DrillPractice::PendingAnswer() const {
  if (!run_.AcceptsInput()) return {};
  if (state_.imeChoice == kOrvelIme) return state_.typedCode;
  // Text entry shows the pending text at character boundaries.
  return state_.typedText.substr(0, state_.typedText.size() & ~std::size_t{1});
}

namespace {

// The status bar shows one line. An entry's text longer than a line could
// ever show is cut after this many characters and ends in "…", so that a
// table line of megabytes costs no conversion and no text layout of
// megabytes on every wrong answer.
constexpr std::size_t kNoticeTextChars = 100;

std::string NoticeText(const std::string& gbkText) {
  std::size_t end = 0;
  for (std::size_t chars = 0; end < gbkText.size() && chars < kNoticeTextChars; ++chars)
    end += gbk::CharWidthAt(gbkText, end);
  if (end >= gbkText.size()) return gbk::ToUtf8(gbkText);
  return gbk::ToUtf8(gbkText.substr(0, end)) + "…";
}

}  // namespace

std::string DrillPractice::StatusNotice() const {
  if (!state_.answeredAny) return state_.imeChoice == kOrvelIme ? kDrillCodeHelp : kDrillTextHelp;
  if (state_.lastWrongEntry < 0) return {};
  const CodeEntry& entry = entries_[static_cast<size_t>(state_.lastWrongEntry)];
  return kRightCodePrefix + entry.code + " " + NoticeText(entry.text) + state_.shorterCodeNote;
}

void DrillPractice::Evaluated(int k, bool correct) {
  state_.items[k].correct = correct;
  state_.answeredAny = true;
  state_.lastWrongEntry = correct ? -1 : static_cast<int>(state_.items[k].entryIndex);
  state_.shorterCodeNote = correct ? std::string() : ShorterCodeNote(entries_, entries_[state_.items[k].entryIndex]);
}

void DrillPractice::OnChar(unsigned char c) {
  if (state_.items.empty()) return;  // nothing to ask
  if (state_.imeChoice == kOtherIme) {
    HandleTextChar(c);
    return;
  }
  if (c > 128) {
    // Chinese typed where a code is asked: the note, at most once an item.
    if (state_.warnMark == state_.currentItem) {
      state_.warnMark = state_.currentItem + 1;
      painter_.ShowImeWarning();
    }
    return;
  }
  HandleCodeChar(c);
}

bool DrillPractice::EndOfSequence() {
  if (state_.currentItem < kDrillItemCount) return false;
  if (state_.loopPractice) {
    state_.currentItem = 0;
    run_.recorder().NewPass();
    if (state_.imeChoice == kOrvelIme) state_.warnMark = 0;
    painter_.RepaintFromTop();
  } else {
    run_.StopByLimit();
  }
  return true;
}

void DrillPractice::HandleCodeChar(unsigned char c) {
  if (!run_.AcceptsInput() || EndOfSequence()) return;
  const int k = state_.currentItem;
  if (c >= 32) {
    run_.Start();
    if (c >= 33) {
      state_.typedCode += static_cast<char>(c);
      painter_.UpdateItem(k);
    }
    if (c == 32 || state_.typedCode.size() >= 4) {
      Evaluated(k, MatchesCode(Current(), state_.typedCode));
      Answered(state_.typedCode, state_.items[k].correct);
      state_.typedCode.clear();
      Advance();
      state_.warnMark = state_.currentItem;
      run_.RefreshCounts();
    }
  } else if (c == 8) {
    if (!state_.typedCode.empty()) {
      state_.typedCode.pop_back();
    } else if (k > 0) {
      MoveBack();
      state_.warnMark = state_.currentItem;
    }
    painter_.UpdateItem(state_.currentItem);
  } else if (c == 13 && !state_.typedCode.empty()) {
    state_.typedCode.clear();
    painter_.UpdateItem(k);
  }
}

void DrillPractice::HandleTextChar(unsigned char c) {
  if (!run_.AcceptsInput() || EndOfSequence()) return;
  const int k = state_.currentItem;
  std::string& typed = state_.typedText;
  if (c >= 32) {
    run_.Start();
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
      Answered(typed, state_.items[k].correct);
      typed.clear();
      Advance();
    }
    run_.RefreshCounts();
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
  const int k = state_.currentItem;
  if (k + 1 < kDrillItemCount && k + 1 < static_cast<int>(state_.items.size())) {
    if (state_.items[k + 1].y >= painter_.VisibleBottom() - 68) painter_.PageDown();
  }
  ++state_.currentItem;
  painter_.UpdateItem(k);
  if (state_.currentItem < static_cast<int>(state_.items.size())) painter_.UpdateItem(state_.currentItem);
}

void DrillPractice::MoveBack() {
  --state_.currentItem;
  painter_.UpdateItem(state_.currentItem);
  painter_.UpdateItem(state_.currentItem + 1);
  if (state_.items[state_.currentItem].y <= painter_.VisibleTop() + 17) painter_.PageUp();
}

void DrillPractice::Answered(const std::string& typed, bool right) {
  run_.recorder().Checked(state_.currentItem, Current().text, Current().code, typed, right);
}

RunCounts DrillPractice::Counts() const {
  const float typed = CountItemChars(false);
  const float scored = CountItemChars(true);
  return {typed, run_.ignoreErrors() ? typed : scored, scored, typed - scored};
}

void DrillPractice::ClearAfterStop() {
  state_.currentItem = 0;
  painter_.RepaintFromTop();
}

void DrillPractice::DescribeRun(RunRecord& run) const {
  run.practiceKind = kDrillPractice;
  run.entryMode = state_.imeChoice;
  run.material = tables_;
  std::uint64_t hash = MaterialHash({});
  for (const CodeEntry& e : entries_) hash = MaterialHash(e.text, MaterialHash(e.code + '\t', hash));
  run.materialHash = hash;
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

void DrillPractice::Restarted() {
  state_.currentItem = 0;
  state_.answeredAny = false;
  state_.lastWrongEntry = -1;
  state_.typedCode.clear();
  state_.typedText.clear();
  painter_.RepaintFromTop();
}

}  // namespace kt
