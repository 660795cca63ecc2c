#pragma once
// The drill's typing check: each byte typed answers the current item by its
// code (the Orvel input method) or by its text (another input method), and
// the answers move along the sequence.

#include <optional>
#include <string>
#include <vector>

#include "core/drill/drill_layout.h"
#include "core/drill/drill_sequence.h"
#include "core/setup/practice_settings.h"

namespace kt {

inline constexpr const char* kDrillCodeHelp = "打完编码按空格结束回答，打满四个字母时自动结束，按回车清除已打的编码。";
inline constexpr const char* kDrillTextHelp = "用输入法打出上面的文字，打够字数时自动结束回答。";
inline constexpr const char* kRightCodePrefix = "正确编码：";

struct DrillState {
  std::vector<DrillItem> items;
  int currentItem = 0;
  std::string typedCode;
  std::string typedText;
  int warnMark = 0;
  bool loopPractice = true;
  int imeChoice = kOrvelIme;
  bool answeredAny = false;     // an item has been evaluated since the sequence began
  int lastWrongEntry = -1;      // the entry of the last evaluated item when it was wrong
  std::string shorterCodeNote;  // its shorter code in the tables, if any, for the status bar
};

// What one character byte did in the drill. The engine changes only the
// items and the answer in progress; the practice acts on the rest once the
// step returns.
struct DrillStep {
  // A byte typed as an answer: the run starts here unless it is going already.
  bool typed = false;
  // The counts may have changed: show them, and stop at the count limit.
  bool countsChanged = false;
  // Chinese typed where a code is asked: the note about the input method.
  bool imeWarning = false;
  // Past the last item: back to the first when looping (a new pass), else
  // the end of the material, which stops the run.
  bool newPass = false;
  bool endOfMaterial = false;
  // The item answered at this byte, for the record.
  struct Answer {
    int item = 0;
    std::string typed;
    bool right = false;
  };
  std::optional<Answer> answer;
  DrillPageMove page = DrillPageMove::None;
  // The items whose lines changed, firstChanged to lastChanged; none when
  // firstChanged is negative.
  int firstChanged = -1;
  int lastChanged = -1;
};

class DrillTypingState {
 public:
  DrillTypingState(const CodeEntryArray& entries, int imeChoice) : entries_(&entries) { state_.imeChoice = imeChoice; }

  const DrillState& state() const { return state_; }
  // The page layout writes each item's place.
  std::vector<DrillItem>& itemsForLayout() { return state_.items; }
  bool loopPractice() const { return state_.loopPractice; }
  void ToggleLoopPractice() { state_.loopPractice = !state_.loopPractice; }

  // Asks these items (indices into the entries) from the first; the pass
  // ends after the last of them. Without items, the items come one at a time
  // (AskNext) and a pass ends after kDrillItemCount of them.
  void UseSequence(std::vector<DrillItem> items);
  // The entries the items index; they must outlive their use here.
  void UseEntries(const CodeEntryArray& entries) {
    entries_ = &entries;
    countedTo_ = -1;
  }
  // In an order chosen answer by answer: the items after the answered ones
  // give way to this one, which becomes the current item.
  void AskNext(std::uint32_t entry);
  // The stop, and the restart: back to the first item (the restart also
  // forgets the answer in progress and the last wrong answer).
  void BackToFirstItem() {
    state_.currentItem = 0;
    ForgetCounts();
  }
  void Restart();

  // Checks one character byte. accepting: the run takes input (a stopped one
  // does not, though Chinese typed where a code is asked is still noted).
  // visible: the part of the page the window shows, for the paging.
  DrillStep OnChar(unsigned char c, bool accepting, const DrillVisibleRange& visible);

  // Characters of the answered items' texts, all or only the right ones.
  // The panels show them after every byte: the sums follow the current item
  // as it moves, so that a byte costs the same at the last item as at the
  // first.
  float CountItemChars(bool onlyCorrect) const;
  // What the current item's answer line shows while it is being answered.
  std::string PendingAnswer(bool accepting) const;
  // The status bar's line (UTF-8): how an answer ends until the first one,
  // then the right code and text after a wrong answer until the next item is
  // answered; empty otherwise.
  std::string StatusNotice() const;
  const CodeEntry& Current() const { return (*entries_)[state_.items[state_.currentItem].entryIndex]; }

 private:
  void HandleCodeChar(unsigned char c, const DrillVisibleRange& visible, DrillStep& step);
  void HandleTextChar(unsigned char c, const DrillVisibleRange& visible, DrillStep& step);
  bool EndOfSequence(DrillStep& step);
  // Item k was answered with typed.
  void Evaluated(int k, const std::string& typed, bool right, DrillStep& step);
  void Advance(const DrillVisibleRange& visible, DrillStep& step);
  void MoveBack(const DrillVisibleRange& visible, DrillStep& step);

  // The sums of CountItemChars start again from the first item.
  void ForgetCounts() const;
  // Adds (sign 1) or takes back (sign -1) item k's characters.
  void CountItem(int k, int sign) const;

  const CodeEntryArray* entries_;
  DrillState state_;
  int sequenceLength_ = kDrillItemCount;
  // The sums over the items before countedTo_; they are recounted when it is
  // not the current item (state changed from outside the engine's steps).
  mutable int countedTo_ = 0;
  mutable long long countedChars_ = 0;
  mutable long long countedRightChars_ = 0;

  friend struct PracticeTestAccess;
};

}  // namespace kt
