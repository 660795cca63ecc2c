/*
 * Words the result of a run for the report box and for the score file, and puts files on disk by
 * writing a temporary one and renaming it. Both texts take their average from AverageSpeed, so the
 * same figures read the same in each. Strings are UTF-8 until ScoreFileBytes turns the header into
 * GBK. A failed ReplaceFile returns a reason, which ScoreFileErrorText can put into a message.
 */
#include "core/practice/score_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "core/text/gbk.h"
#include "core/text/system_reason.h"

namespace kt {
namespace {

// std::tm counts years from 1900 and months from 0. Numbers are not padded with zeros.
std::string DateTime(const std::tm& t) {
  return FormatInteger(t.tm_year + 1900) + "年" + FormatInteger(t.tm_mon + 1) + "月" + FormatInteger(t.tm_mday) + "日" +
         FormatInteger(t.tm_hour) + "点" + FormatInteger(t.tm_min) + "分" + FormatInteger(t.tm_sec) + "秒";
}

// "a/b.sco" gives "a", "/b.sco" gives "/", and a bare "b.sco" gives ".".
std::string Folder(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a path names in the end: a symbolic link is followed to its
// target (also one that does not exist yet), so that the link stays a link.
std::string FollowLinks(std::string path) {
  // The bound ends a circle of links; the path reached by then is returned.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    // One byte more than the link's stated length, so that a filled buffer shows a target that may
    // be cut off. A size given as 0 gets room for 4096.
    std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) break;
    target.resize(static_cast<size_t>(n));
    // A relative target counts from the link's own folder: "/a/s.sco" pointing to "b.sco" becomes
    // "/a/b.sco".
    path = target.front() == '/' ? target : Folder(path) + "/" + target;
  }
  return path;
}

}  // namespace

double AverageSpeed(float scoredChars, int elapsedSeconds) {
  if (elapsedSeconds <= 0) return 0.0;
  // 150 scored characters in 90 seconds give 100.0.
  return static_cast<double>(scoredChars) * 60.0 / elapsedSeconds;
}

std::string ScoreReportText(const PracticeLimits& limits, float typedChars, float scoredChars, float maxSpeed,
                            int elapsedSeconds) {
  std::string text;
  // The opening follows the figures, not the way the run was stopped: a stop by hand with the
  // limit already met reads the same. The wide product below keeps the minutes from overflowing.
  if (limits.limitKind == 1 && typedChars >= limits.countLimit)
    text = "已测试完规定的字数，";
  else if (limits.limitKind == 0 && elapsedSeconds >= static_cast<long long>(limits.timeLimitMinutes) * 60)
    text = "测试时间已到，";
  else
    text = "测试结束，";
  text += "你的测试成绩为：\n\n平均速度 " + FormatOneDecimal(AverageSpeed(scoredChars, elapsedSeconds)) + "个/分  ";
  text += "最高速度 " + FormatOneDecimal(maxSpeed) + "个/分";
  return text;
}

std::string ScoreFileBytes(const ScoreRecord& r) {
  std::string header;
  header += "#开始时间 " + DateTime(r.start) + "\n";
  header += "#结束时间 " + DateTime(r.stop) + "\n";
  header += "#输入总字数 " + FormatOneDecimal(r.typedChars) + "\n";
  header += "#有效字数 " + FormatOneDecimal(r.scoredChars) + "\n";
  header += "#错误字数 " + FormatOneDecimal(r.errorChars) + "\n";
  header += "#输入总时间 " + FormatInteger(r.elapsedSeconds) + "秒\n";
  header += "#平均速度 " + FormatOneDecimal(AverageSpeed(r.scoredChars, r.elapsedSeconds)) + "个/分\n";
  header += "#最高速度 " + FormatOneDecimal(r.maxSpeed) + "个/分\n";
  // Only the header is converted; enteredText is GBK already, and a second conversion would garble
  // it.
  return gbk::FromUtf8(header) + r.enteredText;
}

std::optional<std::string> ReplaceFile(const std::string& name, const std::string& bytes) {
  // The new contents replace the link's target; the temporary file lies
  // next to it, as a rename works only within one file system.
  const std::string path = FollowLinks(name);
  // A file the user made read-only stays as it is.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return SystemReason(errno);

  std::string temp = Folder(path) + "/.score.sco.XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return SystemReason(errno);
  // The mask can be read only by setting it, so it is put back at once. mkstemp makes a file for
  // the owner alone; the mode set here is that of an ordinary new file, 0644 for a mask of 022.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);

  size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than asked; the loop goes on from done.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so that the name does not pass to contents still unwritten. The
  // first error is the one kept, and any error leaves the old file in place.
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temp.c_str());
    return SystemReason(error);
  }
  return std::nullopt;
}

std::string ScoreFileErrorText(const std::string& path, const std::string& reason) {
  return "无法写入成绩文件“" + path + "”：" + reason;
}

}  // namespace kt
