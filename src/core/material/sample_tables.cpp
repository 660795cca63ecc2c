#include "core/material/sample_tables.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/material/code_tables.h"

namespace kt {

namespace {

namespace fs = std::filesystem;

// The file's bytes, or nothing when it cannot be read as a regular file.
bool ReadWhole(const fs::path& path, std::string& bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

bool UsesSampleTables(const WorkFolder& folder) {
  if (folder.shippedMaterial().empty()) return false;
  bool any = false;
  for (const CodeTableFile& table : kCodeTableFiles) {
    const fs::path used = folder.FileIn(table.name);
    std::error_code ec;
    if (!fs::exists(used, ec)) continue;
    // Tables of the user's own are told apart by their size alone, mostly.
    const fs::path sample = fs::path(folder.shippedMaterial()) / table.name;
    std::error_code usedError, sampleError;
    const auto usedSize = fs::file_size(used, usedError);
    const auto sampleSize = fs::file_size(sample, sampleError);
    if (usedError || sampleError || usedSize != sampleSize) return false;
    std::string usedBytes, sampleBytes;
    if (!ReadWhole(used, usedBytes) || !ReadWhole(sample, sampleBytes)) return false;
    if (usedBytes != sampleBytes) return false;
    any = true;
  }
  return any;
}

}  // namespace kt
