/*
 * Converts text between GBK and UTF-8 and checks the validity of both. iconv is asked once for
 * each double-byte cell; the answers fill DoubleByteTable, from which the reverse table and the
 * bit set of mapped cells are derived, each built on first use and then kept. U+FFFD marks a cell
 * with no Unicode form, and the derived tables test for it. Walks over GBK step by the lead-byte
 * rule, walks over UTF-8 by the length DecodeUtf8 gives.
 */
#include "core/text/gbk.h"

#include <cstring>
#include <vector>

#include "core/text/iconv_converter.h"

namespace kt::gbk {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Double-byte cells decoded once, on first use: lead 0x80..0xFF, any trail.
class DoubleByteTable {
 public:
  // Starting from U+FFFD lets the loop simply skip a pair that does not convert. The cell 0xB0
  // 0xA1 stands at (0xB0 - 0x80) * 256 + 0xA1 = 12449.
  DoubleByteTable() : table_(128 * 256, kReplacement) {
    IconvConverter toUtf32("UTF-32LE", "GBK");
    std::string out;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
      for (int trail = 0; trail <= 0xFF; ++trail) {
        const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        // One character of four bytes, or the pair has no Unicode form.
        if (!toUtf32.ConvertExactly({in, 2}, out) || out.size() != 4) continue;
        // Read as unsigned, a byte of 0x80 or more is not sign-extended into the higher bits.
        auto* u = reinterpret_cast<const unsigned char*>(out.data());
        table_[(lead - 0x80) * 256 + trail] = static_cast<char32_t>(u[0] | (u[1] << 8) | (u[2] << 16) | (u[3] << 24));
      }
    }
  }
  // A lead below 0x80 would index outside the table, so CellToUnicode checks it before calling.
  char32_t Get(unsigned char lead, unsigned char trail) const { return table_[(lead - 0x80) * 256 + trail]; }

 private:
  std::vector<char32_t> table_;
};

const DoubleByteTable& Table() {
  static const DoubleByteTable table;
  return table;
}

// The reverse of the double-byte table for the Basic Multilingual Plane; the
// first cell wins where two cells decode to one character.
class UnicodeToCellTable {
 public:
  UnicodeToCellTable() : cells_(0x10000, 0) {
    // Pairs outside these ranges are never handed out for encoding, even if the decoding table
    // maps them. With leads from 0x81 no cell is 0, which leaves 0 free to mean that there is
    // none.
    for (int lead = 0x81; lead <= 0xFE; ++lead)
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        const char32_t u = Table().Get(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
        if (u >= 0x80 && u < 0x10000 && u != kReplacement && cells_[u] == 0)
          cells_[u] = static_cast<std::uint16_t>(lead << 8 | trail);
      }
  }
  std::uint16_t Get(char32_t u) const { return u < 0x10000 ? cells_[u] : 0; }

 private:
  std::vector<std::uint16_t> cells_;
};

// U+4E2D takes the three-byte branch and gives 0xE4 0xB8 0xAD.
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// Which double-byte cells have a Unicode form, one bit a cell: 4 KiB that a
// check of a whole file reads instead of the 128 KiB of the decoding table.
class MappedCells {
 public:
  MappedCells() {
    for (int lead = 0x80; lead <= 0xFF; ++lead)
      for (int trail = 0; trail <= 0xFF; ++trail)
        if (Table().Get(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)) != kReplacement)
          bits_[Index(lead, trail) / 64] |= std::uint64_t{1} << (Index(lead, trail) % 64);
  }
  bool Has(unsigned char lead, unsigned char trail) const {
    return (bits_[Index(lead, trail) / 64] >> (Index(lead, trail) % 64)) & 1;
  }

 private:
  // Index 12449, the cell 0xB0 0xA1, is bit 33 of word 194.
  static constexpr std::size_t Index(int lead, int trail) {
    return static_cast<std::size_t>((lead - 0x80) * 256 + trail);
  }
  std::array<std::uint64_t, 128 * 256 / 64> bits_{};
};

// The index of the first byte at or after i that is not ASCII, eight bytes
// at a time where it can.
std::size_t SkipAscii(const unsigned char* bytes, std::size_t i, std::size_t size) {
  while (size - i >= 8) {
    std::uint64_t word;
    // Copied, not read through a cast pointer, because bytes + i need not be aligned for a 64-bit
    // read.
    std::memcpy(&word, bytes + i, 8);
    // A high bit in any of the eight bytes ends the fast loop; the byte loop below then finds
    // which one it is.
    if (word & 0x8080808080808080ull) break;
    i += 8;
  }
  while (i < size && bytes[i] < 0x80) ++i;
  return i;
}

}  // namespace

