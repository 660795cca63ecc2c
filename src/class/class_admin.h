#pragma once
// What the teacher does on the class database without a window: adding the
// students of a list, each with a login and a first password that only the
// teacher's file holds.

#include <libpq-fe.h>

#include <string>
#include <vector>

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

}  // namespace kt
