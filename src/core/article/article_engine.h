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

// The steps the check asks of the practice run.
class ArticleEngineHost {
 public:
  virtual ~ArticleEngineHost() = default;
  // Characters are checked only while this holds (not after a stop).
  virtual bool AcceptsInput() const = 0;
  // The first counted character: starts the run unless it is going already.
  virtual void StartPractice() = 0;
  // Shows the new counts; may stop the run when the count limit is reached.
  virtual void RefreshCounts() = 0;
  // A new pass began: scroll to the top and repaint the whole view.
  virtual void BeginNewPass() = 0;
  // The end of the manuscript with looping off: stop without a question.
  // The stop runs before this returns and empties the typed text.
  virtual void StopByLimit() = 0;
};

// What the check and the run ask of the view's drawing.
class ArticlePainter {
 public:
  virtual ~ArticlePainter() = default;
  // Repaints after a character was checked.
  virtual void IncrementalRepaint() = 0;
  // Repaints after a backspace.
  virtual void BackspaceRepaint() = 0;
  // Scroll to the top and repaint everything: a new pass or a restart.
  virtual void RepaintFromTop() = 0;
  // The typed text was emptied by a stop; the free-mode input box is
  // disabled until the restart.
  virtual void TypedTextCleared() = 0;
  // The restart: a disabled, visible input box is enabled and emptied.
  virtual void Restarted() = 0;
};

// The typed text against the manuscript, the check position and the pass.
class ArticleTypingState {
 public:
  ArticleTypingState() = default;
  ArticleTypingState(SharedText manuscript, bool loopPractice, int entryMode)
      : entryMode_(entryMode), manuscript_(std::move(manuscript)), loopPractice_(loopPractice) {}
  ArticleTypingState(std::string manuscript, bool loopPractice, int entryMode)
      : ArticleTypingState(ShareText(std::move(manuscript)), loopPractice, entryMode) {}

  int entryMode() const { return entryMode_; }
  const std::string& manuscript() const { return *manuscript_; }
  const SharedText& sharedManuscript() const { return manuscript_; }
  const TypedText& enteredText() const { return enteredText_; }
  bool awaitingFirstByte() const { return awaitingFirstByte_; }
  int checkPos() const { return checkPos_; }
  bool loopPractice() const { return loopPractice_; }

  void SetEntryMode(int mode) { entryMode_ = mode; }
  // The text is the document's, read where it stands.
  void SetManuscript(SharedText manuscript) { manuscript_ = std::move(manuscript); }
  void SetManuscript(std::string manuscript) { manuscript_ = ShareText(std::move(manuscript)); }
  void SetLoopPractice(bool loop) { loopPractice_ = loop; }
  // Empties the typed text for a new pass or a restart.
  void ResetPass();

  // Handles one character byte. marks has one slot per manuscript byte
  // plus one; slots outside it are never written.
  void OnChar(unsigned char c, PracticeStats& stats, CharMarks& marks, ArticleEngineHost& host,
              ArticlePainter& painter);

 private:
  void TypeCharacter(unsigned char c, PracticeStats& st, CharMarks& marks, ArticleEngineHost& host,
                     ArticlePainter& painter);
  void TakeBack(PracticeStats& st, const CharMarks& marks, ArticleEngineHost& host, ArticlePainter& painter);

  int entryMode_ = 0;
  SharedText manuscript_ = ShareText({});  // never null
  TypedText enteredText_;
  bool awaitingFirstByte_ = true;
  int checkPos_ = 0;
  bool loopPractice_ = true;
  // Set when a pass ended on the first byte of a double-byte character: its
  // second byte, still to come, belongs to nothing and is dropped.
  bool dropOrphanSecondByte_ = false;

  friend struct PracticeTestAccess;
};

}  // namespace kt
