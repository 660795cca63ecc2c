// The class database's rules, as a real server keeps them: the teacher makes
// the schema (again without harm), the students' logins with their first
// passwords in a file of the teacher's alone (all or none of a list), and
// the tests; a student logs in with its password, adds results only as
// itself and only to an open test, reads only its own, and changes nothing
// else. Each refusal is the server's own, read from its error.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <poll.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "class/class_admin.h"
#include "class/class_connection.h"
#include "class/class_results.h"
#include "class/class_schema.h"
#include "class/open_tests.h"
#include "pg_cluster.h"
#include "pg_cluster_suite.h"

namespace kt {
namespace {

struct Connection {
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn{nullptr, &PQfinish};
  explicit Connection(const std::string& conninfo) : conn(PQconnectdb(conninfo.c_str()), &PQfinish) {}
  // A student's login with its password.
  Connection(const std::string& socket, const std::string& user, const std::string& password)
      : conn(testing::LogIn(socket, user, password), &PQfinish) {}
  PGconn* get() const { return conn.get(); }
};

// What a statement with bound values gave: "ok" with its first value (or
// its rows), else the server's SQLSTATE.
struct Outcome {
  std::string state;
  std::string value;
  int rows = 0;
};

Outcome Exec(PGconn* conn, const std::string& sql, const std::vector<std::string>& values = {}) {
  std::vector<const char*> params;
  for (const std::string& v : values) params.push_back(v.c_str());
  PGresult* r =
      PQexecParams(conn, sql.c_str(), static_cast<int>(params.size()), nullptr, params.data(), nullptr, nullptr, 0);
  Outcome o;
  const ExecStatusType status = PQresultStatus(r);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
    o.state = "ok";
    o.rows = status == PGRES_TUPLES_OK ? PQntuples(r) : std::atoi(PQcmdTuples(r));
    if (status == PGRES_TUPLES_OK && PQntuples(r) > 0 && PQnfields(r) > 0) o.value = PQgetvalue(r, 0, 0);
  } else {
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    o.state = state ? state : "no state";
    o.value = PQresultErrorMessage(r);
  }
  PQclear(r);
  return o;
}

const char* const kAddResult =
    "INSERT INTO kt.results (run_id, test_id, student_login, start_utc, end_utc, elapsed_seconds, typed, scored,"
    " errors, top_speed, average_speed, keystrokes, typed_text)"
    " VALUES ($1, $2, $3, now() - interval '5 minutes', now(), 300, 250, 247, 3, 80, 49.4, 612, '\\xd6d0')"
    " ON CONFLICT (run_id) DO NOTHING";

// The same without ON CONFLICT, whose arbiter would bring the SELECT policy in.
const char* const kPlainAdd =
    "INSERT INTO kt.results (run_id, test_id, student_login, start_utc, end_utc, elapsed_seconds, typed, scored,"
    " errors, top_speed, average_speed, keystrokes, typed_text)"
    " VALUES ($1, $2, $3, now() - interval '5 minutes', now(), 300, 250, 247, 3, 80, 49.4, 612, '\\xd6d0')";

using ClassSecurityTest = testing::ClusterSuite;

TEST_F(ClassSecurityTest, TheServerKeepsEachStudentToItsOwnResultsOfOpenTests) {
  Connection teacher(cluster_->Conninfo("kt_teacher"));
  ASSERT_EQ(PQstatus(teacher.get()), CONNECTION_OK) << PQerrorMessage(teacher.get());
  std::string error;
  ASSERT_TRUE(MigrateClassDatabase(teacher.get(), error)) << error;
  ASSERT_TRUE(MigrateClassDatabase(teacher.get(), error)) << error;  // again: nothing to do
  EXPECT_EQ(ClassSchemaVersion(teacher.get()), kClassSchemaVersion);

  // Two students, a name with a quote a bound value like any other; their
  // first passwords in a new file of the teacher's alone.
  const std::string passwords = cluster_->SocketFolder() + "/初始密码.csv";
  ASSERT_TRUE(AddStudents(teacher.get(), {{"O'Brien, 张", "A1"}, {"李四", "b2"}}, passwords, error)) << error;
  struct stat st {};
  ASSERT_EQ(stat(passwords.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::map<std::string, std::string> first = testing::FirstPasswords(passwords);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first.at("kt_a1").size(), 12u);
  // The server refuses a number that would be a statement, and a password
  // sent as itself rather than as its verifier.
  EXPECT_EQ(Exec(teacher.get(), "SELECT kt.add_student($1, $2, $3)", {"x", "c3\"; DROP SCHEMA kt; --", "x"}).state,
            "P0001");
  EXPECT_EQ(Exec(teacher.get(), "SELECT kt.add_student($1, $2, $3)", {"x", "c4", "plain password"}).state, "P0001");
  const Outcome open = Exec(teacher.get(),
                            "INSERT INTO kt.tests (title, manuscript, entry_mode, limit_kind, limit_value, open_until)"
                            " VALUES ($1, '\\xd6d0', 0, 0, 5, now() + interval '1 hour') RETURNING id",
                            {"期中测验"});
  const Outcome closed = Exec(teacher.get(),
                              "INSERT INTO kt.tests (title, manuscript, entry_mode, limit_kind, limit_value, open_from,"
                              " open_until) VALUES ($1, '\\xd6d0', 0, 1, 300, now() - interval '2 hours',"
                              " now() - interval '1 hour') RETURNING id",
                              {"上周测验"});
  ASSERT_EQ(open.state, "ok") << open.value;
  ASSERT_EQ(closed.state, "ok") << closed.value;

  ASSERT_EQ(Exec(teacher.get(),
                 "INSERT INTO kt.tests (title, manuscript, entry_mode, limit_kind, limit_value, open_from, open_until)"
                 " VALUES ('下周测验', '\\xd6d0', 0, 0, 5, now() + interval '1 week', now() + interval '8 days')")
                .state,
            "ok");
  Connection a(cluster_->SocketFolder(), "kt_a1", first.at("kt_a1"));
  Connection b(cluster_->SocketFolder(), "kt_b2", first.at("kt_b2"));
  Connection wrong(cluster_->SocketFolder(), "kt_a1", first.at("kt_b2"));
  // A login of the students' group that this class never added (another
  // class database's student: the group is the whole server's).
  ASSERT_EQ(Exec(teacher.get(), "CREATE ROLE kt_outsider LOGIN PASSWORD 'Outsider-pw-1' IN ROLE kt_student").state,
            "ok");
  Connection outsider(cluster_->SocketFolder(), "kt_outsider", "Outsider-pw-1");
  ASSERT_EQ(PQstatus(outsider.get()), CONNECTION_OK) << PQerrorMessage(outsider.get());
  EXPECT_EQ(PQstatus(wrong.get()), CONNECTION_BAD);
  EXPECT_NE(std::string(PQerrorMessage(wrong.get())).find("password authentication failed"), std::string::npos)
      << PQerrorMessage(wrong.get());
  ASSERT_EQ(PQstatus(a.get()), CONNECTION_OK) << PQerrorMessage(a.get());
  ASSERT_EQ(PQstatus(b.get()), CONNECTION_OK) << PQerrorMessage(b.get());
  // A student is offered the open test alone, with its manuscript and limit.
  std::vector<OpenTest> offered;
  ASSERT_TRUE(ReadOpenTests(a.get(), offered, error)) << error;
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].id, std::stoll(open.value));
  EXPECT_EQ(offered[0].title, "期中测验");
  EXPECT_EQ(offered[0].manuscript, "\xd6\xd0");
  EXPECT_EQ(offered[0].entryMode, kComparisonMode);
  EXPECT_EQ(offered[0].limitKind, kTimeLimit);
  EXPECT_DOUBLE_EQ(offered[0].limitValue, 5);
  EXPECT_NEAR(static_cast<double>(offered[0].openUntil), static_cast<double>(std::time(nullptr) + 3600), 60);
  const std::string run1(32, '1'), run2(32, '2'), run3(32, '3');
  struct Case {
    const char* what;
    PGconn* conn;
    std::string sql;
    std::vector<std::string> values;
    const char* state;  // "ok", or the SQLSTATE the server refuses with
    int rows;
  };
  const std::vector<Case> cases = {
      {"a result of its own to an open test", a.get(), kAddResult, {run1, open.value, "kt_a1"}, "ok", 1},
      {"the same result again: stored once", a.get(), kAddResult, {run1, open.value, "kt_a1"}, "ok", 0},
      {"a result as another student", a.get(), kAddResult, {run2, open.value, "kt_b2"}, "42501", 0},
      {"a result to a closed test", a.get(), kAddResult, {run3, closed.value, "kt_a1"}, "42501", 0},
      {"a plain insert as another student", a.get(), kPlainAdd, {run2, open.value, "kt_b2"}, "42501", 0},
      {"a result with an id of its choosing",
       a.get(),
       "INSERT INTO kt.results (id, run_id, test_id, start_utc, end_utc, elapsed_seconds, typed, scored, errors,"
       " top_speed, average_speed, keystrokes, typed_text) VALUES (1000, $1, $2, now(), now(), 300, 250, 247, 3, 80,"
       " 49.4, 612, '\\xd6d0')",
       {std::string(32, '4'), open.value},
       "42501",
       0},
      {"a speed that is no number",
       a.get(),
       "INSERT INTO kt.results (run_id, test_id, start_utc, end_utc, elapsed_seconds, typed, scored, errors,"
       " top_speed, average_speed, keystrokes, typed_text) VALUES ($1, $2, now(), now(), 300, 250, 247, 3, 80,"
       " 'NaN', 612, '\\xd6d0')",
       {std::string(32, '5'), open.value},
       "23514",
       0},
      {"its own results", a.get(), "SELECT run_id FROM kt.results", {}, "ok", 1},
      {"another's results", b.get(), "SELECT run_id FROM kt.results", {}, "ok", 0},
      {"the tests opened so far", b.get(), "SELECT title FROM kt.tests", {}, "ok", 2},
      {"a result from another class's student",
       outsider.get(),
       kPlainAdd,
       {std::string(32, '6'), open.value, "kt_outsider"},
       "42501",
       0},
      {"this class's tests, to another class's student", outsider.get(), "SELECT title FROM kt.tests", {}, "ok", 0},
      {"changing a test", a.get(), "UPDATE kt.tests SET open_until = now() + interval '1 year'", {}, "42501", 0},
      {"changing its result", a.get(), "UPDATE kt.results SET scored = 999", {}, "42501", 0},
      {"removing results", a.get(), "DELETE FROM kt.results", {}, "42501", 0},
      {"reading the students", a.get(), "SELECT login FROM kt.students", {}, "42501", 0},
      {"making a login", a.get(), "SELECT kt.add_student('x', 'x9', 'x')", {}, "42501", 0},
      {"changing the schema", a.get(), "CREATE TABLE kt.mine (x int)", {}, "42501", 0},
  };
  for (const Case& c : cases) {
    const Outcome o = Exec(c.conn, c.sql, c.values);
    EXPECT_EQ(o.state, c.state) << c.what << ": " << o.value;
    if (o.state == "ok") {
      EXPECT_EQ(o.rows, c.rows) << c.what;
    }
  }
  // The teacher sees every result, each once.
  EXPECT_EQ(Exec(teacher.get(), "SELECT count(*) FROM kt.results").value, "1");
  EXPECT_EQ(Exec(teacher.get(), "SELECT student_login FROM kt.results").value, "kt_a1");
}

