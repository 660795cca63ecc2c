// Any bytes as a table file of each framework, read from disk as the import
// reads it: an ibus-table database (SQLite) and a libime table (binary or
// text). A file that is not a table gives a message naming it, never a
// crash; what a table gives comes back unchanged through the six tables.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/tables/source_table.h"
#include "table_checks.h"

using fuzz::Check;

namespace {

// An in-memory file that every input is written into.
int FileDescriptor() {
  static const int fd = ::memfd_create("kt_fuzz_table", 0);
  Check(fd >= 0, "memfd_create");
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = FileDescriptor();
  Check(::ftruncate(fd, 0) == 0 && ::pwrite(fd, data, size, 0) == static_cast<ssize_t>(size), "writing the file");
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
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
