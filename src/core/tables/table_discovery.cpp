/*
 * Works out which folders may hold tables and lists the table files in them. FrameworkTableFolders
 * pairs each folder with the format and file-name suffix to expect there, and FindTables scans the
 * folders in the order given. That order decides which path is kept when two lead to the same
 * file, so the user's folders stand before the system's.
 */
#include "core/tables/table_discovery.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace kt {

std::vector<TableFolder> FrameworkTableFolders(const std::function<std::string(const char*)>& env) {
  const std::string home = env("HOME");
  auto orDefault = [&](const char* name, const std::string& fallback) {
    const std::string value = env(name);
    // The XDG rules have relative paths ignored, so such a value counts as unset.
    return value.empty() || value.front() != '/' ? fallback : value;
  };
  const std::string dataHome = orDefault("XDG_DATA_HOME", home + "/.local/share");
  const std::string configHome = orDefault("XDG_CONFIG_HOME", home + "/.config");
  std::vector<TableFolder> folders = {
      {dataHome + "/fcitx5/table", TableFormat::Libime, ".main.dict"},
      {dataHome + "/ibus-table/tables", TableFormat::IbusTable, ".db"},
      {dataHome + "/fcitx5/rime", TableFormat::Rime, ".dict.yaml"},
      {configHome + "/ibus/rime", TableFormat::Rime, ".dict.yaml"},
  };
  std::string dataDirs = env("XDG_DATA_DIRS");
  if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
  size_t start = 0;
  // Empty and relative parts are passed over: "/a::/b" gives "/a" and "/b". The last part sets end
  // to the string's size, so start moves one past it and the loop stops.
  while (start <= dataDirs.size()) {
    size_t end = dataDirs.find(':', start);
    if (end == std::string::npos) end = dataDirs.size();
    const std::string dir = dataDirs.substr(start, end - start);
    if (!dir.empty() && dir.front() == '/') {
      folders.push_back({dir + "/libime", TableFormat::Libime, ".main.dict"});
      folders.push_back({dir + "/fcitx5/table", TableFormat::Libime, ".main.dict"});
      folders.push_back({dir + "/ibus-table/tables", TableFormat::IbusTable, ".db"});
      folders.push_back({dir + "/rime-data", TableFormat::Rime, ".dict.yaml"});
    }
    start = end + 1;
  }
  return folders;
}

std::vector<FoundTable> FindTables(const std::vector<TableFolder>& folders) {
  namespace fs = std::filesystem;
  std::vector<FoundTable> found;
  std::set<std::string> seen;
  for (const TableFolder& folder : folders) {
    std::error_code ec;
    std::vector<std::pair<std::string, std::uint64_t>> files;
    // The error_code forms do not throw for filesystem errors: a folder that is missing or
    // unreadable simply adds no files.
    for (fs::directory_iterator it(folder.path, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      std::error_code sizeError;
      // ibus-table keeps what it learns of the user's typing beside the
      // table it is for, as <table>-user.db: no table to import.
      if (folder.format == TableFormat::IbusTable && name.ends_with("-user.db")) continue;
      // The name must be longer than the suffix, so a file called just ".db" is no table. A
      // symbolic link to a regular file counts.
      if (name.size() > folder.suffix.size() && name.ends_with(folder.suffix) && it->is_regular_file(sizeError)) {
        const std::uintmax_t bytes = it->file_size(sizeError);
        files.emplace_back(it->path().string(), sizeError ? 0 : bytes);
      }
    }
    // Directory order is unspecified; sorting by path makes the list the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& [path, bytes] : files) {
      // Links are resolved only for the comparison, and the path kept is the one found in the
      // folder. When resolving fails, the path itself is the key.
      const std::string canonical = fs::weakly_canonical(path, ec).string();
      if (seen.insert(ec ? path : canonical).second) found.push_back({path, folder.format, bytes});
    }
  }
  return found;
}

}  // namespace kt
