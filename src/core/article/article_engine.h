#pragma once
// The article typing check: every byte the user types is checked against the
// manuscript at its position, marked right or wrong and counted.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/article/typed_text.h"
#include "core/material/char_mark.h"
#include "core/material/manuscript.h"
#include "core/practice/practice_stats.h"

namespace kt {

// What one character byte did. The engine changes only the typed text, the
// counts and the marks; the practice acts on the rest once the step returns.
struct ArticleStep {
  // The byte was typed (a character, or the first byte of one): the run
  // starts here unless it is going already, and the counts are shown anew.
  bool typed = false;
  // A whole character was added: its cells are to be painted.
  bool cellsTyped = false;
  // The last character was taken back: the counts and cells changed.
  bool takenBack = false;
  // The typed text reached the manuscript's end: a new pass when looping,
  // else the stop. The typed text is left as it is until then.
  bool passEnded = false;
};

// The typed text against the manuscript, and the pass.
class ArticleTypingState {
 public:
  ArticleTypingState() = default;
  ArticleTypingState(SharedText manuscript, bool loopPractice, int entryMode)
      : entryMode_(entryMode), manuscript_(std::move(manuscript)), loopPractice_(loopPractice) {}
  ArticleTypingState(std::string manuscript, bool loopPractice, int entryMode)
      : ArticleTypingState(ShareText(std::move(manuscript)), loopPractice, entryMode) {}

  int entryMode() const { return entryMode_; }
  const std::string& manuscript() const { return *manuscript_; }
  const TypedText& enteredText() const { return enteredText_; }
  bool loopPractice() const { return loopPractice_; }

  void SetEntryMode(int mode) { entryMode_ = mode; }
  // The text is the document's, read where it stands.
  void SetManuscript(SharedText manuscript) { manuscript_ = std::move(manuscript); }
  void SetManuscript(std::string manuscript) { manuscript_ = ShareText(std::move(manuscript)); }
  void SetLoopPractice(bool loop) { loopPractice_ = loop; }
  // Empties the typed text for a restart or a stop.
  void ResetPass();
  // After a step that ended the pass, with looping on: the typed text starts
  // again. The second byte of a character whose first byte ended the pass
  // is still to come; it belongs to nothing and is dropped.
  void BeginNewPass();

  // Checks one character byte while the run takes input. marks has one slot
  // per manuscript byte plus one; slots outside it are never written.
  ArticleStep OnChar(unsigned char c, PracticeStats& stats, CharMarks& marks);

 private:
  // Returns whether a whole character was added.
  bool TypeCharacter(unsigned char c, PracticeStats& st, CharMarks& marks);
  void TakeBack(PracticeStats& st, const CharMarks& marks);

  int entryMode_ = 0;
  SharedText manuscript_ = ShareText({});  // never null
  TypedText enteredText_;
  bool awaitingFirstByte_ = true;
  bool loopPractice_ = true;
  // Set when a pass ended on the first byte of a double-byte character: its
  // second byte, still to come, belongs to nothing and is dropped.
  bool dropOrphanSecondByte_ = false;

  friend struct PracticeTestAccess;
};

}  // namespace kt
