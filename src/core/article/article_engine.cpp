#include "article/article_engine.h"

#include "setup/practice_settings.h"
#include "text/gbk.h"

namespace kt {
namespace {

constexpr unsigned char kBackspace = 8;

// The manuscript byte at i; past the end it reads as 0, which never matches.
unsigned char ManuscriptAt(const std::string& manuscript, std::size_t i) {
  return i < manuscript.size() ? static_cast<unsigned char>(manuscript[i]) : 0;
}

void Mark(std::vector<std::uint32_t>& colours, std::size_t i, std::uint32_t colour) {
  if (i < colours.size()) colours[i] = colour;
}

void TypeCharacter(ArticleTypingState& s, PracticeStats& st, std::vector<std::uint32_t>& colours, unsigned char c,
                   ArticleEngineHost& host) {
  TypedText& typed = s.enteredText;
  if (s.awaitingFirstByte && gbk::IsLeadByte(c)) {
    typed.AppendPendingLead(c);
    s.awaitingFirstByte = false;
  } else if (s.awaitingFirstByte) {
    const std::size_t p = typed.size();
    s.checkPos = static_cast<int>(p);
    const unsigned char m = ManuscriptAt(s.manuscript, p);
    if (gbk::IsLeadByte(m)) {
      auto full = gbk::FullWidthOf(c);
      typed.AppendDouble(full[0], full[1]);
      ++st.doubleByteTyped;
      bool right = full[0] == m && full[1] == ManuscriptAt(s.manuscript, p + 1);
      Mark(colours, p, right ? kRightColour : kWrongColour);
      Mark(colours, p + 1, right ? kRightColour : kWrongColour);
      if (!right) ++st.doubleByteErrors;
    } else {
      Mark(colours, p, c == m ? kRightColour : kWrongColour);
      if (c != m) ++st.singleByteErrors;
      typed.AppendSingle(c);
      ++st.singleByteTyped;
    }
    if (s.entryMode != kFreeMode) host.IncrementalRepaint();
  } else {
    const std::size_t p = typed.size() - 1;
    const unsigned char m = ManuscriptAt(s.manuscript, p);
    if (!gbk::IsLeadByte(m)) {
      // A double-byte character where the manuscript holds a single-byte one:
      // one byte answers one byte.
      typed.ReplacePendingLead('X');
      Mark(colours, p, kWrongColour);
      ++st.singleByteTyped;
      ++st.singleByteErrors;
    } else {
      typed.CompletePendingLead(c);
      ++st.doubleByteTyped;
      s.checkPos = static_cast<int>(p);
      bool right = typed[p] == m && typed[p + 1] == ManuscriptAt(s.manuscript, p + 1);
      Mark(colours, p, right ? kRightColour : kWrongColour);
      Mark(colours, p + 1, right ? kRightColour : kWrongColour);
      if (!right) ++st.doubleByteErrors;
    }
    if (s.entryMode != kFreeMode) host.IncrementalRepaint();
    s.awaitingFirstByte = true;
  }
  host.RefreshCounts();
}

void TakeBack(ArticleTypingState& s, PracticeStats& st, const std::vector<std::uint32_t>& colours,
              ArticleEngineHost& host) {
  TypedText& typed = s.enteredText;
  const std::size_t L = typed.size();
  if (typed.EndsWithDoubleByte()) {
    if (typed[L - 1] != ManuscriptAt(s.manuscript, L - 1) || typed[L - 2] != ManuscriptAt(s.manuscript, L - 2))
      --st.doubleByteErrors;
    --st.doubleByteTyped;
  } else {
    // An 'X' that stands for a double-byte character typed where a single
    // one belongs was counted wrong even where the manuscript holds an X;
    // its mark says so.
    const bool markedWrong = L - 1 < colours.size() && colours[L - 1] == kWrongColour;
    if (typed[L - 1] != ManuscriptAt(s.manuscript, L - 1) || markedWrong) --st.singleByteErrors;
    --st.singleByteTyped;
  }
  typed.RemoveLastCharacter();
  if (s.entryMode != kFreeMode) host.BackspaceRepaint();
  host.RefreshCounts();
}

}  // namespace

void ArticleTypingState::ResetPass() {
  enteredText.Clear();
  checkPos = 0;
  awaitingFirstByte = true;
  dropOrphanSecondByte = false;
}

void ArticleOnChar(ArticleTypingState& s, PracticeStats& st, std::vector<std::uint32_t>& colours, unsigned char c,
                   ArticleEngineHost& host) {
  if (!st.acceptingInput) return;

  if (s.dropOrphanSecondByte) {
    s.dropOrphanSecondByte = false;
    if (c >= 0x20) return;
  }
  if (!s.awaitingFirstByte && c < 0x20) {
    // A control character between the two bytes of a character abandons the
    // first byte; it is not taken as the second byte.
    s.enteredText.DropPendingLead();
    s.awaitingFirstByte = true;
    return;
  }

  if (s.enteredText.size() < s.manuscript.size() && c >= 0x20) {
    if (!st.running) host.StartPractice();
    TypeCharacter(s, st, colours, c, host);
  }

  if (s.enteredText.size() >= s.manuscript.size()) {
    if (s.loopPractice) {
      const bool secondByteDue = !s.awaitingFirstByte;
      s.ResetPass();
      s.dropOrphanSecondByte = secondByteDue;
      host.BeginNewPass();
    } else {
      host.StopByLimit();
    }
  }

  if (c == kBackspace && !s.enteredText.empty()) TakeBack(s, st, colours, host);
}

}  // namespace kt