// A list is added whole or not at all: a number the class has already
// stops the list, and none of its students gets a login or a line of the
// file; a file that is there already is never written over, and nobody is
// added then.
TEST_F(ClassSecurityTest, AStudentListIsAddedWholeOrNotAtAll) {
  Connection teacher(cluster_->Conninfo("kt_teacher"));
  std::string error;
  ASSERT_TRUE(MigrateClassDatabase(teacher.get(), error)) << error;
  const std::string first = cluster_->SocketFolder() + "/first.csv";
  ASSERT_TRUE(AddStudents(teacher.get(), {{"王五", "w5"}}, first, error)) << error;
  const std::string second = cluster_->SocketFolder() + "/second.csv";
  EXPECT_FALSE(AddStudents(teacher.get(), {{"赵六", "z6"}, {"王五", "W5"}}, second, error));
  EXPECT_NE(error.find("王五"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(second));
  EXPECT_EQ(Exec(teacher.get(), "SELECT count(*) FROM pg_roles WHERE rolname = 'kt_z6'").value, "0");
  EXPECT_EQ(Exec(teacher.get(), "SELECT count(*) FROM kt.students WHERE number = 'z6'").value, "0");

  const std::string before = [&first] {
    std::ifstream f(first);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }();
  EXPECT_FALSE(AddStudents(teacher.get(), {{"孙七", "s7"}}, first, error));
  EXPECT_NE(error.find("first.csv"), std::string::npos) << error;
  std::ifstream f(first);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), before);
  EXPECT_EQ(Exec(teacher.get(), "SELECT count(*) FROM pg_roles WHERE rolname = 'kt_s7'").value, "0");
}

