#pragma once
// The check that the table targets share: whatever entries a source gives
// come back unchanged through the six written tables and the drill's
// table reader.

#include "core/material/code_tables.h"
#include "core/tables/source_table.h"
#include "core/tables/table_import.h"
#include "fuzz_support.h"

namespace fuzz {

inline void CheckRoundTrip(const kt::SourceTable& source) {
  const kt::ImportedTables imported = kt::ClassifyEntries(source);
  for (int t = 0; t < 6; ++t) {
    const kt::CodeTableFile& file = kt::kCodeTableFiles[t];
    kt::CodeEntryArray back;
    kt::ParseCodeTable(kt::FormatCodeTable(file.kind, imported.tables[t]), file.kind, back);
    Check(back.size() == imported.tables[t].size(), "written table reads back another number of entries");
    for (std::size_t i = 0; i < back.size(); ++i)
      Check(back[i].code == imported.tables[t][i].code && back[i].text == imported.tables[t][i].text,
            "written table reads back other entries");
  }
}

}  // namespace fuzz
