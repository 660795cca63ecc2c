/*
 * Resolves the /proc/self/exe link and drops the file name.
 */
#include "core/setup/program_folder.h"

#include <unistd.h>

#include <vector>

namespace kt {

std::string RunningProgramFolder() {
  std::vector<char> buffer(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink truncates silently, so a completely filled buffer counts as a failure.
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
  const std::string self(buffer.data(), static_cast<std::size_t>(n));
  return self.substr(0, self.rfind('/'));
}

}  // namespace kt
