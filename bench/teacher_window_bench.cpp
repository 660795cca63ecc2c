// The teacher's window following a test of 60 results on a throw-away
// server: the time from a learner's commit of a new best result to the
// window's ranking showing it at the top, drawn (the server's notice, the
// ranking read again with every best result's typed text, the table, the
// chart and the chosen student's text).
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "class/class_admin.h"
#include "class/class_results.h"
#include "class/class_schema.h"
#include "pg_cluster.h"
#include "ui/classroom/teacher_window.h"

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
constexpr int kLearners = 60;

void BM_TeacherWindowRefresh(benchmark::State& state) {
  kt::testing::PgCluster cluster;
  std::string error;
  if (!cluster.Start(error)) return state.SkipWithError(error.c_str());
  Connection teacher(PQconnectdb(cluster.Conninfo("kt_teacher").c_str()), &PQfinish);
  std::vector<kt::Student> students;
  for (int i = 0; i < kLearners; ++i) students.push_back({"学生" + std::to_string(i), "n" + std::to_string(i)});
  const std::string passwordsPath = cluster.SocketFolder() + "/passwords.csv";
  kt::ClassTest test;
  test.title = "期末测验";
  // A manuscript of 300 characters, typed whole by each learner.
  for (int i = 0; i < 300; ++i) test.manuscript += "\xD6\xD0";
  test.limitValue = 5;
  test.openUntilUtc = std::time(nullptr) + 3600;
  if (!kt::MigrateClassDatabase(teacher.get(), error) ||
      !kt::AddStudents(teacher.get(), students, passwordsPath, error))
    return state.SkipWithError(error.c_str());
  const std::int64_t testId = kt::PublishTest(teacher.get(), test, error);
  const std::map<std::string, std::string> passwords = kt::testing::FirstPasswords(passwordsPath);
  std::vector<Connection> learners;
  for (const kt::Student& s : students) {
    const std::string login = kt::StudentLogin(s.number);
    learners.emplace_back(kt::testing::LogIn(cluster.SocketFolder(), login, passwords.at(login)), &PQfinish);
    kt::ClassResult r = kt::testing::FinishedResult(testId, 30 + learners.size() * 0.5, 300, 290);
    r.typedText = test.manuscript;
    if (kt::SendResult(learners.back().get(), r, error) != kt::SendOutcome::Stored)
      return state.SkipWithError(error.c_str());
  }

  kt::ui::CTeacherWindow window(kt::ClassConnection(PQconnectdb(cluster.Conninfo("kt_teacher").c_str()), &PQfinish));
  window.show();
  QApplication::processEvents();
  if (window.ranking()->rowCount() != kLearners) return state.SkipWithError("the ranking was not read whole");
  double speed = 100;
  std::size_t next = 0;
  for (auto _ : state) {
    // Each a new best, the top of the ranking.
    speed += 0.5;
    kt::ClassResult r = kt::testing::FinishedResult(testId, speed, 300, 290);
    r.typedText = test.manuscript;
    if (kt::SendResult(learners[next++ % learners.size()].get(), r, error) != kt::SendOutcome::Stored)
      return state.SkipWithError(error.c_str());
    const QString shown = QString::number(speed, 'f', 1);
    QElapsedTimer shownIn;
    shownIn.start();
    while (!(window.ranking()->item(0, 4) && window.ranking()->item(0, 4)->text() == shown)) {
      if (shownIn.elapsed() > 5000) return state.SkipWithError("the new result was never shown");
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    window.repaint();
    state.SetIterationTime(shownIn.nsecsElapsed() / 1e9);
  }
  state.SetLabel("60 results, from the commit to the row drawn");
}
BENCHMARK(BM_TeacherWindowRefresh)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
