// The tables found in the XDG folders of any environment, over a temporary
// tree of any file names: regular files, folders, FIFOs and links in and
// beside the folders the frameworks use. Every table listed is a regular
// file of its folder with the folder's suffix and its size, each file is
// listed once however many folders or links lead to it, and every table file
// made directly in a listed folder is listed.
//
// The input, split at NUL bytes: XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_DATA_DIRS (each below the tree), then the entries to make, each a kind
// byte and a relative name. Names keep their bytes but "." becomes "_" and
// "/" separates folders, so that nothing climbs out of the tree.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/tables/table_discovery.h"
#include "fuzz_support.h"
#include "scratch_tree.h"

namespace fs = std::filesystem;
using fuzz::Check;

namespace {

// The places where the frameworks keep tables, relative to a data folder.
constexpr const char* kPlaces[] = {"fcitx5/table", "ibus-table/tables", "fcitx5/rime", "libime", "rime-data"};
constexpr const char* kSuffixes[] = {".main.dict", ".db", ".dict.yaml", ".txt"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string_view> parts = fuzz::SplitAtNul(data, size, 40);
  while (parts.size() < 3) parts.emplace_back();
  static const fs::path root = fuzz::MakeScratchFolder("kt_table_discovery_fuzz");
  std::error_code ec;
  fs::remove_all(root / "t", ec);
  const std::string tree = (root / "t").string();
  fs::create_directories(tree);

  // The environment: every folder below the tree; XDG_DATA_DIRS keeps its
  // colons, each of its folders below the tree too.
  std::string dataDirs;
  {
    std::string_view dirs = parts[2].substr(0, 200);
    for (size_t start = 0; start <= dirs.size();) {
      const size_t end = std::min(dirs.find(':', start), dirs.size());
      if (!dataDirs.empty() || start > 0) dataDirs += ':';
      dataDirs += tree + "/d/" + fuzz::Tamed(dirs.substr(start, end - start), 80);
      start = end + 1;
    }
  }
  const std::map<std::string, std::string> vars = {
      {"HOME", tree + "/home"},
      {"XDG_DATA_HOME", parts[0].empty() ? std::string() : tree + "/" + fuzz::Tamed(parts[0], 80)},
      {"XDG_CONFIG_HOME", parts[1].empty() ? std::string() : tree + "/" + fuzz::Tamed(parts[1], 80)},
      {"XDG_DATA_DIRS", dataDirs},
  };
  const std::vector<kt::TableFolder> folders = kt::FrameworkTableFolders([&vars](const char* name) {
    const auto it = vars.find(name);
    return it == vars.end() ? std::string() : it->second;
  });
  for (const kt::TableFolder& folder : folders)
    Check(folder.path.compare(0, tree.size(), tree) == 0, "a table folder outside the environment's folders");

  // The entries: in one of the folders the frameworks use (or beside them),
  // a file, a folder, a FIFO or a link to an earlier entry.
  std::vector<std::string> made;
  for (size_t k = 3; k < parts.size(); ++k) {
    if (parts[k].empty()) continue;
    const auto kind = static_cast<unsigned char>(parts[k][0]);
    const kt::TableFolder& folder = folders[(kind >> 3) % folders.size()];
    const std::string name = fuzz::Tamed(parts[k].substr(1), 80) + kSuffixes[(kind >> 5) % 4];
    const fs::path path = fs::path(folder.path) / (kind & 4 ? kPlaces[kind % 5] : "") / name;
    fs::create_directories(path.parent_path(), ec);
    switch (kind & 3) {
      case 0: std::ofstream(path, std::ios::binary) << parts[k]; break;
      case 1: fs::create_directories(path, ec); break;
      case 2: ::mkfifo(path.c_str(), 0600); break;
      default:
        if (!made.empty()) fs::create_symlink(made[kind % made.size()], path, ec);
        break;
    }
    made.push_back(path.string());
  }

  const std::vector<kt::FoundTable> found = kt::FindTables(folders);
  std::set<std::string> listed, files;
  for (const kt::FoundTable& table : found) {
    struct stat info {};
    Check(::stat(table.path.c_str(), &info) == 0 && S_ISREG(info.st_mode), "a listed table is not a regular file");
    Check(static_cast<std::uint64_t>(info.st_size) == table.bytes, "a listed table's size");
    bool inFolder = false;
    for (const kt::TableFolder& folder : folders) {
      const fs::path path(table.path);
      if (path.parent_path() == fs::path(folder.path) && folder.format == table.format &&
          path.filename().string().ends_with(folder.suffix))
        inFolder = true;
    }
    Check(inFolder, "a listed table is not a table file of a listed folder");
    Check(files.insert(fs::canonical(table.path, ec).string()).second, "a file listed twice");
    listed.insert(table.path);
  }
  // Every regular table file directly in a folder that is listed, or the
  // same file by another name.
  for (const kt::TableFolder& folder : folders) {
    for (fs::directory_iterator it(folder.path, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      std::error_code fileError;
      if (name.size() <= folder.suffix.size() || !name.ends_with(folder.suffix) || !it->is_regular_file(fileError))
        continue;
      Check(listed.count(it->path().string()) || files.count(fs::canonical(it->path(), fileError).string()),
            "a table file of a listed folder is missing");
    }
  }
  return 0;
}
