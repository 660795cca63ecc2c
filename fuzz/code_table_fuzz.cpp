// Any bytes as each code-table layout: no crash, every entry as the grammar
// makes it (code bytes 0x21..0x7F, text bytes of 0x80 and above), and
// nothing after the first NUL read. The manuscript rule likewise.
#include <cstdint>
#include <string_view>

#include "core/material/code_tables.h"
#include "core/material/manuscript.h"
#include "fuzz_support.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string_view beforeNul = bytes.substr(0, bytes.find('\0'));
  for (auto kind : {kt::CodeTableKind::SingleLetter, kt::CodeTableKind::DoubleLetter, kt::CodeTableKind::FreeLength}) {
    kt::CodeEntryArray entries;
    kt::ParseCodeTable(bytes, kind, entries);
    for (const kt::CodeEntry& e : entries) {
      for (unsigned char c : e.code) Check(c != 0, "NUL in a code");
      for (unsigned char c : e.text) Check(c >= 0x80, "half-width byte in a text");
    }
    kt::CodeEntryArray upToNul;
    kt::ParseCodeTable(beforeNul, kind, upToNul);
    Check(upToNul.size() == entries.size(), "entries read past the first NUL");
  }
  const std::string normalised = fuzz::Normalised(std::string(bytes));
  for (char c : normalised) Check(c != '\r' && c != '\n' && c != ' ' && c != ',' && c != '\0', "byte the rule removes");
  Check(normalised == fuzz::Normalised(std::string(beforeNul)), "manuscript read past the first NUL");
  // The rule byte by byte into a new string: what the rule applied in place gives.
  std::string expected;
  for (char c : beforeNul) {
    if (c == ' ')
      expected += "\xA1\xA1";
    else if (c == ',')
      expected += "\xA3\xAC";
    else if (c != '\r' && c != '\n')
      expected += c;
  }
  Check(normalised == expected, "normalisation");
  return 0;
}
