#pragma once
// One import of a table into a folder: read the source, build the six
// tables, ask before replacing tables that are there, write them.

#include <functional>
#include <string>
#include <vector>

#include "core/tables/source_table.h"
#include "core/tables/table_import.h"

namespace kt {

struct ImportOutcome {
  enum Status { Imported, Cancelled, Failed };
  Status status = Failed;
  std::string message;  // the report when imported, else what went wrong (UTF-8)
  std::string details;  // when imported, the rule behind each reason the report names
  ImportedTables tables;
  SourceTable source;  // the table as read, for the course made from it
};

// A source that gives none of the six tables an entry fails, and nothing is
// written. confirmReplace is asked, with the names of the tables that exist,
// before any is replaced; false keeps them and cancels the import, as a
// cancel of the source's read (how) does.
ImportOutcome ImportTable(const std::string& source, TableFormat format, const std::string& folder,
                          const std::function<bool(const std::vector<std::string>&)>& confirmReplace,
                          const TableReading& how = {});

// The same for a table already read from source (the window reads it away
// from its thread, then asks and writes on it).
ImportOutcome ImportReadTable(const std::string& source, SourceTable table, const std::string& folder,
                              const std::function<bool(const std::vector<std::string>&)>& confirmReplace);

}  // namespace kt
