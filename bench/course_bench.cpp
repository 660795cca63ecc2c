// 学码 at the size of a whole table: picking the next item of a course of
// 100 000 items with 5 000 in review, opening such a course with its states
// from the history, the growth of the history for 1 000 answers, and the
// window thread's part of recording them.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "core/course/course_schedule.h"
#include "store/history_recorder.h"
#include "store/history_store.h"

namespace {

constexpr int kToday = 20800;

// 100 000 items of two-character texts and four-letter codes; 5 000 learnt
// (half of them due today), 8 learning, the rest not started.
kt::Course BigCourse() {
  kt::Course c;
  c.name = "大课程";
  c.source = "/usr/share/ibus-table/tables/wubi-jidian86.db";
  for (int i = 0; i < 100'000; ++i) {
    const int a = i % 94, b = (i / 94) % 94;
    c.entries.push_back({std::string{static_cast<char>('a' + i % 25), static_cast<char>('a' + i / 25 % 25),
                                     static_cast<char>('a' + i / 625 % 25), static_cast<char>('a' + i / 15625 % 25)},
                         std::string{static_cast<char>(0xB0 + b % 39), static_cast<char>(0xA1 + a),
                                     static_cast<char>(0xB0 + a % 39), static_cast<char>(0xA1 + b)}});
    c.itemIds.push_back(i + 1);
  }
  c.states.resize(c.entries.size());
  c.retired.assign(c.entries.size(), false);
  for (int i = 0; i < 5000; ++i) {
    kt::CourseItemState& s = c.states[static_cast<std::size_t>(i)];
    s.stage = kt::CourseStage::Review;
    s.memory = kt::FirstMemory(kt::Grade::Good);
    s.lastReviewDay = kToday - 3;
    s.dueDay = kToday - 1 + i % 4;
    s.learntDay = kToday - 3;
    s.shownRight = 2;
    s.averageMs = 900;
  }
  for (int i = 5000; i < 5008; ++i) c.states[static_cast<std::size_t>(i)].stage = kt::CourseStage::Learning;
  return c;
}

void BM_CourseNextItem(benchmark::State& state) {
  const kt::Course fresh = BigCourse();
  kt::Course course;
  std::unique_ptr<kt::CourseSchedule> schedule;
  int n = 0;
  for (auto _ : state) {
    // The first 3000 answers of a day, again and again: the due reviews, then
    // the learning set and the new items.
    if (n % 3000 == 0) {
      state.PauseTiming();
      course = fresh;
      schedule = std::make_unique<kt::CourseSchedule>(course, kToday, kt::kDefaultTargetSpeed);
      state.ResumeTiming();
    }
    const std::uint32_t item = schedule->Next();
    // Most answers right and quick: reviews are graded and spaced, learning
    // items learnt, new ones come in.
    schedule->Answer(item, ++n % 7 != 0, 600);
    benchmark::DoNotOptimize(item);
  }
  state.SetLabel("100000 items, 5000 in review; a pick and its answer");
}
BENCHMARK(BM_CourseNextItem)->Unit(benchmark::kMicrosecond);

void BM_OpenBigCourse(benchmark::State& state) {
  QTemporaryDir dir;
  kt::HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")), [](const QString&) {});
  QString error;
  if (!store.SaveImportedCourse(BigCourse(), error)) state.SkipWithError("the course was not written");
  const std::int64_t id = store.Courses().front().id;
  for (auto _ : state) {
    int lastDay = 0;
    std::optional<kt::Course> course = store.LoadCourse(id, lastDay);
    if (!course || course->entries.size() != 100'000) state.SkipWithError("the course was not read");
    kt::CourseSchedule schedule(*course, kToday, kt::kDefaultTargetSpeed);
    benchmark::DoNotOptimize(schedule.Next());
  }
  state.SetLabel("100000 items with their states, read and scheduled");
}
BENCHMARK(BM_OpenBigCourse)->Unit(benchmark::kMillisecond);

void BM_CourseAnswersGrowth(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("history.sqlite"));
  kt::Course course = BigCourse();
  auto store = std::make_unique<kt::HistoryStore>(path, [](const QString&) {});
  QString error;
  if (!store->SaveImportedCourse(course, error)) state.SkipWithError("the course was not written");
  course.id = store->Courses().front().id;
  kt::RunRecord run;
  run.practiceKind = 1;
  run.material = "学码：大课程";
  std::vector<kt::CourseAnswer> answers;
  for (int i = 0; i < 1000; ++i)
    answers.push_back({static_cast<std::uint32_t>(i % 5008), 400 + i % 2000, i % 9 != 0, i % 50 == 0});
  // The items a run of 1000 answers changes: the ones it asked.
  std::vector<std::uint32_t> changed;
  for (std::uint32_t i = 0; i < 1000; ++i) changed.push_back(i);
  // Sizes of the file alone, its journal folded in when the store closes.
  store.reset();
  const qint64 before = QFileInfo(path).size();
  store = std::make_unique<kt::HistoryStore>(path, [](const QString&) {});
  for (auto _ : state) {
    if (!store->RecordCourseRun(run, course, kToday, answers, changed)) state.SkipWithError("not recorded");
  }
  store.reset();
  state.counters["KB/1000 answers"] = static_cast<double>(QFileInfo(path).size() - before) / 1000 / state.iterations();
  state.SetLabel("the run, 1000 answers and the states of 1000 items");
}
BENCHMARK(BM_CourseAnswersGrowth)->Unit(benchmark::kMillisecond);

// The window thread's part of recording a course run of 1000 answers over
// the big course: copying what the run wrote out of the course and handing
// it to the recorder, whose thread writes it.
void BM_HandCourseRunToRecorder(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("history.sqlite"));
  kt::Course course = BigCourse();
  {
    kt::HistoryStore store(path, [](const QString&) {});
    QString error;
    if (!store.SaveImportedCourse(course, error)) state.SkipWithError("the course was not written");
    course.id = store.Courses().front().id;
  }
  kt::RunRecord run;
  run.practiceKind = 1;
  run.material = "学码：大课程";
  std::vector<kt::CourseAnswer> answers;
  std::vector<std::uint32_t> changed;
  for (int i = 0; i < 1000; ++i) {
    answers.push_back({static_cast<std::uint32_t>(i % 5008), 400 + i % 2000, i % 9 != 0, i % 50 == 0});
    changed.push_back(static_cast<std::uint32_t>(i));
  }
  kt::HistoryRecorder recorder(path);
  for (auto _ : state)
    if (!recorder.RecordCourseRun(run, course, kToday, answers, changed)) state.SkipWithError("not queued");
  state.SetLabel("the run, 1000 answers and the states of 1000 items of 100000");
}
BENCHMARK(BM_HandCourseRunToRecorder)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace
