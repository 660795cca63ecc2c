// The class database's rules, as a real server keeps them: the teacher makes
// the schema (again without harm), the students' logins (their numbers
// checked by the server, their names and passwords bound values), and the
// tests; a student adds results only as itself and only to an open test,
// reads only its own, and changes nothing else. Each refusal is the
// server's own, read from its error.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

#include "class/class_schema.h"
#include "pg_cluster.h"

namespace kt {
namespace {

struct Connection {
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn{nullptr, &PQfinish};
  explicit Connection(const std::string& conninfo) : conn(PQconnectdb(conninfo.c_str()), &PQfinish) {}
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

class ClassSecurityTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    cluster_ = new testing::PgCluster;
    std::string error;
    ASSERT_TRUE(cluster_->Start(error)) << error;
  }
  static void TearDownTestSuite() {
    delete cluster_;
    cluster_ = nullptr;
  }
  static testing::PgCluster* cluster_;
};

testing::PgCluster* ClassSecurityTest::cluster_ = nullptr;

TEST_F(ClassSecurityTest, TheServerKeepsEachStudentToItsOwnResultsOfOpenTests) {
  Connection teacher(cluster_->Conninfo("kt_teacher"));
  ASSERT_EQ(PQstatus(teacher.get()), CONNECTION_OK) << PQerrorMessage(teacher.get());
  std::string error;
  ASSERT_TRUE(MigrateClassDatabase(teacher.get(), error)) << error;
  ASSERT_TRUE(MigrateClassDatabase(teacher.get(), error)) << error;  // again: nothing to do
  EXPECT_EQ(ClassSchemaVersion(teacher.get()), kClassSchemaVersion);

  // Two students; a name with a quote is a bound value like any other, a
  // number that would be a statement is refused by the server.
  EXPECT_EQ(Exec(teacher.get(), "SELECT kt.add_student($1, $2, $3)", {"O'Brien 张", "A1", "first-pass'word"}).value,
            "kt_a1");
  EXPECT_EQ(Exec(teacher.get(), "SELECT kt.add_student($1, $2, $3)", {"李四", "b2", "x"}).value, "kt_b2");
  EXPECT_EQ(Exec(teacher.get(), "SELECT kt.add_student($1, $2, $3)", {"x", "c3\"; DROP SCHEMA kt; --", "x"}).state,
            "P0001");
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

  Connection a(cluster_->Conninfo("kt_a1"));
  Connection b(cluster_->Conninfo("kt_b2"));
  ASSERT_EQ(PQstatus(a.get()), CONNECTION_OK) << PQerrorMessage(a.get());
  ASSERT_EQ(PQstatus(b.get()), CONNECTION_OK) << PQerrorMessage(b.get());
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
      {"its own results", a.get(), "SELECT run_id FROM kt.results", {}, "ok", 1},
      {"another's results", b.get(), "SELECT run_id FROM kt.results", {}, "ok", 0},
      {"the open tests", b.get(), "SELECT title FROM kt.tests", {}, "ok", 2},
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

}  // namespace
}  // namespace kt
