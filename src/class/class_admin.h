#pragma once
// What the teacher does on the class database without a window: adding the
// students of a list, each with a login and a first password that only the
// teacher's file holds.

#include <libpq-fe.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/classroom/ranking.h"
#include "core/classroom/student_list.h"

namespace kt {

// Makes a login with a new first password for each student, all in one
// transaction, and writes "学号,姓名,登录名,初始密码" lines to passwordsPath,
// a new file readable by its owner alone (mode 0600; an existing file is
// never written over). Either every student is added and the file written,
// or nothing is: no login, no file. False with error set (in Chinese,
// naming the file or the server's reason), never with a password in it.
bool AddStudents(PGconn* conn, const std::vector<Student>& students, const std::string& passwordsPath,
                 std::string& error);

// A test the teacher hands out: its manuscript (GBK), how it is typed and
// its limit, open from openFromUtc (0: now) until openUntilUtc.
struct ClassTest {
  std::string title;
  std::string manuscript;
  int entryMode = 0;  // comparison, manuscript or free
  int limitKind = 0;  // time (limitValue minutes) or count (limitValue characters)
  double limitValue = 0;
  std::int64_t openFromUtc = 0;
  std::int64_t openUntilUtc = 0;
};

// Publishes the test; its id, or -1 with error set (the server's reason: a
// title taken already, a limit or a span that is none).
std::int64_t PublishTest(PGconn* conn, const ClassTest& test, std::string& error);

// The ranking of the test of that title, fastest first (then the more
// accurate, then the earlier); false with error set when it cannot be read.
bool ReadRanking(PGconn* conn, const std::string& title, std::vector<RankingRow>& rows, std::string& error);

}  // namespace kt
