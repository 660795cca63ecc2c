/*
 * Turns the bytes of a code table into entries in one forward walk. Each round finds a code,
 * gathers the text up to the line end and appends the pair to what the array already holds, so
 * several tables can be read into one array.
 */
#include "core/material/code_tables.h"

namespace kt {
namespace {

bool IsCodeByte(unsigned char b) { return b >= 0x21 && b <= 0x7F; }
bool IsLineEnd(unsigned char b) { return b == '\r' || b == '\n'; }

}  // namespace

void ParseCodeTable(std::string_view data, CodeTableKind kind, CodeEntryArray& entries) {
  if (auto nul = data.find('\0'); nul != std::string_view::npos) data = data.substr(0, nul);
  const size_t end = data.size();
  auto at = [&](size_t i) { return static_cast<unsigned char>(data[i]); };

  size_t i = 0;
  bool first = true;
  while (true) {
    // The first byte of the data may start a full-code entry with no code.
    bool emptyCode = first && kind == CodeTableKind::FreeLength && end > 0 && at(0) >= 0x80;
    first = false;
    if (!emptyCode) {
      while (i < end && !IsCodeByte(at(i))) ++i;
      if (i >= end) return;
    }
    CodeEntry entry;
    size_t textStart;
    switch (kind) {
      case CodeTableKind::SingleLetter:
      case CodeTableKind::DoubleLetter: {
        size_t codeLength = kind == CodeTableKind::SingleLetter ? 1 : 2;
        entry.code = std::string(data.substr(i, codeLength));
        // The text column lies four bytes after the code's first byte, whatever stands between;
        // the cap at end keeps a last entry that is cut short within the data.
        textStart = std::min(i + 4, end);
        break;
      }
      case CodeTableKind::FreeLength: {
        size_t j = i;
        while (j < end && IsCodeByte(at(j))) ++j;
        entry.code = std::string(data.substr(i, j - i));
        // A blank between code and text splits the line there.
        while (j < end && (at(j) == ' ' || at(j) == '\t')) ++j;
        textStart = j;
        break;
      }
    }
    size_t k = textStart;
    for (; k < end && !IsLineEnd(at(k)); ++k)
      if (at(k) >= 0x80) entry.text += data[k];
    entries.push_back(std::move(entry));
    // The line end left here is no code byte, so the next round skips it; k is past i each time,
    // so the walk ends.
    i = k;
  }
}

}  // namespace kt
