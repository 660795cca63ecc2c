// Any bytes as a table file of each framework, read from disk as the import
// reads it: an ibus-table database (SQLite) and a libime table (binary or
// text), each by the table reader in its child process, so that a crash of
// the frameworks' libraries is the child's and kt reports the file. A file
// that is not a table gives a message naming it, never a crash; what a
// table gives comes back unchanged through the six tables.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "core/tables/source_table.h"
#include "table_checks.h"

using fuzz::Check;

namespace {

// The file that every input is written into, by a name the reader can
// open in its own process; removed when the target ends.
struct InputFile {
  std::string path = "/tmp/kt_fuzz_table_" + std::to_string(::getpid());
  ~InputFile() { ::unlink(path.c_str()); }
};

const std::string& FilePath() {
  static const InputFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = FilePath();
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Check(file.good(), "writing the file");
  }
  for (kt::TableFormat format : {kt::TableFormat::IbusTable, kt::TableFormat::Libime}) {
    kt::SourceTable table;
    const kt::SourceRead read = kt::ReadSourceTable(path, format, table);
    if (!read.ok) {
      Check(read.error.find(path) != std::string::npos, "error message without the file's name");
      continue;
    }
    fuzz::CheckRoundTrip(table);
  }
  return 0;
}