bool EndsWithDoubleByte(std::string_view text) {
  std::size_t last = 0;
  // The last byte alone cannot tell: 0x81 0x40 ends in a byte below 0x80 yet is one double-byte
  // character.
  for (std::size_t i = 0; i < text.size(); i += CharWidthAt(text, i)) last = i;
  return !text.empty() && IsLeadByte(static_cast<unsigned char>(text[last]));
}

char32_t CellToUnicode(unsigned char single) { return single < 0x80 ? static_cast<char32_t>(single) : kReplacement; }

char32_t CellToUnicode(unsigned char lead, unsigned char trail) {
  if (!IsLeadByte(lead)) return kReplacement;
  return Table().Get(lead, trail);
}

std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& u) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char b = at(0);
  if (b < 0x80) {
    u = b;
    return 1;
  }
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    // These bounds refuse what the length alone lets through: 0xE0 0x80 and 0xF0 0x80 begin
    // overlong forms, 0xED 0xA0 a surrogate, 0xF4 0x90 a value above U+10FFFF.
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The length check comes first so that at(1) stays within the text.
  if (text.size() - i < length || at(1) < low || at(1) > high) return 0;
  // The mask drops the length bits of the first byte: for 0xE4 it is 0x7F >> 3 = 0x0F, which
  // leaves 4. On a later failure u holds a partial value, so callers must test the length first.
  u = b & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((at(k) & 0xC0) != 0x80) return 0;
    u = u << 6 | (at(k) & 0x3F);
  }
  return length;
}

std::uint16_t CellOf(char32_t u) {
  static const UnicodeToCellTable table;
  return u < 0x80 ? 0 : table.Get(u);
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  // Two GBK bytes often become three in UTF-8; this is only an estimate, and the string grows if
  // it falls short.
  out.reserve(text.size() * 3 / 2);
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t width = CharWidthAt(text, i);
    if (width == 2)
      AppendUtf8(out, CellToUnicode(b, static_cast<unsigned char>(text[i + 1])));
    else if (IsLeadByte(b))
      AppendUtf8(out, kReplacement);
    else
      out += static_cast<char>(b);
    i += width;
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    i = SkipAscii(bytes, i, text.size());
    if (i == text.size()) break;
    char32_t u;
    const std::size_t length = DecodeUtf8(text, i, u);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

bool IsValidGbk(std::string_view text) {
  static const MappedCells cells;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  // The ASCII skip may start only at the beginning of a character. A second byte can be below
  // 0x80, so the inner loop steps over whole pairs and returns here only after a complete one.
  for (std::size_t i = SkipAscii(bytes, 0, text.size()); i < text.size(); i = SkipAscii(bytes, i, text.size())) {
    // A run of double-byte characters, as far as it goes.
    for (; i < text.size() && IsLeadByte(bytes[i]); i += 2)
      if (i + 1 == text.size() || !cells.Has(bytes[i], bytes[i + 1])) return false;
  }
  return true;
}

std::string FromUtf8(std::string_view utf8, std::size_t* replaced) {
  std::string out;
  out.reserve(utf8.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t ascii = SkipAscii(bytes, i, utf8.size());
    out.append(utf8.data() + i, ascii - i);
    i = ascii;
    if (i == utf8.size()) break;
    char32_t u;
    std::size_t length = DecodeUtf8(utf8, i, u);
    // Zero covers both a malformed sequence and a character GBK lacks. Either becomes one '?', but
    // only the second has a decoded length to step by.
    const std::uint16_t cell = length ? CellOf(u) : 0;
    if (cell == 0) {
      out += '?';
      if (replaced) ++*replaced;
      // A malformed sequence: its first byte and the continuation bytes after it.
      if (length == 0)
        for (length = 1; length < 4 && i + length < utf8.size() && (bytes[i + length] & 0xC0) == 0x80;) ++length;
    } else {
      out += static_cast<char>(cell >> 8);
      out += static_cast<char>(cell & 0xFF);
    }
    i += length;
  }
  return out;
}

}  // namespace kt::gbk
