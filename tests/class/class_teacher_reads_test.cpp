// What the teacher's window reads of a real throw-away server: the tests
// newest first, a manuscript's bytes as published, a ranking by test id
// with each best result's typed text byte for byte.
#include "class/class_teacher_reads.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "class/class_results.h"
#include "class/class_schema.h"
#include "pg_cluster.h"

namespace kt {
namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

TEST(ClassTeacherReadsTest, TestsManuscriptsAndRankingsComeBackAsStored) {
  testing::PgCluster cluster;
  std::string error;
  ASSERT_TRUE(cluster.Start(error)) << error;
  Connection teacher(PQconnectdb(cluster.Conninfo("kt_teacher").c_str()), &PQfinish);
  ASSERT_TRUE(MigrateClassDatabase(teacher.get(), error)) << error;
  const std::string passwordsPath = cluster.SocketFolder() + "/passwords.csv";
  ASSERT_TRUE(AddStudents(teacher.get(), {{"张三", "a1"}, {"李四", "b2"}}, passwordsPath, error)) << error;
  const std::map<std::string, std::string> passwords = testing::FirstPasswords(passwordsPath);

  const std::time_t now = std::time(nullptr);
  ClassTest older{"第一周", std::string("\xD6\xD0\0\xFF", 4), 1, 1, 300, now - 7200, now + 3600};
  ClassTest newer{"第二周", "\xB9\xFA", 2, 0, 2.5, now - 60, now + 7200};
  const std::int64_t olderId = PublishTest(teacher.get(), older, error);
  const std::int64_t newerId = PublishTest(teacher.get(), newer, error);
  ASSERT_GT(olderId, 0) << error;
  ASSERT_GT(newerId, 0) << error;

  std::vector<TestListing> tests;
  ASSERT_TRUE(ReadTests(teacher.get(), tests, error)) << error;
  ASSERT_EQ(tests.size(), 2u);
  EXPECT_EQ(tests[0].id, newerId);
  EXPECT_EQ(tests[0].test.title, "第二周");
  EXPECT_EQ(tests[0].test.entryMode, 2);
  EXPECT_EQ(tests[0].test.limitKind, 0);
  EXPECT_EQ(tests[0].test.limitValue, 2.5);
  EXPECT_EQ(tests[0].test.openFromUtc, now - 60);
  EXPECT_EQ(tests[0].test.openUntilUtc, now + 7200);
  EXPECT_EQ(tests[1].id, olderId);
  EXPECT_EQ(tests[1].test.limitValue, 300);

  std::string manuscript;
  ASSERT_TRUE(ReadManuscript(teacher.get(), olderId, manuscript, error)) << error;
  EXPECT_EQ(manuscript, older.manuscript);  // a NUL and 0xFF among its bytes
  EXPECT_FALSE(ReadManuscript(teacher.get(), newerId + 100, manuscript, error));
  EXPECT_EQ(error, "服务器上没有这个测验了。");

  // Each student's best result, with its typed text.
  const std::string typedA("\xD6\xD0\0x", 4);
  struct Sent {
    const char* number;
    double speed;
    std::string typed;
  };
  // A typed text longer than is read: its start up to the last character
  // whole (国 cut after its lead byte), and how long it is.
  std::string typedB = "a";
  while (typedB.size() <= kTypedTextRead) typedB += "\xB9\xFA";
  const Sent sent[] = {{"a1", 30, "slow"}, {"a1", 55, typedA}, {"b2", 40, typedB}};
  for (const Sent& s : sent) {
    const std::string login = StudentLogin(s.number);
    Connection student(testing::LogIn(cluster.SocketFolder(), login, passwords.at(login)), &PQfinish);
    ClassResult r = testing::FinishedResult(olderId, s.speed, 10, 9);
    r.typedText = s.typed;
    ASSERT_EQ(SendResult(student.get(), r, error), SendOutcome::Stored) << error;
  }
  std::vector<RankingRow> rows;
  ASSERT_TRUE(ReadRankingOf(teacher.get(), olderId, rows, error)) << error;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "张三");
  EXPECT_EQ(rows[0].averageSpeed, 55);
  EXPECT_EQ(rows[0].accuracy, 90);
  EXPECT_EQ(rows[0].typedText, typedA);
  EXPECT_EQ(rows[0].typedBytes, typedA.size());
  EXPECT_EQ(rows[1].number, "b2");
  EXPECT_EQ(rows[1].typedText, typedB.substr(0, kTypedTextRead - 1));
  EXPECT_EQ(rows[1].typedBytes, typedB.size());
  // By title, as the teacher's command reads it: the same rows.
  std::vector<RankingRow> byTitle;
  ASSERT_TRUE(ReadRanking(teacher.get(), "第一周", byTitle, error)) << error;
  ASSERT_EQ(byTitle.size(), 2u);
  EXPECT_EQ(byTitle[0].number, "a1");
  std::vector<RankingRow> none;
  EXPECT_TRUE(ReadRankingOf(teacher.get(), newerId, none, error));
  EXPECT_TRUE(ReadRanking(teacher.get(), "没有这个测验", none, error));
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace kt
