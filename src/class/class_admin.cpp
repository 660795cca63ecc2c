#include "class/class_admin.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/text/system_reason.h"

namespace kt {
namespace {

bool Exec(PGconn* conn, const char* sql, std::string& error) {
  PGresult* r = PQexec(conn, sql);
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  if (!ok) error = PQresultErrorMessage(r);
  PQclear(r);
  return ok;
}

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string Field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool AddStudents(PGconn* conn, const std::vector<Student>& students, const std::string& passwordsPath,
                 std::string& error) {
  // The file first, new and the owner's alone, before any login is made.
  const int fd = ::open(passwordsPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "未能新建密码文件“" + passwordsPath + "”：" + SystemReason(errno);
    return false;
  }
  std::string lines = "学号,姓名,登录名,初始密码\n";
  bool ok = Exec(conn, "BEGIN", error);
  for (std::size_t i = 0; ok && i < students.size(); ++i) {
    const Student& s = students[i];
    const std::string password = NewPassword();
    if (password.empty()) {
      error = "未能取得随机数，没有生成初始密码";
      ok = false;
      break;
    }
    // The server is sent the password's verifier, made here.
    char* verifier = PQencryptPasswordConn(conn, password.c_str(), StudentLogin(s.number).c_str(), "scram-sha-256");
    if (!verifier) {
      error = std::string("未能生成初始密码：") + PQerrorMessage(conn);
      ok = false;
      break;
    }
    const char* values[] = {s.name.c_str(), s.number.c_str(), verifier};
    PGresult* r = PQexecParams(conn, "SELECT kt.add_student($1, $2, $3)", 3, nullptr, values, nullptr, nullptr, 0);
    PQfreemem(verifier);
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) {
      lines += Field(s.number) + "," + Field(s.name) + "," + PQgetvalue(r, 0, 0) + "," + password + "\n";
    } else {
      // The server's reason, which names the student, never the password.
      const char* reason = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
      error = "未能添加学生“" + s.name + "”（" + s.number + "）：" + (reason ? reason : PQerrorMessage(conn));
      ok = false;
    }
    PQclear(r);
  }
  if (ok && !(WriteAll(fd, lines) && ::fsync(fd) == 0)) {
    error = "未能写入密码文件“" + passwordsPath + "”：" + SystemReason(errno);
    ok = false;
  }
  ::close(fd);
  if (ok && Exec(conn, "COMMIT", error)) return true;
  std::string ignored;
  Exec(conn, "ROLLBACK", ignored);
  ::unlink(passwordsPath.c_str());
  return false;
}

}  // namespace kt
