#pragma once
// After a wrong answer in the drill: whether the asked text has a shorter
// code in the loaded tables than the one asked (a character asked by its
// full code that also has a level-1 or level-2 short code).

#include <string>
#include <vector>

#include "core/material/code_tables.h"

namespace kt {

// The entry of the same text with the shortest code shorter than asked's
// (the first listed among equals), or nullptr.
const CodeEntry* ShorterCode(const CodeEntryArray& entries, const CodeEntry& asked);

// The note that follows the right code in the status bar (UTF-8):
// "（一级简码：a）", "（二级简码：ab）", or "（简码：abc）" for other lengths;
// empty when there is no shorter code.
std::string ShorterCodeNote(const CodeEntryArray& entries, const CodeEntry& asked);

// The shortest code of each text (GBK) in the tables, the first listed among
// equals; empty for a text the tables lack. One walk over the tables.
std::vector<std::string> ShortestCodes(const CodeEntryArray& entries, const std::vector<std::string>& texts);

}  // namespace kt
