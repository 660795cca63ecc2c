#include "core/article/article_engine.h"

#include "core/text/gbk.h"

namespace kt {
namespace {

constexpr unsigned char kBackspace = 8;

// The manuscript byte at i; past the end it reads as 0, which never matches.
unsigned char ManuscriptAt(const std::string& manuscript, std::size_t i) {
  return i < manuscript.size() ? static_cast<unsigned char>(manuscript[i]) : 0;
}

void Mark(CharMarks& marks, std::size_t i, bool right) {
  if (i < marks.size()) marks[i] = right ? CharMark::Right : CharMark::Wrong;
}

}  // namespace

bool ArticleTypingState::TypeCharacter(unsigned char c, PracticeStats& st, CharMarks& marks) {
  TypedText& typed = enteredText_;
  if (awaitingFirstByte_ && gbk::IsLeadByte(c)) {
    typed.AppendPendingLead(c);
    awaitingFirstByte_ = false;
    return false;
  }
  if (awaitingFirstByte_) {
    const std::size_t p = typed.size();
    const unsigned char m = ManuscriptAt(*manuscript_, p);
    if (gbk::IsLeadByte(m)) {
      auto full = gbk::FullWidthOf(c);
      typed.AppendDouble(full[0], full[1]);
      ++st.doubleByteTyped;
      bool right = full[0] == m && full[1] == ManuscriptAt(*manuscript_, p + 1);
      Mark(marks, p, right);
      Mark(marks, p + 1, right);
      if (!right) ++st.doubleByteErrors;
    } else {
      Mark(marks, p, c == m);
      if (c != m) ++st.singleByteErrors;
      typed.AppendSingle(c);
      ++st.singleByteTyped;
    }
    return true;
  }
  // The second byte of a double-byte character.
  const std::size_t p = typed.size() - 1;
  const unsigned char m = ManuscriptAt(*manuscript_, p);
  if (!gbk::IsLeadByte(m)) {
    // A double-byte character where the manuscript holds a single-byte one:
    // one byte answers one byte.
    typed.ReplacePendingLead('X');
    Mark(marks, p, false);
    ++st.singleByteTyped;
    ++st.singleByteErrors;
  } else {
    typed.CompletePendingLead(c);
    ++st.doubleByteTyped;
    bool right = typed[p] == m && typed[p + 1] == ManuscriptAt(*manuscript_, p + 1);
    Mark(marks, p, right);
    Mark(marks, p + 1, right);
    if (!right) ++st.doubleByteErrors;
  }
  awaitingFirstByte_ = true;
  return true;
}

void ArticleTypingState::TakeBack(PracticeStats& st, const CharMarks& marks) {
  TypedText& typed = enteredText_;
  const std::size_t L = typed.size();
  if (typed.EndsWithDoubleByte()) {
    if (typed[L - 1] != ManuscriptAt(*manuscript_, L - 1) || typed[L - 2] != ManuscriptAt(*manuscript_, L - 2))
      --st.doubleByteErrors;
    --st.doubleByteTyped;
  } else {
    // An 'X' that stands for a double-byte character typed where a single
    // one belongs was counted wrong even where the manuscript holds an X;
    // its mark says so.
    const bool markedWrong = L - 1 < marks.size() && marks[L - 1] == CharMark::Wrong;
    if (typed[L - 1] != ManuscriptAt(*manuscript_, L - 1) || markedWrong) --st.singleByteErrors;
    --st.singleByteTyped;
  }
  typed.RemoveLastCharacter();
}

void ArticleTypingState::ResetPass() {
  enteredText_.Clear();
  awaitingFirstByte_ = true;
  dropOrphanSecondByte_ = false;
}

void ArticleTypingState::BeginNewPass() {
  const bool secondByteDue = !awaitingFirstByte_;
  ResetPass();
  dropOrphanSecondByte_ = secondByteDue;
}

ArticleStep ArticleTypingState::OnChar(unsigned char c, PracticeStats& st, CharMarks& marks) {
  ArticleStep step;
  if (dropOrphanSecondByte_) {
    dropOrphanSecondByte_ = false;
    if (c >= 0x20) return step;
  }
  if (!awaitingFirstByte_ && c < 0x20) {
    // A control character between the two bytes of a character abandons the
    // first byte; it is not taken as the second byte.
    enteredText_.DropPendingLead();
    awaitingFirstByte_ = true;
    return step;
  }

  if (enteredText_.size() < manuscript_->size() && c >= 0x20) {
    step.typed = true;
    step.cellsTyped = TypeCharacter(c, st, marks);
  }
  // At the end the pass is over, whatever the byte: the new pass or the stop
  // empties the typed text, so nothing is left to take back.
  if (enteredText_.size() >= manuscript_->size()) {
    step.passEnded = true;
    return step;
  }
  if (c == kBackspace && !enteredText_.empty()) {
    TakeBack(st, marks);
    step.takenBack = true;
  }
  return step;
}

}  // namespace kt
