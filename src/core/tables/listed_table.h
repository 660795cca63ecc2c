#pragma once
// A table named the way the import dialog lists it: the command-line import
// takes the file name of an installed table as well as a path.

#include <optional>
#include <string_view>
#include <vector>

#include "core/tables/table_discovery.h"

namespace kt {

// The first table of listed (in FindTables's order, the user's own first)
// whose file name is name; none when name has a folder in it or no listed
// table has that name.
std::optional<FoundTable> ListedTableNamed(std::string_view name, const std::vector<FoundTable>& listed);

}  // namespace kt
