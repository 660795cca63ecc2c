#pragma once
// Changes to a file that its length and modification time do or do not
// show, for the tests of what tells a file read earlier from the file now.
// Each returns whether it succeeded.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace kt {

// Rewrites the file where it stands with bytes of the same length and gives
// it back the modification time it had: only a second read sees the change.
inline bool RewriteKeepingItsTime(const std::string& path, const std::string& bytes) {
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) return false;
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) return false;
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  const bool done =
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::futimens(fd, times) == 0;
  ::close(fd);
  return done;
}

// Moves the file's modification time by seconds, as a later save would.
inline bool MoveModificationTime(const std::string& path, long seconds) {
  struct stat now {};
  if (::stat(path.c_str(), &now) != 0) return false;
  struct timespec times[2] = {now.st_atim, now.st_mtim};
  times[1].tv_sec += seconds;
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace kt
