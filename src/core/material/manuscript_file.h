#pragma once
// Reading a whole material file (a manuscript or a code table) into memory,
// with the outcomes the callers tell apart.

#include <cstdint>
#include <optional>
#include <string>

namespace kt {

// Larger files are refused instead of exhausting memory.
inline constexpr std::uint64_t kMaxMaterialFileBytes = 64ull * 1024 * 1024;

// What tells one state of a file from another without reading it: the file
// (device and inode), its length and its last modification time.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t bytes = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at path as it is now; nullopt for none.
std::optional<FileStamp> StampOf(const std::string& path);

struct FileRead {
  enum Status { Ok, NotOpened, TooLarge, ReadFailed };
  Status status = NotOpened;
  std::string bytes;   // the whole file when Ok
  std::string reason;  // the system's reason when NotOpened or ReadFailed
  FileStamp stamp;     // of the file as it was opened, when Ok
};

// Opens path read-only. A folder or anything but a regular file counts as
// not opened, as a missing or forbidden file does. With roomToWiden the
// bytes have the capacity to become twice as many, so that the manuscript
// rule can widen them where they stand (room never written takes no memory).
FileRead ReadMaterialFile(const std::string& path, bool roomToWiden = false);

// Whether path names a regular file (through links), found without opening
// it, so that a FIFO is never waited on; otherwise failure says why, as
// ReadMaterialFile would.
bool IsRegularFile(const std::string& path, FileRead& failure);

// The first maxBytes bytes of a regular file, as they are; fileBytes is its
// whole length. False for a folder or a file that cannot be read.
bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes, std::uint64_t& fileBytes);

// The message shown for an outcome other than Ok, naming the file.
std::string DescribeReadFailure(const std::string& path, const FileRead& read);

}  // namespace kt
