// Any working-folder names from the option and the environment, and any
// names of material files, in a temporary folder: the folder chosen is the
// one named, the fill copies each file or names it in its one report, and a
// file already there is never touched.
//
// The input, split at NUL bytes: the option, the environment (absent when
// that part is missing), then the names of the material's files. Names keep
// their bytes; "." is made "_" so that nothing climbs out of the folder.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/setup/shown_path.h"
#include "core/setup/work_folder.h"
#include "scratch_tree.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string_view> parts = fuzz::SplitAtNul(data, size, 12);
  static const fs::path root = fuzz::MakeScratchFolder("kt_work_folder_fuzz");
  std::error_code ec;
  fs::remove_all(root / "w", ec);
  fs::remove_all(root / "m", ec);
  fs::create_directories(root / "m");

  // Relative names are taken from the current directory: the root's "w".
  const std::string option = parts[0].empty() ? std::string() : "w/" + fuzz::Tamed(parts[0], 120);
  std::optional<std::string> environment;
  if (parts.size() > 1) environment = parts[1].empty() ? std::string() : "w/" + fuzz::Tamed(parts[1], 120);
  fs::current_path(root);
  const std::string chosen =
      kt::ChooseWorkFolder(option, environment ? environment->c_str() : nullptr, (root / "w/default").string());
  const std::string expected = !option.empty() ? (root / option).lexically_normal().string()
                               : environment && !environment->empty()
                                   ? (root / *environment).lexically_normal().string()
                                   : (root / "w/default").string();
  if (chosen != expected) abort();

  std::set<std::string> material;
  for (size_t i = 2; i < parts.size(); ++i) {
    const std::string name = fuzz::Tamed(parts[i], 120);
    if (name.empty() || name.find('/') != std::string::npos) continue;
    std::ofstream(root / "m" / name, std::ios::binary) << name;
    if (fs::is_regular_file(root / "m" / name)) material.insert(name);
  }
  // The first file is the user's own already, whenever the folder can hold it.
  std::string own;
  if (!material.empty() && fs::create_directories(chosen, ec) && !ec) {
    own = *material.begin();
    std::ofstream(fs::path(chosen) / own, std::ios::binary) << "mine";
  }

  const kt::FillResult r = kt::FillWorkFolder((root / "m").string(), chosen);
  const std::string report = kt::FillReport(r);
  if (report.empty() != r.errors.empty()) abort();
  if (kt::ShownPath(report) != report) abort();
  if (!r.folderReady) return 0;
  if (r.copied.size() + r.errors.size() + (own.empty() ? 0 : 1) != material.size()) abort();
  for (const std::string& name : r.copied) {
    if (!material.count(name) || name == own) abort();
    std::ifstream in(fs::path(chosen) / name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes != name) abort();
  }
  if (!own.empty()) {
    std::ifstream in(fs::path(chosen) / own, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes != "mine") abort();
  }
  return 0;
}
