// Any bytes as a table file of each framework, read from disk as the import
// reads it: an ibus-table database (SQLite) and a libime table (binary or
// text), each by the table reader in its child process, so that a crash,
// hang or huge allocation of the frameworks' libraries is the child's and kt
// reports the file as damaged. A file that is not a table gives a message
// naming it, never a crash; what a table gives comes back unchanged through
// the six tables.
//
// A child costs tens of milliseconds to start, so every input is read in
// this process by kt's own reader of ibus-table databases (kt's code over
// SQLite, which the fuzzer sees and the sanitizers watch here), and only a
// sample goes through the child as well (one input in kChildSample by its
// bytes, and one in kDatabaseSample of the databases that gave entries
// here), and the child's ibus-table reply must then say what the reader in
// this process found. Inputs named one by one on the command line
// (a crash input replayed, the regression inputs of scripts/fuzz-check) all
// go through the child. Its limits are short, so that libime's endless
// loops on damaged tables end as "damaged" well within libFuzzer's timeout.
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "core/tables/ibus_table_db.h"
#include "core/tables/isolated_read.h"
#include "core/tables/source_table.h"
#include "table_checks.h"

using fuzz::Check;

namespace {

constexpr std::uint64_t kChildSample = 32, kDatabaseSample = 4;

// Every input goes through the child.
bool& EveryInputThroughChild() {
  static bool every = false;
  return every;
}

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

bool ThroughChild(std::string_view bytes, bool databaseWithEntries) {
  if (EveryInputThroughChild()) return true;
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  return h % (databaseWithEntries ? kDatabaseSample : kChildSample) == 0;
}

kt::TableReading ShortLimits() {
  kt::TableReading how;
  how.limits.wallTime = std::chrono::milliseconds(5000);
  how.limits.cpuSeconds = 2;
  return how;
}

bool SameTable(const kt::SourceTable& a, const kt::SourceTable& b) {
  if (a.name != b.name || a.codeLength != b.codeLength || a.otherEntries != b.otherEntries ||
      a.entries.size() != b.entries.size())
    return false;
  for (std::size_t i = 0; i < a.entries.size(); ++i)
    if (a.entries[i].code != b.entries[i].code || a.entries[i].text != b.entries[i].text ||
        std::bit_cast<std::uint64_t>(a.entries[i].frequency) != std::bit_cast<std::uint64_t>(b.entries[i].frequency))
      return false;
  return true;
}

// A read's outcome as the import takes it: a table, or a message naming the file.
void CheckOutcome(const kt::SourceRead& read, const kt::SourceTable& table, const std::string& path) {
  if (read.ok)
    fuzz::CheckRoundTrip(table);
  else
    Check(read.error.find(path) != std::string::npos, "error message without the file's name");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Only files named, no folder: inputs replayed one by one.
  int files = 0, folders = 0;
  for (int i = 1; i < *argc; ++i) {
    const char* arg = (*argv)[i];
    struct stat st;
    if (arg[0] == '-' || ::stat(arg, &st) != 0) continue;
    ++(S_ISDIR(st.st_mode) ? folders : files);
  }
  EveryInputThroughChild() = files > 0 && folders == 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = FilePath();
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Check(file.good(), "writing the file");
  }
  kt::SourceTable here;
  const kt::SourceRead readHere = kt::ReadIbusTableDb(path, here);
  CheckOutcome(readHere, here, path);
  if (!ThroughChild(std::string_view(reinterpret_cast<const char*>(data), size), readHere.ok && !here.entries.empty()))
    return 0;

  const kt::TableReading how = ShortLimits();
  for (kt::TableFormat format : {kt::TableFormat::IbusTable, kt::TableFormat::Libime}) {
    kt::SourceTable table;
    const kt::SourceRead read = kt::ReadSourceTable(path, format, table, how);
    CheckOutcome(read, table, path);
    // The reply carries the child's read unchanged, unless the child was
    // ended (a limit, a crash), which only the frameworks' code may cause.
    if (format == kt::TableFormat::IbusTable && read.error != kt::DamagedTableMessage(path)) {
      Check(read.ok == readHere.ok && read.error == readHere.error, "the child's read differs from this process's");
      Check(!read.ok || SameTable(table, here), "the child's table differs from this process's");
    }
  }
  return 0;
}
