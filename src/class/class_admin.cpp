/*
 * Carries out the teacher's work as SQL on a connection the caller has opened and keeps, passing
 * values as parameters instead of pasting them into the statements. Adding students ties a local
 * file to one transaction: the file is created first, filled and synced before COMMIT, and removed
 * when a later step fails. Publishing is a single INSERT that returns the new row's id, and a
 * ranking is found by turning its title into an id for ReadRankingOf.
 */
#include "class/class_admin.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "class/class_teacher_reads.h"
#include "class/server_reply.h"
#include "core/text/csv_field.h"
#include "core/text/system_reason.h"

namespace kt {
namespace {

// One write may take only part of the bytes, so the loop goes on from done: if 60 of 100 are
// taken, the next call offers the last 40. After false, part of the text may already be in the
// file.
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

// Opens its own transaction, so the caller must not have one open: the COMMIT here would end that
// one too.
bool AddStudents(PGconn* conn, const std::vector<Student>& students, const std::string& passwordsPath,
                 std::string& error) {
  // The file first, new and the owner's alone, before any login is made.
  const int fd = ::open(passwordsPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // Returns without the unlink below, since a file already at this path is not ours to remove.
  if (fd < 0) {
    error = "未能新建密码文件“" + passwordsPath + "”：" + SystemReason(errno);
    return false;
  }
  std::string lines = "学号,姓名,登录名,初始密码\n";
  bool ok = RunStatement(conn, "BEGIN", error);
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
    // The verifier is libpq's memory: it must outlive PQexecParams, which reads it through values,
    // and is then freed with PQfreemem.
    if (!verifier) {
      error = std::string("未能生成初始密码：") + PQerrorMessage(conn);
      ok = false;
      break;
    }
    const char* values[] = {s.name.c_str(), s.number.c_str(), verifier};
    PGresult* r = PQexecParams(conn, "SELECT kt.add_student($1, $2, $3)", 3, nullptr, values, nullptr, nullptr, 0);
    PQfreemem(verifier);
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) {
      lines += CsvField(s.number) + "," + CsvField(s.name) + "," + PQgetvalue(r, 0, 0) + "," + password + "\n";
    } else {
      // The server's reason, which names the student, never the password.
      error = "未能添加学生“" + s.name + "”（" + s.number + "）：" + ServerReason(r, conn);
      ok = false;
    }
    PQclear(r);
  }
  // Synced before COMMIT, while a full disk can still be answered with a rollback; after it, the
  // logins would exist with their passwords lost.
  if (ok && !(WriteAll(fd, lines) && ::fsync(fd) == 0)) {
    error = "未能写入密码文件“" + passwordsPath + "”：" + SystemReason(errno);
    ok = false;
  }
  ::close(fd);
  if (ok && RunStatement(conn, "COMMIT", error)) return true;
  // The rollback's own message goes to ignored, so that error keeps the first reason.
  std::string ignored;
  RunStatement(conn, "ROLLBACK", ignored);
  ::unlink(passwordsPath.c_str());
  return false;
}

std::int64_t PublishTest(PGconn* conn, const ClassTest& test, std::string& error) {
  const std::string entryMode = std::to_string(test.entryMode), limitKind = std::to_string(test.limitKind),
                    limitValue = SqlFigure(test.limitValue), from = std::to_string(test.openFromUtc),
                    until = std::to_string(test.openUntilUtc);
  // The manuscript's bytes go as binary, as they are.
  const char* values[] = {test.title.c_str(), test.manuscript.data(), entryMode.c_str(), limitKind.c_str(),
                          limitValue.c_str(), from.c_str(),           until.c_str()};
  // libpq looks at a length only for a binary parameter; the text ones end at their NUL.
  const int lengths[] = {0, static_cast<int>(test.manuscript.size()), 0, 0, 0, 0, 0};
  const int formats[] = {0, 1, 0, 0, 0, 0, 0};
  PGresult* r = PQexecParams(conn,
                             "INSERT INTO kt.tests (title, manuscript, entry_mode, limit_kind, limit_value, open_from,"
                             " open_until) VALUES ($1, $2, $3, $4, $5,"
                             " CASE WHEN $6::bigint = 0 THEN now() ELSE to_timestamp($6::bigint) END,"
                             " to_timestamp($7::bigint)) RETURNING id",
                             7, nullptr, values, lengths, formats, 0);
  std::int64_t id = -1;
  if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) {
    id = std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10);
  } else {
    // The server's rules a teacher's line can break, said in Chinese.
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    // The state is null when the failure did not come from the server, such as a lost connection;
    // the empty code then falls through to ServerReason.
    const std::string_view code = state ? state : "";
    error = "未能发布测验“" + test.title + "”：" +
            (code == "23505"   ? std::string("已有同名的测验")
             : code == "23514" ? std::string("测验的结束时间要在开始时间之后")
                               : ServerReason(r, conn));
  }
  PQclear(r);
  return id;
}

bool ReadRanking(PGconn* conn, const std::string& title, std::vector<RankingRow>& rows, std::string& error) {
  const char* values[] = {title.c_str()};
  PGresult* r = PQexecParams(conn, "SELECT id FROM kt.tests WHERE title = $1", 1, nullptr, values, nullptr, nullptr, 0);
  const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
  if (!ok) error = "未能读取测验“" + title + "”的成绩：" + ServerReason(r, conn);
  // An id of 0 stands for no such title; the call then returns true and leaves rows as they were.
  const std::int64_t id = ok && PQntuples(r) == 1 ? std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10) : 0;
  PQclear(r);
  // No test of that title has no results.
  return ok && (id == 0 || ReadRankingOf(conn, id, rows, error));
}

}  // namespace kt
