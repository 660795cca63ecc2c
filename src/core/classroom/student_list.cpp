/*
 * Turns a teacher's CSV bytes into students plus a list of sentences about lines left out, and
 * makes logins and first passwords. ParseStudentList brings the text to UTF-8, cuts it into lines
 * and passes them through SplitFields, the header test and the checks on the number; a bad line
 * adds a problem and reading goes on. Passwords are a separate path: NewPassword draws system
 * random bytes and PasswordFromRandomBytes maps them to letters and digits.
 */
#include "core/classroom/student_list.h"

#include <sys/random.h>

#include <algorithm>
#include <set>

#include "core/text/gbk.h"

namespace kt {
namespace {

constexpr std::string_view kPasswordAlphabet = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr std::size_t kPasswordLength = 12;

std::string Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// The fields of one CSV line; false when a quoted field does not end.
bool SplitFields(std::string_view line, std::vector<std::string>& fields) {
  fields.clear();
  std::string field;
  bool quoted = false, wasQuoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && Trimmed(field).empty()) {
      // A quote opens a quoted field only when nothing but blanks stands before it, and those
      // blanks are dropped; in ab"c it is an ordinary character.
      quoted = wasQuoted = true;
      field.clear();
    } else if (c == ',') {
      fields.push_back(wasQuoted ? field : Trimmed(field));
      field.clear();
      wasQuoted = false;
    } else {
      field += c;
    }
  }
  if (quoted) return false;
  fields.push_back(wasQuoted ? field : Trimmed(field));
  return true;
}

bool IsNumber(std::string_view number) {
  return !number.empty() && number.size() <= kStudentNumberMax && std::all_of(number.begin(), number.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
  });
}

// ASCII letters in lower case; every other byte as it is.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsHeader(const std::vector<std::string>& fields) {
  if (fields.size() < 2) return false;
  const std::string name = Lower(fields[0]), number = Lower(fields[1]);
  return (name == "姓名" || name == "name") && (number == "学号" || number == "number");
}

}  // namespace

StudentList ParseStudentList(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // The encoding is decided once for the whole text, so a single invalid UTF-8 sequence makes
  // every line be read as GBK.
  const std::string text = gbk::IsValidUtf8(bytes) ? std::string(bytes) : gbk::ToUtf8(bytes);
  StudentList list;
  std::set<std::string> logins;
  std::vector<std::string> fields;
  std::size_t lineNumber = 0, at = 0;
  // With <=, a text ending in a newline yields one more, empty line, which is skipped as blank. A
  // last line without a newline ends at text.size(), and at then passes the size and stops the
  // loop.
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line(text.data() + at, end - at);
    at = end + 1;
    // Counted before blank lines are skipped, so the numbers in the problems match the lines of
    // the file.
    ++lineNumber;
    const std::string place = "第 " + std::to_string(lineNumber) + " 行";
    if (Trimmed(line).empty()) continue;
    if (!SplitFields(line, fields)) {
      list.problems.push_back(place + "的引号没有结束。");
      continue;
    }
    if (lineNumber == 1 && IsHeader(fields)) continue;
    if (fields.size() < 2 || fields[0].empty() || fields[1].empty()) {
      list.problems.push_back(place + "没有姓名和学号两项。");
      continue;
    }
    if (!IsNumber(fields[1])) {
      list.problems.push_back(place + "的学号“" + fields[1] + "”只能由字母、数字、- 和 _ 组成，最多 " +
                              std::to_string(kStudentNumberMax) + " 个。");
      continue;
    }
    // Comes after the other checks, so a rejected line does not reserve its number. A01 and a01
    // both give kt_a01: the first stays, the second is reported.
    if (!logins.insert(StudentLogin(fields[1])).second) {
      list.problems.push_back(place + "的学号“" + fields[1] + "”前面已经有了。");
      continue;
    }
    list.students.push_back({fields[0], fields[1]});
  }
  return list;
}

std::string StudentLogin(std::string_view number) { return "kt_" + Lower(number); }

std::string PasswordFromRandomBytes(std::string_view randomBytes) {
  // The largest multiple of the alphabet's size in a byte: bytes at or above
  // it would favour the first letters.
  constexpr unsigned kLimit = 256 - 256 % kPasswordAlphabet.size();
  std::string password;
  for (const char c : randomBytes) {
    const auto b = static_cast<unsigned char>(c);
    // The alphabet has 56 characters and 256 % 56 is 32, so kLimit is 224 and each character
    // answers to exactly four byte values.
    if (b >= kLimit) continue;
    password += kPasswordAlphabet[b % kPasswordAlphabet.size()];
    if (password.size() == kPasswordLength) return password;
  }
  return {};
}

std::string NewPassword() {
  // A try fails only when fewer than 12 of its 64 bytes lie below the limit; a failed or short
  // getrandom ends at once with an empty password.
  for (int tries = 0; tries < 4; ++tries) {
    char bytes[64];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return {};
    std::string password = PasswordFromRandomBytes(std::string_view(bytes, sizeof bytes));
    if (!password.empty()) return password;
  }
  return {};
}

}  // namespace kt
