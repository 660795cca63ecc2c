// GBK <-> UTF-8: any bytes both ways. What GBK holds comes back unchanged,
// everything else becomes one '?', and the conversion never writes more
// bytes than it read.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/gbk.h"
#include "fuzz_support.h"

using fuzz::Check;
namespace gbk = kt::gbk;

namespace {

// Any bytes read as GBK: decoding gives valid UTF-8, and encoding that
// again gives each character back in GBK, a '?' where the cell has no
// character (a lone lead byte at the end included).
void CheckFromGbk(std::string_view text) {
  const std::string utf8 = gbk::ToUtf8(text);
  Check(gbk::IsValidUtf8(utf8), "decoded GBK is not valid UTF-8");
  std::size_t replaced = 0;
  const std::string back = gbk::FromUtf8(utf8, &replaced);
  Check(back.size() <= text.size(), "GBK grew on its way through UTF-8");
  std::size_t j = 0, unmapped = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (!gbk::IsLeadByte(b)) {
      Check(j < back.size() && back[j] == text[i], "single byte changed");
      ++i, ++j;
      continue;
    }
    const char32_t u = i + 1 < text.size() ? gbk::CellToUnicode(b, static_cast<unsigned char>(text[i + 1])) : 0xFFFD;
    i += 2;
    if (u == 0xFFFD) {
      Check(j < back.size() && back[j] == '?', "cell without a character not replaced by '?'");
      ++j, ++unmapped;
      continue;
    }
    // Two cells may stand for one character; the way back gives one of them.
    Check(j + 1 < back.size() &&
              gbk::CellToUnicode(static_cast<unsigned char>(back[j]), static_cast<unsigned char>(back[j + 1])) == u,
          "character changed on the way back");
    j += 2;
  }
  Check(j == back.size(), "extra bytes on the way back");
  Check(replaced == unmapped, "replacement count");
}

// Any bytes read as UTF-8: the result is no longer than the input, and for
// valid UTF-8 each character comes back as itself or as '?'.
void CheckFromUtf8(std::string_view text) {
  std::size_t replaced = 0;
  const std::string out = gbk::FromUtf8(text, &replaced);
  Check(out.size() <= text.size(), "GBK longer than its UTF-8");
  const std::string back = gbk::ToUtf8(out);
  Check(gbk::IsValidUtf8(back), "round trip is not valid UTF-8");
  if (!gbk::IsValidUtf8(text)) {
    Check(replaced > 0, "malformed UTF-8 without a replacement");
    return;
  }
  std::size_t j = 0, lacking = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t u = 0;
    const std::size_t length = gbk::DecodeUtf8(text, i, u);
    Check(length > 0, "valid UTF-8 that does not decode");
    if (u < 0x80 || gbk::CellOf(u) != 0) {
      Check(back.compare(j, length, text.substr(i, length)) == 0, "character GBK holds changed");
      j += length;
    } else {
      Check(j < back.size() && back[j] == '?', "character GBK lacks not replaced by '?'");
      ++j, ++lacking;
    }
    i += length;
  }
  Check(j == back.size(), "extra characters on the way back");
  Check(replaced == lacking, "replacement count");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckFromGbk(bytes);
  CheckFromUtf8(bytes);
  Check(gbk::EndsWithDoubleByte(bytes) == (!bytes.empty() &&
                                           [&] {
                                             std::size_t i = 0, last = 0;
                                             while (i < bytes.size())
                                               last = i,
                                               i += gbk::IsLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
                                             return gbk::IsLeadByte(static_cast<unsigned char>(bytes[last]));
                                           }()),
        "width of the last character");
  // Every cell a character maps to decodes to that character.
  if (size >= 3) {
    const char32_t u = (data[0] << 16 | data[1] << 8 | data[2]) % 0x110000;
    if (const std::uint16_t cell = gbk::CellOf(u))
      Check(gbk::CellToUnicode(static_cast<unsigned char>(cell >> 8), static_cast<unsigned char>(cell)) == u,
            "cell of a character");
  }
  return 0;
}
