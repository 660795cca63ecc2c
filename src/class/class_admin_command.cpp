/*
 * Runs one step per call: it connects, branches on the command's step and turns the outcome into
 * an exit code, 0 for done and 1 for failed. The connection comes before the step reads its file,
 * so a refused login is reported ahead of a bad list or manuscript. The steps check their input
 * and word the messages, leaving most of the SQL to the functions of class_admin. The terminal
 * password prompt stands apart and has the shape RunClassAdminCommand expects of its askPassword.
 */
#include "class/class_admin_command.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "class/class_admin.h"
#include "class/class_schema.h"
#include "class/server_reply.h"
#include "core/classroom/ranking.h"
#include "core/classroom/student_list.h"
#include "core/material/manuscript_file.h"
#include "core/practice/score_report.h"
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
  // Read before migrating, because afterwards an up-to-date database and one just built look the
  // same.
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
    // Prints the whole set of problems before failing, so the teacher can mend the list in one go.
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
  // The bytes are moved out of read here; from this point the text is taken from decoded.
  const DecodedManuscript decoded = DecodeManuscriptBytes(std::move(read.bytes));
  if (decoded.encoding == ManuscriptEncoding::NotText)
    return Fail(err, "“" + ShownPath(c.file) + "”不是文本文件，没有发布。");
  // A byte search is enough in GBK, as second bytes start at 0x40 and so cannot be a space, tab or
  // line end. A file holding only "\r\n" is refused.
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
  // The end is shown in the time zone of the machine running the command, while the test itself
  // stores UTC seconds.
  const std::time_t end = c.openUntil;
  std::tm local{};
  localtime_r(&end, &local);
  std::strftime(until, sizeof until, "%Y-%m-%d %H:%M", &local);
  std::fprintf(out, "已发布测验“%s”，开放到 %s。\n", c.title.c_str(), until);
  return 0;
}

int Results(PGconn* conn, const ClassAdminCommand& c, std::FILE* out, std::FILE* err) {
  // The title is looked for first, so that a title mistyped is told as such
  // rather than as a test without results.
  const char* values[] = {c.title.c_str()};
  PGresult* found =
      PQexecParams(conn, "SELECT count(*) FROM kt.tests WHERE title = $1", 1, nullptr, values, nullptr, nullptr, 0);
  // The value may be read only after the status check; count(*) then gives exactly one row, "0"
  // for an unknown title.
  const bool known = PQresultStatus(found) == PGRES_TUPLES_OK && std::string_view(PQgetvalue(found, 0, 0)) == "1";
  const bool read = PQresultStatus(found) == PGRES_TUPLES_OK;
  std::string error = read ? "" : ServerReason(found, conn);
  PQclear(found);
  if (!read) return Fail(err, "未能读取测验“" + c.title + "”：" + error);
  if (!known) return Fail(err, "没有名为“" + c.title + "”的测验。");
  std::vector<RankingRow> rows;
  if (!ReadRanking(conn, c.title, rows, error)) return Fail(err, error);
  if (c.csvFile.empty()) {
    if (rows.empty()) {
      std::fprintf(out, "测验“%s”还没有成绩。\n", c.title.c_str());
    } else {
      std::fputs(RankingText(rows).c_str(), out);
    }
    return 0;
  }
  // ReplaceFile gives a reason only on failure. Unlike the terminal branch above, a test without
  // results still writes the file and reports 0 students.
  if (auto reason = ReplaceFile(c.csvFile, RankingCsv(rows)))
    return Fail(err, "未能写入“" + ShownPath(c.csvFile) + "”：" + *reason);
  std::fprintf(out, "测验“%s”的 %zu 名学生的成绩已写入“%s”。\n", c.title.c_str(), rows.size(),
               ShownPath(c.csvFile).c_str());
  return 0;
}

}  // namespace

// The connection closes itself when conn goes out of scope, whichever step returns.
int RunClassAdminCommand(const ClassAdminCommand& command, const PasswordAsker& askPassword, std::FILE* out,
                         std::FILE* err) {
  std::string error;
  const ClassConnection conn = ConnectToClass(command.connection, askPassword, error);
  if (!conn) return Fail(err, error);
  switch (command.step) {
    case ClassAdminCommand::Init: return Init(conn.get(), out, err);
    case ClassAdminCommand::AddStudents: return AddStudentsOfList(conn.get(), command, out, err);
    case ClassAdminCommand::Publish: return Publish(conn.get(), command, out, err);
    case ClassAdminCommand::Results: return Results(conn.get(), command, out, err);
  }
  return 1;
}

std::optional<std::string> AskPasswordOnTerminal(const std::string& login) {
  // The terminal is opened directly, so the prompt and the answer do not mix with redirected
  // standard input or output.
  const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (tty < 0) return std::nullopt;
  const std::string prompt = "“" + login + "”的密码：";
  (void)!::write(tty, prompt.data(), prompt.size());
  termios before{};
  const bool isTerminal = ::tcgetattr(tty, &before) == 0;
  if (isTerminal) {
    // Only echo is turned off: line editing still works, so a backspace mends a typing slip. The
    // settings in before are kept to be put back, and TCSAFLUSH drops anything typed ahead of the
    // prompt.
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
      // End of input or a read error means no password only if nothing was typed; after "ab" it
      // yields "ab". Enter alone leaves ended false and so returns an empty password, not nullopt.
      ended = password.empty();
      break;
    }
    if (c == '\n' || c == '\r') break;
    password += c;
  }
  // Must run on each way out of the loop, or the teacher's shell would be left without echo. The
  // newline after it stands in for the Enter that was not shown.
  if (isTerminal) ::tcsetattr(tty, TCSAFLUSH, &before);
  (void)!::write(tty, "\n", 1);
  ::close(tty);
  if (ended) return std::nullopt;
  return password;
}

}  // namespace kt
