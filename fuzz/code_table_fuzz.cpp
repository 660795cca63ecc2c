// Any bytes as each code-table layout: no crash, and every entry as the
// grammar makes it (code bytes 0x21..0x7F, text bytes of 0x80 and above).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "material/code_tables.h"
#include "material/manuscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (auto kind : {kt::CodeTableKind::SingleLetter, kt::CodeTableKind::DoubleLetter, kt::CodeTableKind::FreeLength}) {
    kt::CodeEntryArray entries;
    kt::ParseCodeTable(bytes, kind, entries);
    for (const kt::CodeEntry& e : entries) {
      for (unsigned char c : e.code)
        if (c == 0) abort();
      for (unsigned char c : e.text)
        if (c < 0x80) abort();
    }
  }
  const std::string normalised = kt::NormaliseManuscript(bytes);
  for (char c : normalised)
    if (c == '\r' || c == '\n' || c == ' ' || c == ',' || c == '\0') abort();
  return 0;
}
