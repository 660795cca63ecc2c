// Sixty learners of one class sending their results within the same second,
// each on a connection of its own as its own login, some of them twice (an
// answer lost): all sixty are stored, none twice. The time from the start
// signal to the last commit is printed for the record; it is no test.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "class/class_admin.h"
#include "class/class_results.h"
#include "class/class_schema.h"
#include "pg_cluster.h"

namespace kt {
namespace {

constexpr int kLearners = 60;

TEST(ClassLoadTest, SixtyLearnersAtOnceAreAllStoredOnce) {
  testing::PgCluster cluster;
  std::string error;
  ASSERT_TRUE(cluster.Start(error)) << error;
  std::unique_ptr<PGconn, decltype(&PQfinish)> teacher(PQconnectdb(cluster.Conninfo("kt_teacher").c_str()), &PQfinish);
  ASSERT_TRUE(MigrateClassDatabase(teacher.get(), error)) << error;
  std::vector<Student> students;
  for (int i = 0; i < kLearners; ++i) students.push_back({"学生" + std::to_string(i), "n" + std::to_string(i)});
  const std::string passwordsPath = cluster.SocketFolder() + "/passwords.csv";
  ASSERT_TRUE(AddStudents(teacher.get(), students, passwordsPath, error)) << error;
  const std::map<std::string, std::string> passwords = testing::FirstPasswords(passwordsPath);
  ClassTest test;
  test.title = "期末测验";
  test.manuscript = "\xD6\xD0";
  test.limitValue = 5;
  test.openUntilUtc = std::time(nullptr) + 3600;
  const std::int64_t testId = PublishTest(teacher.get(), test, error);
  ASSERT_GT(testId, 0) << error;

  // Everyone logged in first; then all send at one signal.
  std::vector<PGconn*> conns;
  for (int i = 0; i < kLearners; ++i) {
    const std::string login = StudentLogin(students[i].number);
    conns.push_back(testing::LogIn(cluster.SocketFolder(), login, passwords.at(login)));
    ASSERT_EQ(PQstatus(conns.back()), CONNECTION_OK) << PQerrorMessage(conns.back());
  }
  std::mutex m;
  std::condition_variable go;
  bool started = false;
  std::atomic<int> stored{0}, storedBefore{0}, failed{0};
  std::vector<std::thread> learners;
  for (int i = 0; i < kLearners; ++i)
    learners.emplace_back([&, i] {
      const ClassResult r = testing::FinishedResult(testId, 38 + i * 0.2, 200.0f + i, 190.0f + i);
      {
        std::unique_lock<std::mutex> lock(m);
        go.wait(lock, [&] { return started; });
      }
      for (int send = 0; send < (i % 4 == 0 ? 2 : 1); ++send) {
        std::string sendError;
        switch (SendResult(conns[i], r, sendError)) {
          case SendOutcome::Stored: ++stored; break;
          case SendOutcome::StoredBefore: ++storedBefore; break;
          default: ++failed; break;
        }
      }
    });
  const auto t0 = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> lock(m);
    started = true;
  }
  go.notify_all();
  for (std::thread& t : learners) t.join();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  for (PGconn* c : conns) PQfinish(c);

  EXPECT_EQ(stored.load(), kLearners);
  EXPECT_EQ(storedBefore.load(), kLearners / 4);
  EXPECT_EQ(failed.load(), 0);
  PGresult* r = PQexec(teacher.get(), "SELECT count(*), count(DISTINCT student_login) FROM kt.results");
  ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
  EXPECT_EQ(std::string(PQgetvalue(r, 0, 0)), std::to_string(kLearners));
  EXPECT_EQ(std::string(PQgetvalue(r, 0, 1)), std::to_string(kLearners));
  PQclear(r);
  std::printf("60 learners sent their results in %.1f ms, from the signal to the last commit\n", ms);
}

}  // namespace
}  // namespace kt
