// Recording a long run in the history database (100 000 typed characters,
// with its per-character tallies and 10-second speed samples), the growth of
// the file per ordinary run, and opening the record window on a history of
// 10 000 runs.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <random>

#include "store/history_store.h"
#include "ui/history/record_window.h"

namespace {

// The database with its journal.
qint64 FileSize(const QString& path) { return QFileInfo(path).size() + QFileInfo(path + "-wal").size(); }

// A run of 100 000 characters at 100 a minute over 3500 different
// characters, a few percent of them missed.
kt::RunRecord LongRun() {
  kt::RunRecord run;
  run.material = "/home/user/long manuscript.txt";
  run.elapsedSeconds = 60'000;
  run.typedChars = 100'000;
  run.validChars = run.scoredChars = 97'000;
  run.errorChars = 3'000;
  run.speedSamples.assign(run.elapsedSeconds / 10, 100.0f);
  std::mt19937 random(7);
  for (int i = 0; i < 3500; ++i) {
    kt::MissTally t;
    t.item = {static_cast<char>(0xB0 + i / 94), static_cast<char>(0xA1 + i % 94)};
    t.asked = 1 + static_cast<int>(random() % 60);
    t.missed = static_cast<int>(random() % (t.asked / 10 + 1));
    for (int w = 0; w < t.missed && w < 3; ++w)
      t.wrongTexts.emplace_back(std::string{static_cast<char>(0xC0 + w), static_cast<char>(0xA1 + i % 94)}, 1);
    // The places of its misses: the character with four either side.
    for (int w = 0; w < t.missed && w < 3; ++w)
      t.contexts.push_back(std::string(8, static_cast<char>(0xB1 + w)) + t.item + std::string(8, '\xB2'));
    run.tallies.push_back(std::move(t));
  }
  return run;
}

void BM_RecordLongRun(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("history.sqlite"));
  kt::HistoryStore store(path, [](const QString&) {});
  store.Open();
  const kt::RunRecord run = LongRun();
  const qint64 before = FileSize(path);
  for (auto _ : state) {
    if (!store.Record(run)) state.SkipWithError("the run was not recorded");
  }
  const qint64 after = FileSize(path);
  state.counters["KiB/run"] = static_cast<double>(after - before) / 1024 / state.iterations();
  state.SetLabel("100000 typed characters, 3500 tallies, 6000 samples");
}
BENCHMARK(BM_RecordLongRun)->Unit(benchmark::kMillisecond);

// An article run of 1000 characters at 100 a minute over 400 different
// characters, 30 of them missed, each with its wrong text and its places.
kt::RunRecord ThousandCharacterRun(std::mt19937& random) {
  kt::RunRecord run;
  run.material = "/home/user/文稿/练习一.txt";
  run.elapsedSeconds = 600;
  run.typedChars = 1000;
  run.validChars = run.scoredChars = 970;
  run.errorChars = 30;
  run.averageSpeed = 97;
  run.topSpeed = 130;
  run.speedSamples.assign(60, 97.0f);
  auto character = [&random] {
    const unsigned c = random() % 3000;
    return std::string{static_cast<char>(0xB0 + c / 94), static_cast<char>(0xA1 + c % 94)};
  };
  for (int i = 0; i < 400; ++i) {
    kt::MissTally t;
    t.item = character();
    t.asked = 2 + static_cast<int>(random() % 3);
    if (i < 30) {
      t.missed = 1;
      t.wrongTexts = {{character(), 1}};
      std::string place;
      for (int k = 0; k < 9; ++k) place += k == 4 ? t.item : character();
      t.contexts = {place};
    }
    run.tallies.push_back(std::move(t));
  }
  return run;
}

// What each run adds to the history file: 100 runs of 1000 characters,
// measured once the journal is folded in (the store closed).
void BM_HistoryGrowthPerRun(benchmark::State& state) {
  std::mt19937 random(5);
  double bytesPerRun = 0;
  for (auto _ : state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    {
      kt::HistoryStore store(path, [](const QString&) {});
      store.Record(ThousandCharacterRun(random));
    }
    const qint64 before = FileSize(path);
    {
      kt::HistoryStore store(path, [](const QString&) {});
      for (int i = 0; i < 100; ++i)
        if (!store.Record(ThousandCharacterRun(random))) state.SkipWithError("a run was not recorded");
    }
    bytesPerRun = static_cast<double>(FileSize(path) - before) / 100;
  }
  state.counters["bytes/run"] = bytesPerRun;
  state.SetLabel("100 runs of 1000 characters, 400 tallies, 30 misses with places");
}
BENCHMARK(BM_HistoryGrowthPerRun)->Unit(benchmark::kMillisecond)->Iterations(1);

// 10 000 runs of both kinds over some 400 days, each with a few misses.
void BM_OpenRecordWindow(benchmark::State& state) {
  QTemporaryDir dir;
  kt::HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")), [](const QString&) {});
  std::mt19937 random(3);
  for (int i = 0; i < 10'000; ++i) {
    kt::RunRecord run;
    run.startUtc = 1'750'000'000 + i * 3600;
    gmtime_r(&run.startUtc, &run.startLocal);
    run.practiceKind = i % 3 == 0;
    run.material = run.practiceKind ? "1jm.uuu,2zc.uuu" : "test.txt";
    run.elapsedSeconds = 300;
    run.typedChars = 200 + static_cast<float>(random() % 100);
    run.validChars = run.scoredChars = run.typedChars - static_cast<float>(random() % 20);
    run.averageSpeed = run.scoredChars / 5;
    run.topSpeed = static_cast<float>(run.averageSpeed) + 20;
    run.speedSamples.assign(30, 50.0f);
    for (int k = 0; k < 5; ++k) {
      kt::MissTally t;
      const int c = static_cast<int>(random() % 500);
      t.item = {static_cast<char>(0xB0 + c / 94), static_cast<char>(0xA1 + c % 94)};
      t.asked = 3;
      t.missed = 1;
      t.wrongTexts = {{"\xB0\xA1", 1}};
      run.tallies.push_back(t);
    }
    store.Record(run);
  }
  for (auto _ : state) {
    CRecordWindow window(store, kt::WorkFolder(dir.path().toStdString()));
    window.show();
    benchmark::DoNotOptimize(window.grab());
  }
  state.SetLabel("10000 runs");
}
BENCHMARK(BM_OpenRecordWindow)->Unit(benchmark::kMillisecond);

}  // namespace
