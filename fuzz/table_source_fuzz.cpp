// Any bytes as a Rime dictionary and as a libime table in text form: no
// crash, and whatever entries they give come back unchanged through the six
// written tables and the drill's table reader.
#include <cstdint>
#include <string_view>

#include "core/tables/rime_dict.h"
#include "core/tables/table_text.h"
#include "table_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kt::SourceTable rime;
  kt::ParseRimeDict(bytes, rime);
  fuzz::CheckRoundTrip(rime);
  kt::SourceTable text;
  kt::ParseTableText(bytes, text);
  fuzz::CheckRoundTrip(text);
  return 0;
}
