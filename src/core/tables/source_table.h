#pragma once
// A table of an input method as its framework stores it: (code, text) pairs
// in Unicode, read from one of three formats.

#include <cstddef>
#include <string>
#include <vector>

#include "core/tables/table_reading.h"

namespace kt {

enum class TableFormat { Rime, Libime, IbusTable };

struct SourceEntry {
  std::string code;
  std::string text;  // UTF-8
  // How often the entry is typed, where the table says (ibus-table's freq,
  // Rime's weight); negative when it does not.
  double frequency = -1;
};

struct SourceTable {
  std::string name;                  // from the table's own header; empty when it has none
  std::size_t codeLength = 0;        // the longest code the method takes; 0 when not said
  std::vector<SourceEntry> entries;  // in the table's order
  std::size_t otherEntries = 0;      // entries that are not code-and-text (pinyin, prompts)
};

struct SourceRead {
  bool ok = false;
  bool cancelled = false;  // the read was stopped before it ended
  std::string error;       // names the file when not ok
};

// The format a file is in, by its name: "*.yaml" Rime, "*.db" ibus-table;
// otherwise an SQLite file is an ibus-table database and anything else a
// libime table.
TableFormat FormatOfPath(const std::string& path);

// Reads the table at path in the given format. The formats kt does not own
// (libime, ibus-table) are read by the table reader in a child process as
// how says; kt's own reader of Rime's text reads in this process.
SourceRead ReadSourceTable(const std::string& path, TableFormat format, SourceTable& table,
                           const TableReading& how = {});

// The name shown for a format.
const char* FormatName(TableFormat format);

}  // namespace kt
