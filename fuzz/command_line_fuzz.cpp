// Any arguments (the input split at NUL bytes) on kt's command line and on
// the table import's: read without a crash; an error says what was wrong in
// well-formed UTF-8 whatever bytes it quotes; a path read is the bytes of an
// argument as given.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/setup/command_line.h"
#include "core/setup/shown_path.h"

namespace {

// Whether value is an argument, or what follows the "=" of one.
bool CameFrom(const std::string& value, const std::vector<std::string>& arguments) {
  for (const std::string& a : arguments) {
    if (a == value) return true;
    const size_t equals = a.find('=');
    if (equals != std::string::npos && a.compare(equals + 1, std::string::npos, value) == 0) return true;
  }
  return false;
}

void Check(const kt::CommandLine& c, const std::vector<std::string>& arguments) {
  if ((c.action == kt::CommandLine::Error) == c.error.empty()) abort();
  if (kt::ShownPath(c.error) != c.error) abort();
  if (c.action == kt::CommandLine::Error) return;
  if (!c.workDir.empty() && !CameFrom(c.workDir, arguments)) abort();
  if (!c.importSource.empty() && !CameFrom(c.importSource, arguments)) abort();
  if (!c.importInto.empty() && !CameFrom(c.importInto, arguments)) abort();
  if (c.action == kt::CommandLine::ImportTable && c.importSource.empty()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments;
  for (size_t start = 0; start <= input.size() && arguments.size() < 64;) {
    const size_t end = std::min(input.find('\0', start), input.size());
    arguments.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  Check(kt::ParseCommandLine(arguments), arguments);
  Check(kt::ParseImportTableLine(arguments), arguments);
  return 0;
}
