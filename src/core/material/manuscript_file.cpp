/*
 * Reads regular files into memory, whole or only their beginning, and words the message for a read
 * that failed. The two readers open first and then judge the open descriptor, so the check and the
 * read concern the same file even if the path is replaced meanwhile. The length found there sizes
 * the buffer of a whole read and goes into the stamp, which a later StampOf of the path can be
 * compared with.
 */
#include "core/material/manuscript_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/text/system_reason.h"

namespace kt {

namespace {

FileStamp StampFrom(const struct stat& info) {
  // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::uint64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// A large file's bytes go into memory in 2 MiB pages where the system allows
// them: the read then takes a fault per 2 MiB instead of one per 4 KiB, most
// of its time. Untouched room (a manuscript's room to widen) still takes no
// memory. Asked for before the first byte is written.
void AskForLargePages(std::string& bytes) {
  constexpr std::size_t kLargePage = 2 * 1024 * 1024;
  // From 4 MiB on, at least one whole aligned 2 MiB page lies inside the buffer wherever it
  // starts.
  if (bytes.capacity() < 2 * kLargePage) return;
  const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
  // The range is rounded inwards, so that the advice never reaches memory outside the buffer: 8
  // MiB starting at 3 MiB gives 4 to 10 MiB. The result is ignored because the advice only affects
  // speed.
  const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (start + bytes.capacity()) & ~(kLargePage - 1);
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return StampFrom(info);
}

FileRead ReadMaterialFile(const std::string& path, bool roomToWiden) {
  FileRead result;
  // O_NONBLOCK keeps the open from waiting for a writer when path is a FIFO, which the check below
  // then refuses.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    result.reason = SystemReason(errno);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.reason = S_ISDIR(info.st_mode) ? SystemReason(EISDIR) : kNotRegularFileReason;
    ::close(fd);
    return result;
  }
  // Checked before any memory is reserved; a file of exactly the limit is still read.
  if (static_cast<std::uint64_t>(info.st_size) > kMaxMaterialFileBytes) {
    result.status = FileRead::TooLarge;
    ::close(fd);
    return result;
  }
  // The order matters: resize writes zeros and so touches the pages, which is why the advice comes
  // before it. As the room is already reserved, resize doesn't move the buffer away from the
  // advised range.
  result.bytes.reserve((roomToWiden ? 2 : 1) * static_cast<size_t>(info.st_size));
  AskForLargePages(result.bytes);
  result.bytes.resize(static_cast<size_t>(info.st_size));
  size_t done = 0;
  // A read may deliver less than asked, so each turn continues at done; an interrupted one is
  // simply repeated.
  while (done < result.bytes.size()) {
    ssize_t n = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.status = FileRead::ReadFailed;
      result.reason = SystemReason(errno);
      // A part of a file is never handed on as its content.
      result.bytes.clear();
      ::close(fd);
      return result;
    }
    if (n == 0) break;  // the file shrank while we read it: keep what is there
    done += static_cast<size_t>(n);
  }
  // Cuts off the zeros left by resize if the file shrank. Bytes appended after fstat are not read.
  result.bytes.resize(done);
  ::close(fd);
  result.status = FileRead::Ok;
  // The stamp dates from before the read, so a change made during it that alters length or
  // modification time shows up in a later comparison.
  result.stamp = StampFrom(info);
  return result;
}

bool IsRegularFile(const std::string& path, FileRead& failure) {
  struct stat info {};
  // Set before the checks, hence also on success: the return value decides, not failure.
  failure.status = FileRead::NotOpened;
  if (::stat(path.c_str(), &info) != 0) {
    failure.reason = SystemReason(errno);
    return false;
  }
  if (S_ISREG(info.st_mode)) return true;
  failure.reason = S_ISDIR(info.st_mode) ? SystemReason(EISDIR) : kNotRegularFileReason;
  return false;
}

bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes, std::uint64_t& fileBytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  fileBytes = static_cast<std::uint64_t>(info.st_size);
  // The buffer takes maxBytes whatever the file's length, and is cut to the bytes received at the
  // end.
  bytes.assign(maxBytes, '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(done);
  return true;
}

// Meant for failures only, as any status not named here gets the read-error text. The limit is
// written out in the message and has to follow kMaxMaterialFileBytes.
std::string DescribeReadFailure(const std::string& path, const FileRead& read) {
  if (read.status == FileRead::NotOpened) return "无法打开文件“" + path + "”：" + read.reason;
  if (read.status == FileRead::TooLarge) return "文件“" + path + "”太大（超过 64 MiB），没有读入。";
  return "读取文件“" + path + "”时出错：" + read.reason;
}

}  // namespace kt
