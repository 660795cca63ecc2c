// A table reader that misbehaves as the table's first word says, for the
// tests of the limits kt reads tables under (isolated_read_test.cpp): it
// takes the real reader's command line and limits, then crashes, spins,
// sleeps, floods its output, takes memory, or sends a reply that is not one;
// any other file it reads as the real reader does.
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/tables/table_reader.h"
#include "core/tables/table_reply.h"

// As the real reader's: AddressSanitizer's stand-in for the memory limit.
extern "C" const char* __asan_default_options() {
  return "max_allocation_size_mb=2048:hard_rss_limit_mb=2048:detect_leaks=0";
}

namespace {

void Send(const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string GoodReply() {
  kt::SourceTable table;
  table.entries.push_back({"a", "工"});
  kt::SourceRead read;
  read.ok = true;
  return kt::EncodeTableReply(read, table);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  kt::LimitTableReader(static_cast<unsigned>(std::stoul(argv[2])), std::stoull(argv[3]));
  std::string word;
  std::ifstream(argv[4]) >> word;
  volatile std::uint64_t spin = 0;
  if (word == "crash") std::raise(SIGSEGV);
  if (word == "abort") std::abort();
  if (word == "spin")
    for (;;) spin = spin + 1;
  if (word == "sleep")
    for (;;) ::pause();
  if (word == "flood") {
    const std::string block(1 << 16, 'x');
    for (;;) Send(block);
  }
  if (word == "hog") {
    std::vector<char> memory(std::size_t{8} << 30, 1);
    return memory[12345];
  }
  if (word == "torn") {
    const std::string reply = GoodReply();
    Send(reply.substr(0, reply.size() - 1));
    return 0;
  }
  if (word == "longer") {
    Send(GoodReply() + "x");
    return 0;
  }
  if (word == "failing") {
    Send(GoodReply());
    return 3;
  }
  if (word == "lingering") {
    Send(GoodReply());
    ::close(STDOUT_FILENO);
    for (;;) ::pause();
  }
  return kt::RunTableReader(argc, argv);
}
