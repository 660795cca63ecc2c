#pragma once
// Where the input-method frameworks keep their tables: the folders their
// packages install into under the XDG data folders, and the user's own.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/tables/source_table.h"

namespace kt {

struct TableFolder {
  std::string path;
  TableFormat format;
  std::string suffix;  // the file names that are tables end so
};

// The folders, from the XDG variables that env reads (XDG_DATA_HOME,
// XDG_CONFIG_HOME, XDG_DATA_DIRS, HOME) and their defaults. The user's
// folders come first.
std::vector<TableFolder> FrameworkTableFolders(const std::function<std::string(const char*)>& env);

struct FoundTable {
  std::string path;
  TableFormat format;
  std::uint64_t bytes = 0;  // the file's size when it was found
};

// The table files in folders that exist, each once, in folder order and by
// name within a folder.
std::vector<FoundTable> FindTables(const std::vector<TableFolder>& folders);

}  // namespace kt
