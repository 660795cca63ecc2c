#pragma once
// Writes the six drill tables into a folder so that a failure leaves the
// tables that were there whole.

#include <string>
#include <vector>

#include "core/tables/table_import.h"

namespace kt {

// The names of the six tables that already exist in folder.
std::vector<std::string> ExistingCodeTables(const std::string& folder);

// Writes each table to a temporary file in folder and, when all six are
// written, renames them over the old ones. On failure no table is replaced
// and error names the file.
bool WriteCodeTables(const std::string& folder, const ImportedTables& imported, std::string& error);

}  // namespace kt
