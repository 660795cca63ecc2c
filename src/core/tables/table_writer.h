#pragma once
// Writes the six drill tables into a folder so that a failure leaves the
// tables that were there whole.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/tables/table_import.h"

namespace kt {

// The names of the six tables that already exist in folder.
std::vector<std::string> ExistingCodeTables(const std::string& folder);

// How a new table is put in place of the old: ::rename, or a test's stand-in
// that fails where it is told to.
using RenameFile = std::function<int(const char* from, const char* to)>;

// Writes each table to a temporary file in folder and, when all six are
// written and no target is a folder, renames them over the old ones, which
// are kept aside until the last rename is done. On failure the old tables
// are all put back, a table that was not there is not left behind, and
// error names the file.
bool WriteCodeTables(const std::string& folder, const ImportedTables& imported, std::string& error,
                     const RenameFile& rename = ::rename);

}  // namespace kt
