/*
 * Looks up a table by comparing name with the part of each path after its last slash: "a.db" finds
 * "/x/a.db". The comparison is exact, case included.
 */
#include "core/tables/listed_table.h"

namespace kt {

std::optional<FoundTable> ListedTableNamed(std::string_view name, const std::vector<FoundTable>& listed) {
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") return std::nullopt;
  for (const FoundTable& table : listed) {
    const std::string_view path = table.path;
    const size_t slash = path.rfind('/');
    if (path.substr(slash == std::string_view::npos ? 0 : slash + 1) == name) return table;
  }
  return std::nullopt;
}

}  // namespace kt
