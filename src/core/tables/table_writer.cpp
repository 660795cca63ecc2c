#include "core/tables/table_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "core/text/system_reason.h"

namespace kt {
namespace {

std::string PathIn(const std::string& folder, const char* name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// One of the six tables on its way into the folder.
struct Slot {
  std::string target;
  std::string temp;    // the new table, until it is renamed over the target
  std::string backup;  // the old table, kept aside until all six are in place
  enum Aside { None, Linked, Moved } aside = None;
  bool existed = false;
  bool replaced = false;
};

// Writes the new table of slot into a temporary file beside its target.
bool WriteTemp(Slot& slot, const std::string& bytes, std::string& error) {
  std::string temp = slot.target + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = "无法写入文件“" + slot.target + "”：" + SystemReason(errno);
    return false;
  }
  slot.temp = temp;
  // mkstemp makes the file private; a table is as readable as any new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int savedErrno = errno;
  if (::close(fd) != 0 || !written) {
    error = "写入文件“" + slot.target + "”时出错：" + SystemReason(written ? errno : savedErrno);
    return false;
  }
  return true;
}

// Whether the target of slot can be replaced by a rename: absent, or not a
// folder (a rename never replaces a folder with a file).
bool CheckTarget(Slot& slot, std::string& error) {
  struct stat info {};
  if (::lstat(slot.target.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    error = "无法替换文件“" + slot.target + "”：" + SystemReason(errno);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    error = "无法替换文件“" + slot.target + "”：" + SystemReason(EISDIR);
    return false;
  }
  slot.existed = true;
  return true;
}

// Keeps the old table of slot under a second name: a hard link, so that the
// table stays in place meanwhile; where the file system has none, the table
// itself moves aside until its replacement comes.
bool KeepAside(Slot& slot, std::string& error) {
  slot.backup = slot.temp + ".old";
  if (::link(slot.target.c_str(), slot.backup.c_str()) == 0) {
    slot.aside = Slot::Linked;
    return true;
  }
  if (errno != EEXIST && ::rename(slot.target.c_str(), slot.backup.c_str()) == 0) {
    slot.aside = Slot::Moved;
    return true;
  }
  error = "无法保留原有的文件“" + slot.target + "”：" + SystemReason(errno);
  return false;
}

// Puts back the old tables of slots, removes the new ones that had no old
// one and every temporary file; error gets what could not be put back.
void Restore(std::array<Slot, 6>& slots, std::string& error) {
  for (Slot& slot : slots) {
    // A link to a table still in place goes; a table moved aside or
    // replaced comes back (rename does nothing between two links of a file).
    if (slot.aside == Slot::Linked && !slot.replaced) {
      ::unlink(slot.backup.c_str());
    } else if (slot.aside != Slot::None) {
      if (::rename(slot.backup.c_str(), slot.target.c_str()) != 0)
        error += "\n原有的文件“" + slot.target + "”保存在“" + slot.backup + "”。";
    } else if (slot.replaced) {
      ::unlink(slot.target.c_str());
    }
    if (!slot.temp.empty() && !slot.replaced) ::unlink(slot.temp.c_str());
  }
}

}  // namespace

std::vector<std::string> ExistingCodeTables(const std::string& folder) {
  std::vector<std::string> names;
  for (const CodeTableFile& file : kCodeTableFiles) {
    struct stat info {};
    if (::stat(PathIn(folder, file.name).c_str(), &info) == 0) names.push_back(file.name);
  }
  return names;
}

bool WriteCodeTables(const std::string& folder, const ImportedTables& imported, std::string& error,
                     const RenameFile& rename) {
  std::array<Slot, 6> slots;
  for (size_t t = 0; t < 6; ++t) slots[t].target = PathIn(folder, kCodeTableFiles[t].name);
  auto fail = [&] {
    Restore(slots, error);
    return false;
  };
  for (size_t t = 0; t < 6; ++t)
    if (!CheckTarget(slots[t], error) ||
        !WriteTemp(slots[t], FormatCodeTable(kCodeTableFiles[t].kind, imported.tables[t]), error))
      return fail();
  for (Slot& slot : slots)
    if (slot.existed && !KeepAside(slot, error)) return fail();
  for (Slot& slot : slots) {
    if (rename(slot.temp.c_str(), slot.target.c_str()) != 0) {
      error = "无法替换文件“" + slot.target + "”：" + SystemReason(errno);
      return fail();
    }
    slot.replaced = true;
  }
  for (const Slot& slot : slots)
    if (slot.aside != Slot::None) ::unlink(slot.backup.c_str());
  return true;
}

}  // namespace kt
