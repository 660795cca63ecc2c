// The reasons of failed file operations read in Chinese whatever the locale
// (the tests run in the C locale, where the system's own words are English),
// and the readers of material files give them for what they meet on disk.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "core/material/manuscript_file.h"
#include "core/practice/score_report.h"
#include "core/text/system_reason.h"
#include "temp_folder.h"

namespace kt {
namespace {

TEST(SystemReason, CommonCausesInChinese) {
  struct Case {
    int error;
    const char* reason;
  } cases[] = {
      {ENOENT, "不存在"},
      {EACCES, "没有权限"},
      {EPERM, "没有权限"},
      {EISDIR, "是文件夹"},
      {ENOSPC, "磁盘已满"},
      {EDQUOT, "磁盘已满"},
      {ENOTDIR, "路径中有一段不是文件夹"},
      {EROFS, "所在的磁盘只能读，不能写"},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemReason(c.error), c.reason) << c.error;
  // A cause without words of its own keeps its number and the system's words.
  EXPECT_EQ(SystemReason(EPROTO).rfind("系统错误 " + std::to_string(EPROTO) + "（", 0), 0u) << SystemReason(EPROTO);
}

TEST(SystemReason, SqliteCodesInChinese) {
  struct Case {
    int code;
    const char* reason;
  } cases[] = {
      {SQLITE_CANTOPEN, "无法打开"},
      {SQLITE_NOTADB, "不是 SQLite 数据库"},
      {SQLITE_CORRUPT, "数据库已损坏"},
      {SQLITE_IOERR_READ, "磁盘读写出错"},
      {SQLITE_TOOBIG, "数据过长"},
      {SQLITE_INTERRUPT, "读取已中止"},
      {SQLITE_ERROR, "SQLite 错误 1（no such table: x）"},
  };
  for (const Case& c : cases) EXPECT_EQ(SqliteReason(c.code, "no such table: x"), c.reason) << c.code;
}

class FileReasonTest : public InTempFolder {};

TEST_F(FileReasonTest, ReadersNameWhatTheyMeet) {
  std::filesystem::create_directory("folder.txt");
  ASSERT_EQ(::mkfifo("fifo.txt", 0600), 0);
  struct Case {
    const char* path;
    const char* reason;
  } cases[] = {
      {"missing.txt", "不存在"},
      {"folder.txt", "是文件夹"},
      {"fifo.txt", "不是普通文件"},
      {"missing/x.txt", "不存在"},
  };
  for (const Case& c : cases) {
    const FileRead read = ReadMaterialFile(c.path);
    EXPECT_EQ(read.status, FileRead::NotOpened) << c.path;
    EXPECT_EQ(read.reason, c.reason) << c.path;
    EXPECT_EQ(DescribeReadFailure(c.path, read), std::string("无法打开文件“") + c.path + "”：" + c.reason);
    FileRead failure;
    EXPECT_FALSE(IsRegularFile(c.path, failure)) << c.path;
    EXPECT_EQ(failure.reason, c.reason) << c.path;
  }
  // What stands where a file is to be made: nothing where it is missing or
  // a file is there.
  std::filesystem::create_directory("dir");
  {
    std::FILE* f = std::fopen("plain", "w");
    std::fclose(f);
  }
  const struct {
    const char* path;
    const char* inTheWay;
  } ways[] = {
      {"missing.sqlite", ""},
      {"plain", ""},
      {"folder.txt", "是文件夹"},
      {"fifo.txt", "不是普通文件"},
      {"plain/x.sqlite", "路径中有一段不是文件夹"},
      {"dir/x.sqlite", ""},
  };
  for (const auto& w : ways) EXPECT_EQ(InTheWayOf(w.path), w.inTheWay) << w.path;
  // A score file that cannot be replaced says why in the same words.
  EXPECT_EQ(ReplaceFile("missing/score.sco", "x"), std::optional<std::string>("不存在"));
}

}  // namespace
}  // namespace kt
