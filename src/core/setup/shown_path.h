#pragma once
// A path as a message shows it: the path's bytes are the file system's and
// need not be UTF-8, while the messages are.

#include <string>
#include <string_view>

namespace kt {

// The bytes of path with each byte that is not part of a well-formed UTF-8
// character written as \xHH, so that a name the user typed in another
// encoding shows as what it is rather than as "�".
std::string ShownPath(std::string_view path);

}  // namespace kt