// A learner's result waits in the outbox while the server is down and is
// sent once it is back, once; a result sent again (its answer lost) is not
// stored twice; a file in the outbox that is no result stays and is named;
// the ranking gives each student's fastest result, fastest first.
TEST_F(ClassSecurityTest, ResultsWaitInTheOutboxUntilTheServerHasThemOnce) {
  std::string error;
  {
    Connection teacher(cluster_->Conninfo("kt_teacher"));
    ASSERT_TRUE(MigrateClassDatabase(teacher.get(), error)) << error;
    ASSERT_TRUE(
        AddStudents(teacher.get(), {{"周八", "z8"}, {"吴九", "w9"}}, cluster_->SocketFolder() + "/z8.csv", error))
        << error;
  }
  const std::map<std::string, std::string> passwords = testing::FirstPasswords(cluster_->SocketFolder() + "/z8.csv");
  ClassTest test;
  test.title = "打字比赛";
  test.manuscript = std::string("\xD6\xD0\0\xB9\xFA", 5);  // bytes as they are, a NUL among them
  test.limitValue = 5;
  test.openUntilUtc = std::time(nullptr) + 3600;
  std::int64_t testId = -1;
  {
    Connection teacher(cluster_->Conninfo("kt_teacher"));
    testId = PublishTest(teacher.get(), test, error);
    ASSERT_GT(testId, 0) << error;
    EXPECT_EQ(PublishTest(teacher.get(), test, error), -1);  // the title is taken
    EXPECT_EQ(error, "未能发布测验“打字比赛”：已有同名的测验");
    EXPECT_EQ(Exec(teacher.get(), "SELECT encode(manuscript, 'hex') FROM kt.tests WHERE title = '打字比赛'").value,
              "d6d000b9fa");
  }
  const auto result = [testId](double speed) { return testing::FinishedResult(testId, speed, 250, 240); };
  const std::string work = cluster_->SocketFolder() + "/work z8";
  const ClassResult first = result(48), second = result(52);
  ASSERT_TRUE(PutInOutbox(work, first, error)) << error;
  ASSERT_TRUE(PutInOutbox(work, second, error)) << error;
  {
    std::ofstream odd(OutboxFile(work, std::string(32, 'f')));
    odd << "not a result";
  }
  // A FIFO in a result's place is never waited on.
  ASSERT_EQ(mkfifo(OutboxFile(work, std::string(32, 'e')).c_str(), 0600), 0);

  // The server is down at the stop: everything waits.
  ASSERT_TRUE(cluster_->Stop(error)) << error;
  {
    Connection z8(cluster_->SocketFolder(), "kt_z8", passwords.at("kt_z8"));
    const OutboxSend down = SendOutbox(z8.get(), work);
    EXPECT_EQ(down.sent, 0);
    EXPECT_EQ(down.waiting, 4);
    EXPECT_TRUE(std::filesystem::exists(OutboxFile(work, first.runId)));
  }
  ASSERT_TRUE(cluster_->Restart(error)) << error;
  // The teacher's window listens for results as they come.
  Connection listener(cluster_->Conninfo("kt_teacher"));
  ASSERT_TRUE(ListenForResults(listener.get(), error)) << error;
  {
    Connection z8(cluster_->SocketFolder(), "kt_z8", passwords.at("kt_z8"));
    const OutboxSend up = SendOutbox(z8.get(), work);
    EXPECT_EQ(up.sent, 2);
    EXPECT_EQ(up.waiting, 2);  // the file that is no result, and the FIFO
    ASSERT_EQ(up.problems.size(), 2u);
    const std::string problems = up.problems[0] + up.problems[1];
    EXPECT_NE(problems.find("不是 kt 的成绩文件"), std::string::npos) << problems;
    EXPECT_NE(problems.find(std::string(32, 'e')), std::string::npos) << problems;
    EXPECT_FALSE(std::filesystem::exists(OutboxFile(work, first.runId)));
    // Sent again, as when the server's answer was lost: stored before.
    EXPECT_EQ(SendResult(z8.get(), first, error), SendOutcome::StoredBefore);
  }
  {
    Connection w9(cluster_->SocketFolder(), "kt_w9", passwords.at("kt_w9"));
    EXPECT_EQ(SendResult(w9.get(), result(60), error), SendOutcome::Stored) << error;
    ClassResult closed = result(70);
    closed.testId = testId + 1000;  // no such test: refused
    EXPECT_EQ(SendResult(w9.get(), closed, error), SendOutcome::Refused);
  }
  // Told of each of the three stored, none of the refused, without asking.
  std::vector<std::int64_t> told;
  for (int waits = 0; told.size() < 3 && waits < 50; ++waits) {
    pollfd socket{PQsocket(listener.get()), POLLIN, 0};
    poll(&socket, 1, 100);
    for (std::int64_t test : TakeToldResults(listener.get())) told.push_back(test);
  }
  EXPECT_EQ(told, (std::vector<std::int64_t>{testId, testId, testId}));
  Connection teacher(cluster_->Conninfo("kt_teacher"));
  EXPECT_EQ(Exec(teacher.get(), "SELECT count(*) FROM kt.results WHERE student_login = 'kt_z8'").value, "2");
  std::vector<RankingRow> ranking;
  ASSERT_TRUE(ReadRanking(teacher.get(), "打字比赛", ranking, error)) << error;
  ASSERT_EQ(ranking.size(), 2u);
  EXPECT_EQ(ranking[0].name, "吴九");
  EXPECT_EQ(ranking[0].averageSpeed, 60);
  EXPECT_EQ(ranking[1].number, "z8");
  EXPECT_EQ(ranking[1].averageSpeed, 52);  // the faster of z8's two
  EXPECT_DOUBLE_EQ(ranking[1].accuracy, 96);
  EXPECT_EQ(ranking[1].scoredChars, 240);
}

