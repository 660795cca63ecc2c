#pragma once
// How a table of a format kt does not own is read: by the table reader, a
// child process (isolated_read.h), within limits, and until when.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace kt {

struct ReaderLimits {
  // The time the parent waits for the reply before it ends the reader.
  std::chrono::milliseconds wallTime{60'000};
  unsigned cpuSeconds = 60;
  // The largest installed tables take a few hundred MB to read.
  std::uint64_t memoryBytes = std::uint64_t{2} << 30;
  // The largest reply taken: the reader is ended when it sends more.
  std::uint64_t replyBytes = std::uint64_t{512} << 20;
};

struct TableReading {
  std::string reader;  // the reader's program; empty for the one installed with kt
  ReaderLimits limits;
  // Polled while the reader runs: once set, the reader is ended and the
  // read is cancelled. None: the read is waited for.
  const std::atomic<bool>* cancel = nullptr;
};

// The installed reader within the usual limits, until cancel is set.
inline TableReading ReadingUntil(const std::atomic<bool>& cancel) {
  TableReading how;
  how.cancel = &cancel;
  return how;
}

}  // namespace kt
