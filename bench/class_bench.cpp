// The ranking of a test of the class database over 100 000 results (2 000
// students, each sending 50), on a throw-away server the benchmark starts:
// what the teacher's results command and window read.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <ctime>
#include <memory>
#include <string>

#include "class/class_admin.h"
#include "class/class_schema.h"
#include "pg_cluster.h"

namespace {

void BM_ClassRanking(benchmark::State& state) {
  kt::testing::PgCluster cluster;
  std::string error;
  if (!cluster.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::unique_ptr<PGconn, decltype(&PQfinish)> teacher(PQconnectdb(cluster.Conninfo("kt_teacher").c_str()), &PQfinish);
  if (!kt::MigrateClassDatabase(teacher.get(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The students and their results made on the server at once: logins are
  // not needed to read a ranking.
  PGresult* r = PQexec(teacher.get(),
                       "INSERT INTO kt.students (name, number, login)"
                       " SELECT '学生' || i, 'n' || i, 'kt_n' || i FROM generate_series(1, 2000) i;"
                       "INSERT INTO kt.tests (title, manuscript, entry_mode, limit_kind, limit_value, open_until)"
                       " VALUES ('期末测验', '\\xd6d0', 0, 0, 5, now() + interval '1 day');"
                       "INSERT INTO kt.results (run_id, test_id, student_login, start_utc, end_utc, elapsed_seconds,"
                       " typed, scored, errors, top_speed, average_speed, keystrokes, typed_text)"
                       " SELECT md5(i::text), 1, 'kt_n' || (1 + i % 2000), now(), now(), 300, 250, 240, 10, 90,"
                       " 20 + (i * 7919) % 100, 600, '\\xd6d0' FROM generate_series(1, 100000) i;"
                       "ANALYZE");
  const bool made = PQresultStatus(r) == PGRES_COMMAND_OK;
  PQclear(r);
  if (!made) {
    state.SkipWithError(PQerrorMessage(teacher.get()));
    return;
  }
  for (auto _ : state) {
    std::vector<kt::RankingRow> rows;
    if (!kt::ReadRanking(teacher.get(), "期末测验", rows, error) || rows.size() != 2000)
      state.SkipWithError("the ranking was not read whole");
    benchmark::DoNotOptimize(rows);
  }
  state.SetLabel("100000 results of 2000 students");
}
BENCHMARK(BM_ClassRanking)->Unit(benchmark::kMillisecond);

}  // namespace
