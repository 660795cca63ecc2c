#pragma once
// The coding coach of a run: the best keying of the manuscript over the code
// tables, the hint at the caret, the keys spent on each typed character, and
// after each stop the figures that compare them with the fewest the tables
// allow, computed once and handed to the record and the status bar.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/coach/best_keying.h"
#include "core/material/manuscript.h"
#include "core/record/overspend.h"
#include "core/setup/work_folder.h"

namespace kt {

// The best keying of one manuscript: the tables, the text it reads and the
// keying itself, kept together so that the text outlives the keying.
struct CoachKeying {
  KeyingTable table;
  SharedText text;
  BestKeying best;
  // The tables are kt's samples with made-up codes: the coach names them
  // instead of giving their codes and figures.
  bool samples = false;
  CoachKeying(const CodeEntryArray& entries, SharedText manuscript, bool sampleTables = false)
      : table(entries), text(std::move(manuscript)), best(table, *text), samples(sampleTables) {}
};

// Reads the code tables of the working folder and keys the manuscript with
// them: the slow part, which the window runs away from its thread. folder
// and manuscript are taken as they are given, so that nothing here reads a
// state that may change meanwhile.
std::shared_ptr<const CoachKeying> MakeCoachKeying(const WorkFolder& folder, SharedText manuscript);

// The entries where a run spent the most keys above the fewest, listed after it.
inline constexpr std::size_t kCostliestShown = 20;

// What the coach says of a finished run.
struct RunCoaching {
  // The fewest keys per character for the text typed; none without tables
  // or typed characters, or with the sample tables.
  std::optional<double> bestKeysPerChar;
  // Where the most keys above the fewest went, at most kCostliestShown.
  std::vector<Overspend> overspends;
  // "本次每字按键 4.00，按码表最少每字 2.00 键" (UTF-8); empty without tables or
  // typed characters; "本次每字按键 4.00（示例码表，不比较最少键数）" with the
  // sample tables.
  std::string afterRunLine;
  // The overspends one line each: "山水 ijkl：12 键，最少 4 键" (UTF-8).
  std::vector<std::string> overspendLines;
};

class RunCoach {
 public:
  // The keying of the manuscript now typed; none while it is being computed.
  void SetKeying(std::shared_ptr<const CoachKeying> keying) { keying_ = std::move(keying); }
  bool ready() const { return keying_ != nullptr; }

  // The status line for a caret at typed byte pos (UTF-8).
  std::string HintAt(std::size_t pos) const;

  // A key-down the view counted: it belongs to the next typed character.
  void KeyCounted() { ++keysSinceLastCharacter_; }
  // The count took a key back (one an input method reported twice): it
  // leaves the keys waiting for the next character, or else the last
  // character's.
  void KeyTakenBack();
  // The typed text went from before to after bytes: the keys pressed since
  // the last character belong to the character(s) now typed; the keys of
  // characters taken back go to what replaces them.
  void TypedTextChanged(std::size_t before, std::size_t after);
  // A pass over the manuscript was completed; the next begins.
  void PassCompleted();

  // The stop, after its report: the figures of the run, whose text is the
  // first typedBytes of the manuscript (or all of it once a pass was
  // completed), keystrokes keys for typedChars characters. Kept until the
  // restart.
  const RunCoaching& RunStopped(int keystrokes, double typedChars, std::size_t typedBytes);
  const RunCoaching& lastRun() const { return lastRun_; }
  // The typed text was emptied by the stop: the keys start again.
  void TypedTextCleared();
  // The restart: no pass completed, no keys of this pass, no figures of a
  // last run.
  void Restart();
  // The run's keystroke count started again from 0: so do the keys here,
  // both those given to characters and those waiting for the next one.
  void KeysReset();
  // The keys this pass counted: those given to typed characters and those
  // waiting for the next one. Equals the run's keystroke count until a pass
  // is completed (a looping run's figures are its last pass's).
  int KeysCounted() const;

 private:
  std::shared_ptr<const CoachKeying> keying_;
  std::vector<std::uint16_t> keysAtByte_;  // key-downs per typed character of this pass
  int keysSinceLastCharacter_ = 0;
  bool passCompleted_ = false;
  RunCoaching lastRun_;
};

}  // namespace kt
