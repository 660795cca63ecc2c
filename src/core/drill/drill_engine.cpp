/*
 * Turns typed bytes into answers and moves the current item along the sequence. OnChar picks the
 * code or the text handler; when an answer is complete, Evaluated marks the item and Advance steps
 * past it, while backspace on an empty answer goes through MoveBack. What the caller must act on
 * is gathered in the DrillStep. The character sums follow currentItem through countedTo_. When
 * items come one at a time, AskNext has to supply the next one before another byte is handled,
 * because the handlers read the item at currentItem.
 */
#include "core/drill/drill_engine.h"

#include <algorithm>

#include "core/coach/shorter_code.h"
#include "core/text/gbk.h"

namespace kt {
namespace {

// The status bar shows one line. An entry's text longer than a line could
// ever show is cut after this many characters and ends in "…", so that a
// table line of megabytes costs no conversion and no text layout of
// megabytes on every wrong answer.
constexpr std::size_t kNoticeTextChars = 100;

// Walks whole characters, so the cut never splits a two-byte one. A text of exactly 100 characters
// reaches its end in the loop and gets no "…".
std::string NoticeText(const std::string& gbkText) {
  std::size_t end = 0;
  for (std::size_t chars = 0; end < gbkText.size() && chars < kNoticeTextChars; ++chars)
    end += gbk::CharWidthAt(gbkText, end);
  if (end >= gbkText.size()) return gbk::ToUtf8(gbkText);
  return gbk::ToUtf8(gbkText.substr(0, end)) + "…";
}

// Item k's lines changed.
void Changed(DrillStep& step, int k) {
  // -1 means no item yet, so it can't simply go into the minimum. Marking 5 and then 4 gives the
  // range 4 to 5.
  step.firstChanged = step.firstChanged < 0 ? k : std::min(step.firstChanged, k);
  step.lastChanged = std::max(step.lastChanged, k);
}

}  // namespace

void DrillTypingState::UseSequence(std::vector<DrillItem> items) {
  state_.items = std::move(items);
  sequenceLength_ = state_.items.empty() ? kDrillItemCount : static_cast<int>(state_.items.size());
  state_.currentItem = 0;
  ForgetCounts();
  state_.warnMark = 0;
  state_.typedCode.clear();
  state_.typedText.clear();
  state_.answeredAny = false;
  state_.lastWrongEntry = -1;
}

void DrillTypingState::AskNext(std::uint32_t entry) {
  // Items before currentItem stay, so the sums over them remain valid. With currentItem 3 of 5
  // items, three are kept and the new one takes index 3.
  state_.items.resize(static_cast<std::size_t>(state_.currentItem));
  state_.items.push_back(DrillItem{.entryIndex = entry});
}

void DrillTypingState::Restart() {
  state_.currentItem = 0;
  ForgetCounts();
  state_.answeredAny = false;
  state_.lastWrongEntry = -1;
  state_.typedCode.clear();
  state_.typedText.clear();
}

void DrillTypingState::ForgetCounts() const {
  countedTo_ = 0;
  countedChars_ = 0;
  countedRightChars_ = 0;
}

// Taking an item back is exact only while its correct flag is the one it was added with, so this
// runs after Evaluated on the way forward and before the item is answered again on the way back.
void DrillTypingState::CountItem(int k, int sign) const {
  const DrillItem& item = state_.items[k];
  const long long chars = CharCount((*entries_)[item.entryIndex]);
  countedChars_ += sign * chars;
  if (item.correct) countedRightChars_ += sign * chars;
}

float DrillTypingState::CountItemChars(bool onlyCorrect) const {
  const int end = std::min(state_.currentItem, static_cast<int>(state_.items.size()));
  // Normally equal already, as Advance and MoveBack keep the sums in step. UseEntries sets
  // countedTo_ to -1, which forces a recount here with the new texts.
  if (countedTo_ != end) {
    ForgetCounts();
    for (; countedTo_ < end; ++countedTo_) CountItem(countedTo_, 1);
  }
  return static_cast<float>(onlyCorrect ? countedRightChars_ : countedChars_);
}

std::string DrillTypingState::PendingAnswer(bool accepting) const {
  if (!accepting) return {};
  if (state_.imeChoice == kOrvelIme) return state_.typedCode;
  // Text entry shows the pending text at character boundaries.
  return state_.typedText.substr(0, state_.typedText.size() & ~std::size_t{1});
}

std::string DrillTypingState::StatusNotice() const {
  if (!state_.answeredAny) return state_.imeChoice == kOrvelIme ? kDrillCodeHelp : kDrillTextHelp;
  if (state_.lastWrongEntry < 0) return {};
  const CodeEntry& entry = (*entries_)[static_cast<size_t>(state_.lastWrongEntry)];
  return kRightCodePrefix + entry.code + " " + NoticeText(entry.text) + state_.shorterCodeNote;
}

// Has to run before Advance, which counts the item by its correct flag, and before the typed
// buffer is cleared, since typed refers to that buffer and is copied into the step here.
void DrillTypingState::Evaluated(int k, const std::string& typed, bool right, DrillStep& step) {
  const CodeEntry& entry = (*entries_)[state_.items[k].entryIndex];
  state_.items[k].correct = right;
  state_.answeredAny = true;
  state_.lastWrongEntry = right ? -1 : static_cast<int>(state_.items[k].entryIndex);
  state_.shorterCodeNote = right ? std::string() : ShorterCodeNote(*entries_, entry);
  step.answer = DrillStep::Answer{k, typed, right};
}

DrillStep DrillTypingState::OnChar(unsigned char c, bool accepting, const DrillVisibleRange& visible) {
  DrillStep step;
  if (state_.items.empty()) return step;  // nothing to ask
  if (state_.imeChoice == kOtherIme) {
    if (accepting && !EndOfSequence(step)) HandleTextChar(c, visible, step);
    return step;
  }
  if (c > 128) {
    // Chinese typed where a code is asked: the note, at most once an item.
    if (state_.warnMark == state_.currentItem) {
      // The note is due while warnMark equals currentItem. At item 3 it becomes 4, so the second
      // byte of the same Chinese character stays silent.
      state_.warnMark = state_.currentItem + 1;
      step.imeWarning = true;
    }
    return step;
  }
  if (accepting && !EndOfSequence(step)) HandleCodeChar(c, visible, step);
  return step;
}

// The end is noticed at the byte after the last answer, not at the answer itself. That byte is
// used up either way: with 3 items the third answer leaves currentItem at 3, and the next byte
// only wraps to 0 or reports the end.
bool DrillTypingState::EndOfSequence(DrillStep& step) {
  if (state_.currentItem < sequenceLength_) return false;
  if (state_.loopPractice) {
    state_.currentItem = 0;
    ForgetCounts();
    if (state_.imeChoice == kOrvelIme) state_.warnMark = 0;
    step.newPass = true;
  } else {
    step.endOfMaterial = true;
  }
  return true;
}

void DrillTypingState::HandleCodeChar(unsigned char c, const DrillVisibleRange& visible, DrillStep& step) {
  const int k = state_.currentItem;
  if (c >= 32) {
    step.typed = true;
    if (c >= 33) {
      state_.typedCode += static_cast<char>(c);
      Changed(step, k);
    }
    // A space ends the answer without joining the code: "ab" and a space answers "ab", while
    // "abcd" is answered at its fourth letter.
    if (c == 32 || state_.typedCode.size() >= 4) {
      Evaluated(k, state_.typedCode, MatchesCode(Current(), state_.typedCode), step);
      state_.typedCode.clear();
      Advance(visible, step);
      state_.warnMark = state_.currentItem;
      step.countsChanged = true;
    }
  } else if (c == 8) {
    if (!state_.typedCode.empty()) {
      state_.typedCode.pop_back();
    } else if (k > 0) {
      MoveBack(visible, step);
      state_.warnMark = state_.currentItem;
    }
    // currentItem is read again because MoveBack may have changed it since k was taken.
    Changed(step, state_.currentItem);
  } else if (c == 13 && !state_.typedCode.empty()) {
    state_.typedCode.clear();
    Changed(step, k);
  }
}

void DrillTypingState::HandleTextChar(unsigned char c, const DrillVisibleRange& visible, DrillStep& step) {
  const int k = state_.currentItem;
  std::string& typed = state_.typedText;
  if (c >= 32) {
    step.typed = true;
    // An even length means a new character starts, so a single-byte character is widened to the
    // two-byte form. At an odd length the byte is the second half of a character and is kept as it
    // is, even when it is 128 or below.
    if (typed.size() % 2 == 0 && c <= 128) {
      const auto full = gbk::FullWidthOf(c);
      typed += static_cast<char>(full[0]);
      typed += static_cast<char>(full[1]);
    } else {
      typed += static_cast<char>(c);
    }
    Changed(step, k);
    // An entry without text is answered (wrongly) by its first character.
    if (typed.size() >= Current().text.size()) {
      Evaluated(k, typed, MatchesText(Current(), typed), step);
      typed.clear();
      Advance(visible, step);
    }
    step.countsChanged = true;
  } else if (c == 8) {
    if (!typed.empty()) {
      // Characters take two bytes, so backspace removes both; a lone first byte is removed by
      // itself.
      typed.resize(typed.size() >= 2 ? typed.size() - 2 : 0);
      Changed(step, k);
    } else if (k > 0) {
      MoveBack(visible, step);
    }
  }
}

void DrillTypingState::Advance(const DrillVisibleRange& visible, DrillStep& step) {
  const int k = state_.currentItem;
  // The next item may not exist yet when items are asked one at a time; then no paging is decided
  // here.
  if (k + 1 < sequenceLength_ && k + 1 < static_cast<int>(state_.items.size()))
    step.page = PagingOnAdvance(state_.items[k + 1], visible);
  // Adds just this item when the sums reach exactly up to it. Otherwise they are left stale for
  // CountItemChars to recount.
  if (countedTo_ == k) {
    CountItem(k, 1);
    ++countedTo_;
  }
  ++state_.currentItem;
  Changed(step, k);
  if (state_.currentItem < static_cast<int>(state_.items.size())) Changed(step, state_.currentItem);
}

// Callers make sure currentItem is above 0.
void DrillTypingState::MoveBack(const DrillVisibleRange& visible, DrillStep& step) {
  if (countedTo_ == state_.currentItem && countedTo_ > 0 && countedTo_ <= static_cast<int>(state_.items.size())) {
    // countedTo_ is the first item not counted, so it steps down first to name the last counted
    // one, whose characters are then taken back.
    --countedTo_;
    CountItem(countedTo_, -1);
  }
  --state_.currentItem;
  Changed(step, state_.currentItem);
  Changed(step, state_.currentItem + 1);
  step.page = PagingOnMoveBack(state_.items[state_.currentItem], visible);
}

}  // namespace kt
