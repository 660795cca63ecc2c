#include "core/article/article_engine.h"

#include "core/setup/practice_settings.h"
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

void ArticleTypingState::TypeCharacter(unsigned char c, PracticeStats& st, CharMarks& marks, ArticleEngineHost& host,
                                       ArticlePainter& painter) {
  TypedText& typed = enteredText_;
  if (awaitingFirstByte_ && gbk::IsLeadByte(c)) {
    typed.AppendPendingLead(c);
    awaitingFirstByte_ = false;
  } else if (awaitingFirstByte_) {
    const std::size_t p = typed.size();
    checkPos_ = static_cast<int>(p);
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
    if (entryMode_ != kFreeMode) painter.IncrementalRepaint();
  } else {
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
      checkPos_ = static_cast<int>(p);
      bool right = typed[p] == m && typed[p + 1] == ManuscriptAt(*manuscript_, p + 1);
      Mark(marks, p, right);
      Mark(marks, p + 1, right);
      if (!right) ++st.doubleByteErrors;
    }
    if (entryMode_ != kFreeMode) painter.IncrementalRepaint();
    awaitingFirstByte_ = true;
  }
  host.RefreshCounts();
}

void ArticleTypingState::TakeBack(PracticeStats& st, const CharMarks& marks, ArticleEngineHost& host,
                                  ArticlePainter& painter) {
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
  if (entryMode_ != kFreeMode) painter.BackspaceRepaint();
  host.RefreshCounts();
}

void ArticleTypingState::ResetPass() {
  enteredText_.Clear();
  checkPos_ = 0;
  awaitingFirstByte_ = true;
  dropOrphanSecondByte_ = false;
}

void ArticleTypingState::OnChar(unsigned char c, PracticeStats& st, CharMarks& marks, ArticleEngineHost& host,
                                ArticlePainter& painter) {
  if (!host.AcceptsInput()) return;

  if (dropOrphanSecondByte_) {
    dropOrphanSecondByte_ = false;
    if (c >= 0x20) return;
  }
  if (!awaitingFirstByte_ && c < 0x20) {
    // A control character between the two bytes of a character abandons the
    // first byte; it is not taken as the second byte.
    enteredText_.DropPendingLead();
    awaitingFirstByte_ = true;
    return;
  }

  if (enteredText_.size() < manuscript_->size() && c >= 0x20) {
    host.StartPractice();
    TypeCharacter(c, st, marks, host, painter);
  }

  if (enteredText_.size() >= manuscript_->size()) {
    if (loopPractice_) {
      const bool secondByteDue = !awaitingFirstByte_;
      ResetPass();
      dropOrphanSecondByte_ = secondByteDue;
      host.BeginNewPass();
    } else {
      host.StopByLimit();
    }
  }

  if (c == kBackspace && !enteredText_.empty()) TakeBack(st, marks, host, painter);
}

}  // namespace kt
