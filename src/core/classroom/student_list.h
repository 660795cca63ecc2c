#pragma once
// A class's students as a teacher lists them for the class database: a CSV
// file of name and number, one student a line, UTF-8 or GBK, with or without
// a header line, and the login each student gets from their number.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

struct Student {
  std::string name;    // UTF-8
  std::string number;  // letters, digits, '-' and '_', at most kStudentNumberMax
};

inline constexpr std::size_t kStudentNumberMax = 32;

struct StudentList {
  std::vector<Student> students;
  // One sentence a line that could not be taken, naming its line (Chinese).
  std::vector<std::string> problems;
};

// Reads the file's bytes: UTF-8 (a BOM is skipped) unless they are not
// valid UTF-8, then GBK. Fields may be quoted ("" for a quote inside);
// blank lines are skipped; a first line of 姓名/name and 学号/number is a
// header. A line without both fields, with a number of other characters or
// too long, or with a number already listed, is a problem and is left out.
StudentList ParseStudentList(std::string_view bytes);

// The login role of a student on the class's server: "kt_" and the number
// in lower case. Numbers that differ only in case are one login, so the
// list takes such a number as listed already.
std::string StudentLogin(std::string_view number);

// A first password from random bytes: 12 characters of an alphabet without
// look-alikes (no 0/O, 1/l/I), each drawn without bias (bytes that would
// bias the draw are skipped). Empty when the bytes run out first.
std::string PasswordFromRandomBytes(std::string_view randomBytes);
// A first password from the system's random source; empty if it fails.
std::string NewPassword();

}  // namespace kt
