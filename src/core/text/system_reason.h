#pragma once
// Why a file operation failed, in the words of the program's own messages
// (UTF-8): the common causes in Chinese whatever the locale, the system's
// own words kept only beside a cause the program has no words for.

#include <string>

namespace kt {

// The reason for an errno value.
std::string SystemReason(int error);

// A path that names a FIFO, a device or a socket instead of a file.
inline constexpr const char* kNotRegularFileReason = "不是普通文件";

// What stands where a file is to be opened or made: a folder, something
// that is not a file, or a path through something that is not a folder
// (with its reason); empty when nothing does (a file is there, or nothing
// yet).
std::string InTheWayOf(const std::string& path);

// The reason for an SQLite result code (primary or extended); detail is
// SQLite's own message, added only to a code without a reason of its own.
std::string SqliteReason(int resultCode, const std::string& detail = {});

}  // namespace kt
