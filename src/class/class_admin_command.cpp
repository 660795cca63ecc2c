#include "class/class_admin_command.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "class/class_admin.h"
#include "class/class_schema.h"
#include "core/classroom/student_list.h"
#include "core/material/manuscript_file.h"
#include "core/setup/shown_path.h"
#include "core/text/manuscript_encoding.h"

namespace kt {
namespace {

// One sentence to err; the exit code of a failed step.
int Fail(std::FILE* err, const std::string& sentence) {
  std::fprintf(err, "kt: %s\n", sentence.c_str());
  return 1;
}

int Init(PGconn* conn, std::FILE* out, std::FILE* err) {
  const int before = ClassSchemaVersion(conn);
  std::string error;
  if (!MigrateClassDatabase(conn, error)) return Fail(err, "未能建立班级数据库：" + error);
  if (before == kClassSchemaVersion)
    std::fprintf(out, "班级数据库已是第 %d 版，无须改动。\n", kClassSchemaVersion);
  else
    std::fprintf(out, "班级数据库已建到第 %d 版。\n", kClassSchemaVersion);
  return 0;
}

int AddStudentsOfList(PGconn* conn, const ClassAdminCommand& c, std::FILE* out, std::FILE* err) {
  const FileRead read = ReadMaterialFile(c.file);
  if (read.status != FileRead::Ok) return Fail(err, DescribeReadFailure(c.file, read));
  const StudentList list = ParseStudentList(read.bytes);
  // A list is taken whole or not at all: a line left out would be a student
  // without a login on the day of the test.
  if (!list.problems.empty()) {
    for (const std::string& problem : list.problems) std::fprintf(err, "kt: %s\n", problem.c_str());
    return Fail(err, "“" + ShownPath(c.file) + "”有上面这些问题，没有添加任何学生。");
  }
  if (list.students.empty()) return Fail(err, "“" + ShownPath(c.file) + "”中没有学生。");
  std::string error;
  if (!AddStudents(conn, list.students, c.passwordsFile, error)) return Fail(err, error + "没有添加任何学生。");
  std::fprintf(out, "已添加 %zu 名学生。登录名和初始密码在“%s”，只有你能读。\n", list.students.size(),
               ShownPath(c.passwordsFile).c_str());
  return 0;
}

int Publish(PGconn* conn, const ClassAdminCommand& c, std::FILE* out, std::FILE* err) {
  FileRead read = ReadMaterialFile(c.file);
  if (read.status != FileRead::Ok) return Fail(err, DescribeReadFailure(c.file, read));
  const DecodedManuscript decoded = DecodeManuscriptBytes(std::move(read.bytes));
  if (decoded.encoding == ManuscriptEncoding::NotText)
    return Fail(err, "“" + ShownPath(c.file) + "”不是文本文件，没有发布。");
  if (decoded.gbk.find_first_not_of(" \t\r\n") == std::string::npos)
    return Fail(err, "“" + ShownPath(c.file) + "”是空的，没有发布。");
  ClassTest test;
  test.title = c.title;
  test.manuscript = decoded.gbk;
  test.entryMode = c.entryMode;
  test.limitKind = c.limitKind;
  test.limitValue = c.limitValue;
  test.openFromUtc = c.openFrom;
  test.openUntilUtc = c.openUntil;
  std::string error;
  if (PublishTest(conn, test, error) < 0) return Fail(err, error);
  const std::string notice = DecodingNotice(decoded);
  if (!notice.empty()) std::fprintf(out, "%s\n", notice.c_str());
  char until[32] = "";
  const std::time_t end = c.openUntil;
  std::tm local{};
  localtime_r(&end, &local);
  std::strftime(until, sizeof until, "%Y-%m-%d %H:%M", &local);
  std::fprintf(out, "已发布测验“%s”，开放到 %s。\n", c.title.c_str(), until);
  return 0;
}

}  // namespace

int RunClassAdminCommand(const ClassAdminCommand& command, const PasswordAsker& askPassword, std::FILE* out,
                         std::FILE* err) {
  std::string error;
  const ClassConnection conn = ConnectToClass(command.connection, askPassword, error);
  if (!conn) return Fail(err, error);
  switch (command.step) {
    case ClassAdminCommand::Init: return Init(conn.get(), out, err);
    case ClassAdminCommand::AddStudents: return AddStudentsOfList(conn.get(), command, out, err);
    case ClassAdminCommand::Publish: return Publish(conn.get(), command, out, err);
    case ClassAdminCommand::Results: return Fail(err, "results");
  }
  return 1;
}

std::optional<std::string> AskPasswordOnTerminal(const std::string& login) {
  const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (tty < 0) return std::nullopt;
  const std::string prompt = "“" + login + "”的密码：";
  (void)!::write(tty, prompt.data(), prompt.size());
  termios before{};
  const bool isTerminal = ::tcgetattr(tty, &before) == 0;
  if (isTerminal) {
    termios quiet = before;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(tty, TCSAFLUSH, &quiet);
  }
  std::string password;
  char c = 0;
  bool ended = false;
  while (true) {
    const ssize_t n = ::read(tty, &c, 1);
    if (n <= 0) {
      ended = password.empty();
      break;
    }
    if (c == '\n' || c == '\r') break;
    password += c;
  }
  if (isTerminal) ::tcsetattr(tty, TCSAFLUSH, &before);
  (void)!::write(tty, "\n", 1);
  ::close(tty);
  if (ended) return std::nullopt;
  return password;
}

}  // namespace kt
