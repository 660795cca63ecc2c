#include "core/material/manuscript.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace kt {
namespace {

constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;

// 0x80 in each byte of word that is c, 0 in the others: a whole manuscript
// is looked through eight bytes at a time.
constexpr std::uint64_t BytesThatAre(std::uint64_t word, unsigned char c) {
  const std::uint64_t t = word ^ (0x0101010101010101ull * c);
  return ~(((t & kLowBits) + kLowBits) | t | kLowBits);
}

std::uint64_t LineEnds(std::uint64_t word) { return BytesThatAre(word, '\r') | BytesThatAre(word, '\n'); }
std::uint64_t Widened(std::uint64_t word) { return BytesThatAre(word, ' ') | BytesThatAre(word, ','); }
// How many bytes such a mark has: the ones shifted down, added up in the
// top byte (without the processor's popcount, which is not everywhere).
std::size_t CountMarked(std::uint64_t marks) {
  return static_cast<std::size_t>(((marks >> 7) * 0x0101010101010101ull) >> 56);
}

// What each byte becomes: its width, and its first and last byte (the
// same byte for one of width 1).
struct Form {
  std::array<unsigned char, 256> width{}, first{}, last{};
};
constexpr Form kForms = [] {
  Form f;
  for (int b = 0; b < 256; ++b) {
    f.width[b] = 1;
    f.first[b] = f.last[b] = static_cast<unsigned char>(b);
  }
  f.width[' '] = f.width[','] = 2;
  f.first[' '] = f.last[' '] = 0xA1;
  f.first[','] = 0xA3;
  f.last[','] = 0xAC;
  return f;
}();

}  // namespace

void NormaliseManuscriptInPlace(std::string& text) {
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  // Forward: the line ends go; the spaces and commas are counted. Eight
  // bytes without a line end move on as one.
  char* p = text.data();
  const std::size_t size = text.size();
  std::size_t kept = 0, widened = 0, i = 0;
  for (; size - i >= 8; i += 8) {
    unsigned char word[8];
    std::memcpy(word, p + i, 8);
    std::uint64_t bits;
    std::memcpy(&bits, word, 8);
    widened += CountMarked(Widened(bits));
    if (!LineEnds(bits)) {
      std::memcpy(p + kept, word, 8);
      kept += 8;
      continue;
    }
    for (const unsigned char ch : word)
      if (ch != '\r' && ch != '\n') p[kept++] = static_cast<char>(ch);
  }
  for (; i < size; ++i) {
    const char ch = p[i];
    if (ch == '\r' || ch == '\n') continue;
    widened += ch == ' ' || ch == ',';
    p[kept++] = ch;
  }
  text.resize(kept + widened);
  // Backward: each space and comma becomes its two bytes, written behind
  // the bytes still to be read; eight bytes without one move as one, and
  // once no widened byte is left, the rest stands where it is.
  p = text.data();
  std::size_t from = kept, to = kept + widened;
  const auto step = [p, &from, &to] {
    const auto ch = static_cast<unsigned char>(p[--from]);
    to -= kForms.width[ch];
    p[to] = static_cast<char>(kForms.first[ch]);
    p[to + kForms.width[ch] - 1] = static_cast<char>(kForms.last[ch]);
  };
  while (to > from && from >= 8) {
    std::uint64_t bits;
    std::memcpy(&bits, p + from - 8, 8);
    if (Widened(bits)) {
      for (int k = 0; k < 8; ++k) step();
      continue;
    }
    std::memcpy(p + to - 8, &bits, 8);
    from -= 8;
    to -= 8;
  }
  while (to > from) step();
}

}  // namespace kt
