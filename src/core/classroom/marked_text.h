#pragma once
// A learner's typed text against the test's manuscript, as the teacher's
// window shows it: runs of characters that were right, wrong, or typed past
// the manuscript's end, each character checked at its position the way the
// article check compares it (a GBK double-byte character or a single byte is
// one character, and the typed text stands byte for byte beside the
// manuscript).

#include <cstddef>
#include <string_view>
#include <vector>

namespace kt {

enum class TypedMark {
  Right,
  Wrong,
  Beyond,     // past the manuscript's end: nothing to compare it with
  Unchecked,  // free mode compares nothing
};

// The bytes typed[begin, begin + length), chars characters of one mark.
struct MarkedRun {
  TypedMark mark = TypedMark::Right;
  std::size_t begin = 0;
  std::size_t length = 0;
  std::size_t chars = 0;

  friend bool operator==(const MarkedRun&, const MarkedRun&) = default;
};

// The runs that cover typed, in order, none empty; empty text gives none.
// A character is right when the manuscript holds the same bytes at its
// position as a character of the same width; one that meets the manuscript
// in the middle of a character is wrong. In free mode (entryMode 2) the
// whole text is one unchecked run.
std::vector<MarkedRun> MarkTypedText(std::string_view typed, std::string_view manuscript, int entryMode);

// The characters of the runs of that mark.
std::size_t CharsMarked(const std::vector<MarkedRun>& runs, TypedMark mark);

}  // namespace kt
