#pragma once
// GBK byte rules shared by every engine, and the one place where practice
// material crosses between GBK bytes and Unicode.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kt::gbk {

// A byte of 0x80 or more starts a double-byte character; the byte after it
// is its second byte, whatever its value.
constexpr bool IsLeadByte(unsigned char b) { return b >= 0x80; }

// The bytes of the character that starts at text[i], for i within text: 2
// for a lead byte with a byte after it, otherwise 1. A lead byte that ends
// the text stands alone, so that no walk steps past the text's end. Every
// walk over GBK text steps with this.
constexpr std::size_t CharWidthAt(std::string_view text, std::size_t i) {
  return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// The full-width form of a half-width character: 0xA1 0xA1 for a space,
// otherwise 0xA3 followed by (c + 0x80) mod 256.
constexpr std::array<unsigned char, 2> FullWidthOf(unsigned char c) {
  if (c == 0x20) return {0xA1, 0xA1};
  return {0xA3, static_cast<unsigned char>((c + 0x80) & 0xFF)};
}

// True when a cell that GBK maps holds a Chinese character: the ideographs
// of GBK, found by their place in the code (the hanzi rows of GB2312, lead
// 0xB0..0xF7 with trail 0xA1..0xFE; GBK/3, lead 0x81..0xA0 with any trail;
// GBK/4, lead 0xAA..0xFE with trail 0x40..0xA0), and 〇 (0xA9 0x96), the
// numeral zero, which GBK keeps among its symbols. These areas hold
// U+4E00..U+9FA5 and the 21 compatibility ideographs GBK has, and nothing
// else; the rest of GBK is punctuation, full-width letters and digits, Greek,
// Cyrillic, kana, pinyin letters, box drawing and other symbols.
constexpr bool IsHanzi(unsigned char lead, unsigned char trail) {
  if (lead == 0xA9 && trail == 0x96) return true;
  if (lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1) return true;
  if (lead >= 0x81 && lead <= 0xA0) return true;
  return lead >= 0xAA && trail <= 0xA0;
}

// Walks text from its first byte and tells whether its last character starts
// with a lead byte (a lead byte alone at the end counts). Empty text gives
// false.
bool EndsWithDoubleByte(std::string_view text);

// Decodes GBK bytes for display. A byte pair with no Unicode form, or a lone
// lead byte at the end, becomes U+FFFD.
std::string ToUtf8(std::string_view gbk);

// Encodes Unicode text (UTF-8) to GBK. A character with no GBK form becomes
// '?', as the platform's conversion gives it; a malformed sequence likewise.
// replaced, when given, counts them.
std::string FromUtf8(std::string_view utf8, std::size_t* replaced = nullptr);

// True when every byte of text is valid UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF). Empty text is valid.
bool IsValidUtf8(std::string_view text);

// True when every byte of text below 0x80 stands alone and every other
// begins a double-byte character whose cell GBK maps. Empty text is valid.
bool IsValidGbk(std::string_view text);

// The Unicode character of one GBK cell: a byte below 0x80 alone (lead 0 is
// not used), or a lead and trail byte. U+FFFD when the pair has no mapping.
char32_t CellToUnicode(unsigned char lead, unsigned char trail);
char32_t CellToUnicode(unsigned char single);

// Decodes the UTF-8 character at text[i] into u and gives its length in
// bytes; 0 for a malformed sequence (overlong, surrogate, above U+10FFFF, cut
// short).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& u);

// The other way: the double-byte GBK cell of a character at or above U+0080
// as lead << 8 | trail, or 0 when GBK lacks it.
std::uint16_t CellOf(char32_t u);

}  // namespace kt::gbk
