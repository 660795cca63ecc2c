#include "core/material/manuscript.h"

namespace kt {

void NormaliseManuscriptInPlace(std::string& text) {
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  // Forward: the line ends go; the spaces and commas are counted.
  std::size_t kept = 0, widened = 0;
  for (const char ch : text) {
    if (ch == '\r' || ch == '\n') continue;
    widened += ch == ' ' || ch == ',';
    text[kept++] = ch;
  }
  text.resize(kept + widened);
  // Backward: each space and comma becomes its two bytes, written behind
  // the bytes still to be read; once no widened byte is left, the rest
  // stands where it is.
  for (std::size_t from = kept, to = kept + widened; to > from;) {
    const char ch = text[--from];
    if (ch == ' ') {
      text[--to] = '\xA1';
      text[--to] = '\xA1';
    } else if (ch == ',') {
      text[--to] = '\xAC';
      text[--to] = '\xA3';
    } else {
      text[--to] = ch;
    }
  }
}

}  // namespace kt
