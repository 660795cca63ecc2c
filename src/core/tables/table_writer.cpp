#include "core/tables/table_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

std::vector<std::string> ExistingCodeTables(const std::string& folder) {
  std::vector<std::string> names;
  for (const CodeTableFile& file : kCodeTableFiles) {
    struct stat info {};
    if (::stat(PathIn(folder, file.name).c_str(), &info) == 0) names.push_back(file.name);
  }
  return names;
}

bool WriteCodeTables(const std::string& folder, const ImportedTables& imported, std::string& error) {
  std::vector<std::string> temps;
  auto removeTemps = [&temps] {
    for (const std::string& t : temps) ::unlink(t.c_str());
  };
  for (size_t t = 0; t < 6; ++t) {
    const std::string target = PathIn(folder, kCodeTableFiles[t].name);
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
      error = "无法写入文件“" + target + "”：" + SystemReason(errno);
      removeTemps();
      return false;
    }
    temps.push_back(temp);
    // mkstemp makes the file private; a table is as readable as any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    const bool written = WriteAll(fd, FormatCodeTable(kCodeTableFiles[t].kind, imported.tables[t])) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    if (::close(fd) != 0 || !written) {
      error = "写入文件“" + target + "”时出错：" + SystemReason(written ? errno : savedErrno);
      removeTemps();
      return false;
    }
  }
  for (size_t t = 0; t < 6; ++t) {
    const std::string target = PathIn(folder, kCodeTableFiles[t].name);
    if (::rename(temps[t].c_str(), target.c_str()) != 0) {
      error = "无法替换文件“" + target + "”：" + SystemReason(errno);
      for (size_t k = t; k < 6; ++k) ::unlink(temps[k].c_str());
      return false;
    }
  }
  return true;
}

}  // namespace kt
