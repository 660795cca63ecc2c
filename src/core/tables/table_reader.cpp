/*
 * Turns the process it runs in into a one-shot reader: it checks the command line, puts resource
 * limits on itself, parses one table file and writes one encoded reply to standard output.
 * RunTableReader drives the steps in that order: the limits come from the arguments, and they have
 * to be in force before the file is opened, since the parsing is what they contain. A read that
 * fails still becomes a reply, so the exit status tells only whether the reply went out.
 */
#include "core/tables/table_reader.h"

#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "core/tables/ibus_table_db.h"
#include "core/tables/libime_table.h"
#include "core/tables/table_reply.h"

#if defined(__SANITIZE_ADDRESS__)
#define KT_READER_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KT_READER_UNDER_ASAN 1
#endif
#endif

namespace kt {
namespace {

void SetLimit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit limit{soft, hard};
  ::setrlimit(resource, &limit);
}

template <typename Number>
bool ParseNumber(const char* text, Number& value) {
  const char* end = text + std::strlen(text);
  const auto [at, ec] = std::from_chars(text, end, value);
  // The whole text has to be one number in range: "60" gives 60, while "60s" stops at the s, and
  // "" or "-1" gives an error, so those are refused.
  return ec == std::errc() && at == end;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

void LimitTableReader(unsigned cpuSeconds, std::uint64_t memoryBytes) {
  // Past the soft limit SIGXCPU ends the reader; the hard one a second
  // later is SIGKILL, should SIGXCPU be caught.
  SetLimit(RLIMIT_CPU, cpuSeconds, rlim_t(cpuSeconds) + 1);
#ifndef KT_READER_UNDER_ASAN
  SetLimit(RLIMIT_AS, memoryBytes, memoryBytes);
#else
  (void)memoryBytes;
#endif
  // A file size limit of zero covers regular files, not pipes, so the reply can still leave
  // through a pipe.
  SetLimit(RLIMIT_FSIZE, 0, 0);
  SetLimit(RLIMIT_CORE, 0, 0);
  // SQLite opens the file and perhaps a journal; the sanitizers a few more.
  SetLimit(RLIMIT_NOFILE, 32, 32);
  // Nothing kt has open is the reader's business.
  ::close_range(3, ~0u, 0);
}

bool ReaderFormatOfName(const char* name, TableFormat& format) {
  for (TableFormat f : {TableFormat::Libime, TableFormat::IbusTable}) {
    if (std::strcmp(name, FormatName(f)) == 0) {
      format = f;
      return true;
    }
  }
  return false;
}

int RunTableReader(int argc, char** argv) {
  TableFormat format;
  unsigned cpuSeconds = 0;
  std::uint64_t memoryBytes = 0;
  if (argc != 5 || !ReaderFormatOfName(argv[1], format) || !ParseNumber(argv[2], cpuSeconds) ||
      !ParseNumber(argv[3], memoryBytes))
    return 2;
  LimitTableReader(cpuSeconds, memoryBytes);
  const std::string path = argv[4];
  SourceTable table;
  const SourceRead read = format == TableFormat::Libime ? ReadLibimeTable(path, table) : ReadIbusTableDb(path, table);
  return WriteAll(STDOUT_FILENO, EncodeTableReply(read, table)) ? 0 : 1;
}

}  // namespace kt
