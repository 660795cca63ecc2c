#include "core/material/sample_tables.h"

#include <filesystem>

#include "core/material/code_tables.h"
#include "core/material/manuscript_file.h"

namespace kt {

namespace fs = std::filesystem;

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
    // Read as any material file: regular files only, never blocking on a
    // FIFO, none beyond the material size limit.
    const FileRead usedRead = ReadMaterialFile(used.string());
    const FileRead sampleRead = ReadMaterialFile(sample.string());
    if (usedRead.status != FileRead::Ok || sampleRead.status != FileRead::Ok || usedRead.bytes != sampleRead.bytes)
      return false;
    any = true;
  }
  return any;
}

}  // namespace kt
