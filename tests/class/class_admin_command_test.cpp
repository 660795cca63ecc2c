// The teacher's steps from a terminal (kt --class-admin) against a real
// server: each step's report and its failures in one sentence, a list taken
// whole or not at all, a manuscript of any encoding kept as GBK, and the
// teacher's own password asked for and never shown or kept.
#include "class/class_admin_command.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "class/class_results.h"
#include "class/class_schema.h"
#include "pg_cluster.h"
#include "pg_cluster_suite.h"

namespace kt {
namespace {

// What a step wrote to out and to err, and its exit code.
struct Ran {
  int code = 0;
  std::string out, err;
};

// Runs a step with both its output streams going to memory. Without an asker, the step is given a
// null PasswordAsker.
Ran RunStep(const ClassAdminCommand& command, const PasswordAsker& ask = nullptr) {
  char *outText = nullptr, *errText = nullptr;
  std::size_t outSize = 0, errSize = 0;
  std::FILE* out = open_memstream(&outText, &outSize);
  std::FILE* err = open_memstream(&errText, &errSize);
  Ran ran;
  ran.code = RunClassAdminCommand(command, ask, out, err);
  // The text pointers and sizes are settled only by a flush or close, so both streams are closed
  // before they are read. The buffers then belong to the caller and are freed below.
  std::fclose(out);
  std::fclose(err);
  ran.out.assign(outText, outSize);
  ran.err.assign(errText, errSize);
  std::free(outText);
  std::free(errText);
  return ran;
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that cannot be opened reads as an empty string.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives "?" when the query fails or does not return exactly one row, so such a failure shows up in
// the comparison. An SQL NULL reads as an empty string.
std::string One(PGconn* conn, const char* sql) {
  PGresult* r = PQexec(conn, sql);
  std::string value = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? PQgetvalue(r, 0, 0) : "?";
  PQclear(r);
  return value;
}

class ClassAdminCommandTest : public testing::ClusterSuite {
 protected:
  // A command that connects as kt_teacher; the other fields are left for the test to fill in.
  ClassAdminCommand Step(ClassAdminCommand::Step step) const {
    ClassAdminCommand c;
    c.step = step;
    c.connection = cluster_->Conninfo("kt_teacher");
    return c;
  }
  std::string Folder() const { return cluster_->SocketFolder(); }
};

// The steps build on one another: Init makes the tables, the added student's login sends the
// result, and the published test is what the ranking is read from.
TEST_F(ClassAdminCommandTest, EachStepReportsWhatItDidOrWhyNot) {
  Ran init = RunStep(Step(ClassAdminCommand::Init));
  EXPECT_EQ(init.code, 0) << init.err;
  EXPECT_EQ(init.out, "班级数据库已建到第 3 版。\n");
  // Running Init again succeeds without changes and says so in a different sentence.
  init = RunStep(Step(ClassAdminCommand::Init));
  EXPECT_EQ(init.out, "班级数据库已是第 3 版，无须改动。\n");

  // A list with one bad line adds nobody and makes no passwords file.
  ClassAdminCommand add = Step(ClassAdminCommand::AddStudents);
  add.file = Folder() + "/名单.csv";
  add.passwordsFile = DefaultPasswordsFile(add.file);
  Write(add.file, "姓名,学号\n张三,S01\n李四\n王五,S03\n");
  Ran added = RunStep(add);
  EXPECT_EQ(added.code, 1);
  EXPECT_NE(added.err.find("第 3 行"), std::string::npos) << added.err;
  EXPECT_NE(added.err.find("没有添加任何学生"), std::string::npos) << added.err;
  EXPECT_FALSE(std::filesystem::exists(add.passwordsFile));
  ClassConnection teacher(PQconnectdb(cluster_->Conninfo("kt_teacher").c_str()), &PQfinish);
  EXPECT_EQ(One(teacher.get(), "SELECT count(*) FROM kt.students"), "0");

  // The list mended, in GBK: every student added, the passwords only in the file.
  Write(add.file, "\xd5\xc5\xc8\xfd,S01\n\xc0\xee\xcb\xc4,S02\n");
  added = RunStep(add);
  EXPECT_EQ(added.code, 0) << added.err;
  EXPECT_EQ(added.out, "已添加 2 名学生。登录名和初始密码在“" + add.passwordsFile + "”，只有你能读。\n");
  struct stat st {};
  ASSERT_EQ(stat(add.passwordsFile.c_str(), &st), 0);
  // The mask leaves the permission bits alone: 0600 is reading and writing for the owner and
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const auto first = testing::FirstPasswords(add.passwordsFile);
  ASSERT_EQ(first.size(), 2u);
  for (const auto& [login, password] : first) {
    EXPECT_EQ(added.out.find(password), std::string::npos);
    EXPECT_EQ(added.err.find(password), std::string::npos);
  }
  // The list had no heading this time, and its GBK bytes come back as the same names in this
  // source's encoding. Ordering by number fixes the order, S01 before S02.
  EXPECT_EQ(One(teacher.get(), "SELECT string_agg(name, ',' ORDER BY number) FROM kt.students"), "张三,李四");
  // Again: the file is there, and is never written over.
  added = RunStep(add);
  EXPECT_EQ(added.code, 1);
  EXPECT_NE(added.err.find("未能新建密码文件"), std::string::npos) << added.err;
  // Comparing with the passwords read earlier shows that the refused run left the file's contents
  // as they were.
  EXPECT_EQ(testing::FirstPasswords(add.passwordsFile), first);

  // A UTF-8 manuscript is kept as GBK; an empty one and a title taken are refused.
  ClassAdminCommand publish = Step(ClassAdminCommand::Publish);
  publish.title = "期中测验";
  publish.file = Folder() + "/稿.txt";
  publish.limitKind = 0;
  publish.limitValue = 5;
  // An hour ahead, so the test is open while the result is sent further down.
  publish.openUntil = std::time(nullptr) + 3600;
  Write(publish.file, "中国人");
  Ran published = RunStep(publish);
  EXPECT_EQ(published.code, 0) << published.err;
  // Only the start of the sentence is compared, because the closing time after it differs with
  // each run.
  EXPECT_EQ(published.out.rfind("已发布测验“期中测验”，开放到 ", 0), 0u) << published.out;
  // Two bytes for each of the three characters: d6d0, b9fa and c8cb. Kept as UTF-8 they would be
  // nine bytes. One also demands a single row here.
  EXPECT_EQ(One(teacher.get(), "SELECT encode(manuscript, 'hex') FROM kt.tests"), "d6d0b9fac8cb");
  // Publishing the same command again meets the title already taken.
  published = RunStep(publish);
  EXPECT_EQ(published.code, 1);
  EXPECT_NE(published.err.find("未能发布测验“期中测验”"), std::string::npos) << published.err;
  // The ranking: none yet, then 张三's result, printed and as CSV.
  ClassAdminCommand results = Step(ClassAdminCommand::Results);
  results.title = "期中测验";
  // A test without results is reported on out, not as an empty table.
  EXPECT_EQ(RunStep(results).out, "测验“期中测验”还没有成绩。\n");
  {
    // The result is sent over the student's own connection, with the login made from number S01
    // and the first password read from the file, not over the teacher's.
    ClassConnection s01(testing::LogIn(Folder(), "kt_s01", first.at("kt_s01")), &PQfinish);
    const std::string testId = One(teacher.get(), "SELECT id FROM kt.tests WHERE title = '期中测验'");
    std::string error;
    // 300 characters typed and 297 scored give the 99.0 looked for below: 297 / 300 = 0.99. The
    // speed, 61.5, is passed through as it is.
    ASSERT_EQ(SendResult(s01.get(), testing::FinishedResult(std::stoll(testId), 61.5, 300, 297), error),
              SendOutcome::Stored)
        << error;
  }
  const Ran printed = RunStep(results);
  EXPECT_EQ(printed.code, 0) << printed.err;
  EXPECT_NE(printed.out.find("张三"), std::string::npos) << printed.out;
  EXPECT_NE(printed.out.find("61.5"), std::string::npos) << printed.out;
  EXPECT_NE(printed.out.find("99.0"), std::string::npos) << printed.out;
  results.csvFile = Folder() + "/期中.csv";
  const Ran written = RunStep(results);
  EXPECT_EQ(written.out, "测验“期中测验”的 1 名学生的成绩已写入“" + results.csvFile + "”。\n") << written.err;
  // The text stops at the comma after 300, so the columns behind it are not compared.
  EXPECT_NE(Read(results.csvFile).find("张三,S01,297.0,61.5,99.0,300,"), std::string::npos) << Read(results.csvFile);
  // The folder in this path does not exist, so the CSV cannot be created and the step must fail.
  results.csvFile = Folder() + "/没有这个文件夹/期中.csv";
  EXPECT_EQ(RunStep(results).code, 1);
  // Without a CSV path the unwritable folder is out of play, and the error has to come from the
  // unknown title.
  results.csvFile.clear();
  results.title = "没有这个测验";
  EXPECT_EQ(RunStep(results).err, "kt: 没有名为“没有这个测验”的测验。\n");

  // An end already past, and no opening given: the server's rule, told in Chinese.
  publish.title = "过期的测验";
  // The good closing time is put back afterwards; otherwise the refusals below could come from the
  // past time instead of the manuscript.
  const std::time_t until = publish.openUntil;
  publish.openUntil = std::time(nullptr) - 60;
  EXPECT_EQ(RunStep(publish).err, "kt: 未能发布测验“过期的测验”：测验的结束时间要在开始时间之后\n");
  publish.openUntil = until;

  publish.title = "空";
  // Blanks and line ends alone count as an empty manuscript.
  Write(publish.file, " \r\n");
  EXPECT_EQ(RunStep(publish).err, "kt: “" + publish.file + "”是空的，没有发布。\n");
  publish.file = Folder() + "/没有这个文件.txt";
  EXPECT_EQ(RunStep(publish).code, 1);
}

// A database made by an older kt is brought up with what it holds; one of a
// newer kt is left alone.
TEST_F(ClassAdminCommandTest, AnOlderSchemaIsBroughtUpAndANewerOneLeftAlone) {
  ClassConnection teacher(PQconnectdb(cluster_->Conninfo("kt_teacher").c_str()), &PQfinish);
  ASSERT_EQ(PQstatus(teacher.get()), CONNECTION_OK) << PQerrorMessage(teacher.get());
  // A second database in the same cluster, so taking it back to an old schema does not touch the
  // one the other tests use.
  PQclear(PQexec(teacher.get(), "CREATE DATABASE older"));
  const std::string olderInfo = "host=" + Folder() + " dbname=older user=kt_teacher";
  ClassConnection older(PQconnectdb(olderInfo.c_str()), &PQfinish);
  ASSERT_EQ(PQstatus(older.get()), CONNECTION_OK) << PQerrorMessage(older.get());
  std::string error;
  // The last argument is the version to stop at: the schema is built only as far as 1.
  ASSERT_TRUE(MigrateClassDatabase(older.get(), error, 1)) << error;
  EXPECT_EQ(ClassSchemaVersion(older.get()), 1);
  // Accepts both a plain command and a query with rows, and frees the result in either case, so a
  // caller only checks the bool.
  const auto run = [&](const char* sql) {
    PGresult* r = PQexec(older.get(), sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
    return ok;
  };
  // Written in the shape of version 1, which is why no class is named. In a fresh table this row
  // gets id 1, which the result below refers to.
  ASSERT_TRUE(
      run("INSERT INTO kt.tests (title, manuscript, entry_mode, limit_kind, limit_value, open_until)"
          " VALUES ('旧测验', '\\xd6d0', 0, 0, 5, now() + interval '1 hour')"));
  ASSERT_TRUE(
      run("INSERT INTO kt.results (run_id, test_id, start_utc, end_utc, elapsed_seconds, typed, scored,"
          " errors, top_speed, average_speed, keystrokes, typed_text) VALUES (repeat('a', 32), 1, now(),"
          " now(), 60, 10, 10, 0, 10, 10, 20, '\\xd6d0')"));

  ClassAdminCommand init = Step(ClassAdminCommand::Init);
  init.connection = olderInfo;
  // One Init takes the database over both steps, from version 1 to 3.
  const Ran upgraded = RunStep(init);
  EXPECT_EQ(upgraded.out, "班级数据库已建到第 3 版。\n") << upgraded.err;
  // The upgrade makes a class for what was there before, and the old result must then belong to
  // it.
  EXPECT_EQ(One(older.get(), "SELECT string_agg(id || ' ' || name, ',') FROM kt.classes"), "1 本班");
  EXPECT_EQ(One(older.get(), "SELECT class_id FROM kt.results"), "1");
  // A result belongs to its test's class, whatever the learner sent.
  ASSERT_TRUE(run("INSERT INTO kt.classes (name) VALUES ('二班')"));
  // 二班 is the second class, after the one the upgrade made, so its id is 2; this test in turn gets
  // id 2.
  ASSERT_TRUE(
      run("INSERT INTO kt.tests (title, manuscript, entry_mode, limit_kind, limit_value, open_until,"
          " class_id) VALUES ('二班测验', '\\xd6d0', 0, 0, 5, now() + interval '1 hour', 2)"));
  // Claims class 1 for a result of test 2, which belongs to class 2; the row must be stored with
  // 2.
  ASSERT_TRUE(
      run("INSERT INTO kt.results (run_id, test_id, start_utc, end_utc, elapsed_seconds, typed, scored,"
          " errors, top_speed, average_speed, keystrokes, typed_text, class_id) VALUES (repeat('b', 32), 2,"
          " now(), now(), 60, 10, 10, 0, 10, 10, 20, '\\xd6d0', 1)"));
  EXPECT_EQ(One(older.get(), "SELECT class_id FROM kt.results WHERE test_id = 2"), "2");

  // One above the version 3 this program builds, which is enough to count as newer.
  ASSERT_TRUE(run("UPDATE kt.schema_version SET version = 4"));
  const Ran newer = RunStep(init);
  EXPECT_EQ(newer.code, 1);
  EXPECT_EQ(newer.err, "kt: 未能建立班级数据库：由较新版本的 kt 建立\n");
}

TEST_F(ClassAdminCommandTest, TheTeachersPasswordIsAskedAndNeverShownOrKept) {
  ClassConnection teacher(PQconnectdb(cluster_->Conninfo("kt_teacher").c_str()), &PQfinish);
  const std::string secret = "Head-of-class-7731";
  // The role needs a password of its own, so that connecting as kt_head makes the server ask for
  // one.
  PGresult* r = PQexec(teacher.get(), ("CREATE ROLE kt_head SUPERUSER LOGIN PASSWORD '" + secret + "'").c_str());
  ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(teacher.get());
  PQclear(r);

  ClassAdminCommand add = Step(ClassAdminCommand::AddStudents);
  add.connection = cluster_->Conninfo("kt_head");
  add.file = Folder() + "/二班.csv";
  add.passwordsFile = Folder() + "/二班-密码.csv";
  Write(add.file, "赵六,T01\n");
  int asked = 0;
  std::string askedFor;
  const Ran wrong = RunStep(add, [&](const std::string& login) {
    ++asked;
    askedFor = login;
    // The wrong password contains the right one, so the search in err below would catch either
    // being repeated.
    return std::optional<std::string>("not-" + secret);
  });
  EXPECT_EQ(wrong.code, 1);
  EXPECT_EQ(wrong.err, "kt: 未能连接班级服务器：登录名“kt_head”的密码不对。\n");
  EXPECT_EQ(wrong.err.find(secret), std::string::npos);
  // A failed login must stop the step before the passwords file is created.
  EXPECT_FALSE(std::filesystem::exists(add.passwordsFile));

  const Ran right = RunStep(add, [&](const std::string& login) {
    ++asked;
    askedFor = login;
    return std::optional<std::string>(secret);
  });
  EXPECT_EQ(right.code, 0) << right.err;
  // One question for each of the two runs: the wrong password was not asked for again, and the
  // right one was asked for once.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(askedFor, "kt_head");
  for (const std::string& text : {right.out, right.err, Read(add.passwordsFile)})
    EXPECT_EQ(text.find(secret), std::string::npos) << text;
  // Cancelled: nothing is done, and it says so.
  const Ran cancelled = RunStep(add, [](const std::string&) { return std::optional<std::string>(); });
  // The passwords file already exists from the run before, yet the message is about the password:
  // connecting comes before the file is made.
  EXPECT_EQ(cancelled.err, "kt: 没有连接班级服务器：没有输入密码。\n");
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

TEST(ClassConnectionKept, APasswordIsNeverKept) {
  // A lone name comes back unchanged. Other strings are taken apart and written again as quoted
  // key='value' pairs, a URI included, without password and sslpassword; the path in sslkey stays.
  // The pairs follow a fixed order, not the one given, and an empty host is still written. A
  // string that cannot be parsed gives an empty one.
  const struct {
    const char* given;
    const char* kept;
  } cases[] = {
      {"kt-class", "kt-class"},
      {"host=db.school.example dbname=kt password=s3cret sslmode=verify-full",
       "dbname='kt' host='db.school.example' sslmode='verify-full'"},
      {"postgresql://li:s3cret@db:5433/kt?sslmode=require",
       "user='li' dbname='kt' host='db' port='5433' sslmode='require'"},
      {"host=/tmp application_name='it\\'s' dbname = 'a b'", "dbname='a b' host='/tmp' application_name='it\\'s'"},
      {"host=", "host=''"},
      {"host=db sslkey=/k sslpassword=k3y dbname=kt", "dbname='kt' host='db' sslkey='/k'"},
      {"host='unterminated", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ConnectionToKeep(c.given), c.kept) << c.given;
}

// kt's time limits are defaults: what the environment (or the service, or
// the string) says stays.
TEST_F(ClassAdminCommandTest, TheTimeLimitsAreDefaultsOnly) {
  // Set before the defaults are applied, so a value of 3 afterwards shows that they give way to
  // the environment.
  setenv("PGCONNECT_TIMEOUT", "3", 1);
  // Nothing may be preset here, or the 15s checked below would not be kt's own default.
  unsetenv("PGOPTIONS");
  UseClassConnectionDefaults(true);
  EXPECT_STREQ(getenv("PGCONNECT_TIMEOUT"), "3");
  std::string error;
  const ClassConnection conn = ConnectToClass(cluster_->Conninfo("kt_teacher"), nullptr, error);
  ASSERT_TRUE(conn) << error;
  EXPECT_EQ(One(conn.get(), "SHOW statement_timeout"), "15s");
  const ClassConnection own =
      ConnectToClass(cluster_->Conninfo("kt_teacher") + " options='-c statement_timeout=2min'", nullptr, error);
  ASSERT_TRUE(own) << error;
  EXPECT_EQ(One(own.get(), "SHOW statement_timeout"), "2min");
  // The environment belongs to the whole process; both variables are cleared so that later tests
  // do not inherit them.
  unsetenv("PGOPTIONS");
  unsetenv("PGCONNECT_TIMEOUT");
}

// Connects as kt_head with the password given to that role in
// TheTeachersPasswordIsAskedAndNeverShownOrKept. The role is not made here, so that test has to
// run first on the same cluster.
TEST_F(ClassAdminCommandTest, TheKeptConnectionStillReachesTheClass) {
  const std::string folder = Folder() + "/kept";
  std::filesystem::create_directories(folder);
  // With no file yet, the answer is an empty string and not an error.
  EXPECT_EQ(KeptClassConnection(folder), "");
  // A FIFO in the file's place is never waited on; a file of another's is
  // read only to its first line.
  ASSERT_EQ(mkfifo((folder + "/" + kClassConnectionFile).c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until someone writes, so a plain open would hang
  // the test here.
  EXPECT_EQ(KeptClassConnection(folder), "");
  // Removed first, since Write would otherwise open the FIFO itself and wait for a reader.
  std::filesystem::remove(folder + "/" + kClassConnectionFile);
  Write(folder + "/" + kClassConnectionFile, "kt-class \r\n" + std::string(100000, 'x'));
  // The blank and the carriage return at the end of the first line are dropped, and nothing of the
  // long second line comes through.
  EXPECT_EQ(KeptClassConnection(folder), "kt-class");
  std::string error;
  ASSERT_TRUE(KeepClassConnection(folder, cluster_->Conninfo("kt_head") + " password=Head-of-class-7731", error))
      << error;
  const std::string kept = KeptClassConnection(folder);
  // Searches for the beginning of the password only, so a part of it left in the file is found
  // too.
  EXPECT_EQ(Read(folder + "/" + kClassConnectionFile).find("Head-of-class"), std::string::npos);
  int asked = 0;
  const ClassConnection again = ConnectToClass(
      kept,
      [&](const std::string&) {
        ++asked;
        return std::optional<std::string>("Head-of-class-7731");
      },
      error);
  EXPECT_TRUE(again) << error;
  // The kept string has no password, so connecting with it has to ask, and asks just once.
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace kt