// The connection breaks while the result is on its way (the server ends the
// learner's session in the middle of the insert): the result stays in the
// outbox, and is stored once when sent again.
TEST_F(ClassSecurityTest, AConnectionBrokenInTheMiddleOfASendLosesNothing) {
  std::string error;
  Connection teacher(cluster_->Conninfo("kt_teacher"));
  ASSERT_TRUE(MigrateClassDatabase(teacher.get(), error)) << error;
  const std::string list = cluster_->SocketFolder() + "/m5.csv";
  ASSERT_TRUE(AddStudents(teacher.get(), {{"郑十", "m5"}}, list, error)) << error;
  const std::string password = testing::FirstPasswords(list).at("kt_m5");
  ClassTest test;
  test.title = "断线测验";
  test.manuscript = "\xD6\xD0";
  test.limitValue = 5;
  test.openUntilUtc = std::time(nullptr) + 3600;
  const std::int64_t testId = PublishTest(teacher.get(), test, error);
  ASSERT_GT(testId, 0) << error;
  // The insert of a result with 999 keystrokes takes a while on the server.
  ASSERT_EQ(Exec(teacher.get(),
                 "CREATE FUNCTION kt.slow_insert() RETURNS trigger LANGUAGE plpgsql AS $$"
                 " BEGIN IF NEW.keystrokes = 999 THEN PERFORM pg_sleep(30); END IF; RETURN NEW; END $$")
                .state,
            "ok");
  ASSERT_EQ(Exec(teacher.get(),
                 "CREATE TRIGGER slow BEFORE INSERT ON kt.results FOR EACH ROW EXECUTE FUNCTION"
                 " kt.slow_insert()")
                .state,
            "ok");
  ClassResult result = testing::FinishedResult(testId, 45, 100, 99);
  result.keystrokes = 999;
  const std::string work = cluster_->SocketFolder() + "/work m5";
  ASSERT_TRUE(PutInOutbox(work, result, error)) << error;

  OutboxSend broken;
  {
    Connection m5(cluster_->SocketFolder(), "kt_m5", password);
    ASSERT_EQ(PQstatus(m5.get()), CONNECTION_OK);
    std::thread sending([&] { broken = SendOutbox(m5.get(), work); });
    // The teacher ends the learner's session once its insert is under way.
    bool ended = false;
    for (int waits = 0; !ended && waits < 200; ++waits) {
      ended = Exec(teacher.get(),
                   "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = 'kt_m5'"
                   " AND wait_event = 'PgSleep'")
                  .rows == 1;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sending.join();
    EXPECT_TRUE(ended);
  }
  EXPECT_EQ(broken.sent, 0);
  EXPECT_EQ(broken.waiting, 1);
  ASSERT_EQ(broken.problems.size(), 1u);
  EXPECT_NE(broken.problems[0].find("连不上班级服务器"), std::string::npos) << broken.problems[0];
  EXPECT_TRUE(std::filesystem::exists(OutboxFile(work, result.runId)));
  EXPECT_EQ(Exec(teacher.get(), "SELECT count(*) FROM kt.results WHERE student_login = 'kt_m5'").value, "0");

  ASSERT_EQ(Exec(teacher.get(), "DROP TRIGGER slow ON kt.results").state, "ok");
  Connection again(cluster_->SocketFolder(), "kt_m5", password);
  const OutboxSend sent = SendOutbox(again.get(), work);
  EXPECT_EQ(sent.sent, 1);
  EXPECT_EQ(sent.waiting, 0);
  EXPECT_EQ(SendResult(again.get(), result, error), SendOutcome::StoredBefore);
  EXPECT_EQ(Exec(teacher.get(), "SELECT count(*) FROM kt.results WHERE student_login = 'kt_m5'").value, "1");
  // Its answer lost and the test closed before it goes again: the rules
  // refuse the insert before its conflict, but it is stored, not refused.
  ASSERT_EQ(Exec(teacher.get(), "UPDATE kt.tests SET open_until = now() WHERE title = '断线测验'").state, "ok");
  EXPECT_EQ(SendResult(again.get(), result, error), SendOutcome::StoredBefore) << error;
  EXPECT_EQ(SendResult(again.get(), testing::FinishedResult(testId, 51, 100, 100), error), SendOutcome::Refused);

  // The server shut down under a connection that was good: the send is
  // unreachable, to be sent again, not refused.
  ASSERT_TRUE(cluster_->Stop(error)) << error;
  EXPECT_EQ(SendResult(again.get(), testing::FinishedResult(testId, 50, 100, 100), error), SendOutcome::Unreachable)
      << error;
  EXPECT_EQ(error.rfind("连不上班级服务器：", 0), 0u) << error;
  ASSERT_TRUE(cluster_->Restart(error)) << error;
}

// kt reaches the class by a libpq service or a connection string; the
// password comes from libpq's password file, or is asked once when the
// server wants one; a wrong one is told in a sentence without it.
TEST_F(ClassSecurityTest, TheClassIsReachedByItsServiceWithThePasswordAskedWhenNeeded) {
  std::string error;
  {
    Connection teacher(cluster_->Conninfo("kt_teacher"));
    ASSERT_TRUE(MigrateClassDatabase(teacher.get(), error)) << error;
    ASSERT_TRUE(AddStudents(teacher.get(), {{"郑十", "x10"}}, cluster_->SocketFolder() + "/x10.csv", error)) << error;
  }
  const std::string password = testing::FirstPasswords(cluster_->SocketFolder() + "/x10.csv").at("kt_x10");
  const std::string services = cluster_->SocketFolder() + "/pg_service.conf";
  {
    std::ofstream f(services);
    f << "[班级]\nhost=" << cluster_->SocketFolder() << "\ndbname=postgres\nuser=kt_x10\n";
  }
  const std::string passfile = cluster_->SocketFolder() + "/pgpass";
  setenv("PGSERVICEFILE", services.c_str(), 1);
  setenv("PGPASSFILE", passfile.c_str(), 1);  // none yet
  int asked = 0;
  std::string askedFor;
  const auto answer = [&](std::optional<std::string> given) {
    return [&, given](const std::string& login) {
      ++asked;
      askedFor = login;
      return given;
    };
  };
  EXPECT_TRUE(ConnectToClass("班级", answer(password), error)) << error;
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(askedFor, "kt_x10");

  EXPECT_FALSE(ConnectToClass("班级", answer(std::string("not the password")), error));
  EXPECT_EQ(error, "未能连接班级服务器：登录名“kt_x10”的密码不对。");
  EXPECT_FALSE(ConnectToClass("班级", answer(std::nullopt), error));
  EXPECT_NE(error.find("没有输入密码"), std::string::npos) << error;

  // With the password in libpq's file, nothing is asked; a connection
  // string does as well as the service.
  {
    std::ofstream f(passfile);
    f << "*:*:*:kt_x10:" << password << "\n";
  }
  chmod(passfile.c_str(), 0600);
  asked = 0;
  EXPECT_TRUE(
      ConnectToClass("host=" + cluster_->SocketFolder() + " dbname=postgres user=kt_x10", answer(std::nullopt), error))
      << error;
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(ConnectToClass("没有的班级", answer(std::nullopt), error));
  EXPECT_EQ(
      error,
      "未能连接班级服务器：没有名为“没有的班级”的服务（服务写在 ~/.pg_service.conf 或 PGSERVICEFILE 所指的文件中）。");
  unsetenv("PGSERVICEFILE");
  unsetenv("PGPASSFILE");
}

}  // namespace
}  // namespace kt
