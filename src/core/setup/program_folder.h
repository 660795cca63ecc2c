#pragma once
// Where the running program's file is: the folder the programs and modules
// that kt installs beside it are found from, the same in the build tree and
// when installed. Read from /proc/self/exe as bytes, never from PATH.

#include <string>

namespace kt {

// The folder of the running program's file, without a trailing '/'; empty
// when it cannot be read.
std::string RunningProgramFolder();

}  // namespace kt
