// Any bytes as a Rime dictionary and as a libime table in text form: no
// crash, and whatever entries they give come back unchanged through the six
// written tables and the drill's table reader.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "material/code_tables.h"
#include "tables/rime_dict.h"
#include "tables/table_import.h"
#include "tables/table_text.h"
#include "text/manuscript_encoding.h"

namespace {

void RoundTrip(const kt::SourceTable& source) {
  const kt::ImportedTables imported = kt::ClassifyEntries(source);
  for (int t = 0; t < 6; ++t) {
    const kt::CodeTableFile& file = kt::kCodeTableFiles[t];
    kt::CodeEntryArray back;
    kt::ParseCodeTable(kt::FormatCodeTable(file.kind, imported.tables[t]), file.kind, back);
    if (back.size() != imported.tables[t].size()) abort();
    for (size_t i = 0; i < back.size(); ++i)
      if (back[i].code != imported.tables[t][i].code || back[i].text != imported.tables[t][i].text) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kt::SourceTable rime;
  kt::ParseRimeDict(bytes, rime);
  RoundTrip(rime);
  kt::SourceTable text;
  kt::ParseTableText(bytes, text);
  RoundTrip(text);
  // Manuscripts take any bytes too; the conversion never grows past GBK's
  // two bytes for each input byte.
  const kt::DecodedManuscript decoded = kt::DecodeManuscript(bytes);
  if (decoded.gbk.size() > 2 * size + 2) abort();
  return 0;
}
