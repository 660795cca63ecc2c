/*
 * Cuts typed text into runs of equally marked characters by walking it beside the manuscript. Both
 * positions only move forward, so the work grows with the two lengths and not their product.
 */
#include "core/classroom/marked_text.h"

#include "core/setup/practice_settings.h"
#include "core/text/gbk.h"

namespace kt {

std::vector<MarkedRun> MarkTypedText(std::string_view typed, std::string_view manuscript, int entryMode) {
  std::vector<MarkedRun> runs;
  const auto add = [&runs](TypedMark mark, std::size_t begin, std::size_t length) {
    // Characters arrive in order without gaps, so extending the last run keeps it contiguous.
    if (!runs.empty() && runs.back().mark == mark) {
      runs.back().length += length;
      ++runs.back().chars;
    } else {
      runs.push_back({mark, begin, length, 1});
    }
  };
  // Both texts are walked once, side by side: m is the start of the
  // manuscript's character at or after the typed character's position.
  std::size_t m = 0;
  for (std::size_t p = 0; p < typed.size();) {
    const std::size_t width = gbk::CharWidthAt(typed, p);
    TypedMark mark = TypedMark::Unchecked;
    if (entryMode != kFreeMode) {
      while (m < p && m < manuscript.size()) m += gbk::CharWidthAt(manuscript, m);
      if (p >= manuscript.size()) {
        mark = TypedMark::Beyond;
      } else {
        // If two single bytes are typed against one double-byte character, the first fails on
        // width; for the second, m has moved on to 2 while p is 1, so it is wrong too.
        const bool right =
            m == p && gbk::CharWidthAt(manuscript, m) == width && manuscript.substr(m, width) == typed.substr(p, width);
        mark = right ? TypedMark::Right : TypedMark::Wrong;
      }
    }
    add(mark, p, width);
    p += width;
  }
  return runs;
}

std::size_t CharsMarked(const std::vector<MarkedRun>& runs, TypedMark mark) {
  std::size_t chars = 0;
  for (const MarkedRun& run : runs)
    if (run.mark == mark) chars += run.chars;
  return chars;
}

}  // namespace kt
