#include "core/classroom/student_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/text/gbk.h"

namespace kt {
namespace {

std::vector<std::string> Shown(const StudentList& list) {
  std::vector<std::string> shown;
  for (const Student& s : list.students) shown.push_back(s.name + "|" + s.number);
  return shown;
}

TEST(StudentListTest, NamesAndNumbersInEitherEncodingWithOrWithoutAHeader) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> students;
    std::size_t problems = 0;
  };
  const std::vector<Case> cases = {
      {"UTF-8 with a header and CRLF",
       "姓名,学号\r\n张三,2026001\r\n李四,2026002\r\n",
       {"张三|2026001", "李四|2026002"}},
      {"a BOM and an English header", "\xEF\xBB\xBFname,number\n王五,A-7\n", {"王五|A-7"}},
      {"GBK, no header", gbk::FromUtf8("赵六,s_1\n钱七,s_2"), {"赵六|s_1", "钱七|s_2"}},
      {"quoted fields with a comma and a quote", "\"欧阳, 小\"\"明\"\"\",\"42\"\n", {"欧阳, 小\"明\"|42"}},
      {"blank lines and spaces around fields", "\n  孙八 ,  9  \n\n", {"孙八|9"}},
      // Further down, a header's line is a student whose number is no number.
      {"a header only counts as the first line", "张三,1\n姓名,学号\n", {"张三|1"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StudentList list = ParseStudentList(c.bytes);
    EXPECT_EQ(Shown(list), c.students);
    EXPECT_EQ(list.problems.size(), c.problems);
  }
}

TEST(StudentListTest, LinesThatCannotBeTakenAreNamedAndLeftOut) {
  const StudentList list = ParseStudentList(
      "张三,1\n"
      "李四\n"                                      // 2: no number
      ",3\n"                                        // 3: no name
      "王五,1\n"                                    // 4: a number listed already
      "赵六,ab;DROP ROLE x\n"                       // 5: a number of other characters
      "钱七,\"7\n"                                  // 6: a quote that does not end
      "孙八,AB\n"                                   // 7
      "周九,ab\n"                                   // 8: the same login as AB
      "吴十,123456789012345678901234567890123\n");  // 9: too long
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"张三|1", "孙八|AB"}));
  ASSERT_EQ(list.problems.size(), 7u);
  const char* lines[] = {"第 2 行", "第 3 行", "第 4 行", "第 5 行", "第 6 行", "第 8 行", "第 9 行"};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(list.problems[i].rfind(lines[i], 0), 0u) << list.problems[i];
}

TEST(StudentListTest, ALoginIsTheNumberInLowerCase) {
  EXPECT_EQ(StudentLogin("2026001"), "kt_2026001");
  EXPECT_EQ(StudentLogin("AB-c_D"), "kt_ab-c_d");
}

TEST(StudentListTest, PasswordsAreTwelveCharactersOfTheAlphabetWithoutBias) {
  // Every byte value once, then again: the bytes 224 and up are skipped.
  std::string bytes;
  for (int round = 0; round < 2; ++round)
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  const std::string first = PasswordFromRandomBytes(bytes);
  EXPECT_EQ(first, "abcdefghijkm");
  EXPECT_EQ(PasswordFromRandomBytes(std::string(11, '\x01')), "");  // too few bytes
  EXPECT_EQ(PasswordFromRandomBytes(std::string(40, '\xF0')), "");  // every byte would bias the draw
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string p = NewPassword();
    ASSERT_EQ(p.size(), 12u);
    EXPECT_EQ(p.find_first_of("0O1lI"), std::string::npos) << p;
    seen.insert(p);
  }
  EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
}  // namespace kt
