// Recording a long run in the history database (100 000 typed characters,
// with its per-character tallies and 10-second speed samples), the growth of
// the file per ordinary run, opening the record window on a history of
// 10 000 runs, and over a million runs: what the record window reads for its
// first paint, and the window thread's part of recording a run.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <random>

#include "core/history/weak_manuscript.h"
#include "core/record/typed_times.h"
#include "core/setup/practice_settings.h"
#include "store/history_recorder.h"
#include "store/history_store.h"
#include "ui/history/record_window.h"

namespace {

// The database with its journal.
qint64 FileSize(const QString& path) { return QFileInfo(path).size() + QFileInfo(path + "-wal").size(); }

// The times a run keeps: its characters in the order typed (as many as it
// typed; each tallied character about as often as it was asked), with a
// time each (a few taken back), the item times they give, and the 31 keys a
// code uses with theirs.
void AddTimes(kt::RunRecord& run, std::mt19937& random) {
  for (const kt::MissTally& t : run.tallies)
    for (int i = 0; i < t.asked; ++i)
      run.typedTimes.push_back({t.item, 200 + static_cast<std::int32_t>(random() % 3000), "", random() % 30 == 0});
  std::shuffle(run.typedTimes.begin(), run.typedTimes.end(), random);
  run.typedTimes.resize(std::min(run.typedTimes.size(), static_cast<std::size_t>(run.typedChars)));
  run.itemTimes = kt::ItemTimesOf(run.typedTimes);
  for (char32_t key : std::u32string(U"abcdefghijklmnopqrstuvwxyz;,./\b"))
    run.keyTimes.push_back(
        {key, 1 + static_cast<int>(random() % 500), 80 + static_cast<std::int64_t>(random() % 400), 0});
  run.typing.keysPerSecond = 5.2;
  run.typing.keyAccuracy = 91.5;
  run.typing.wordRate = 40;
  run.typing.backspaces = 40;
  run.typing.takenBack = 35;
}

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
  AddTimes(run, random);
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
  state.SetLabel("100000 typed characters, 3500 tallies and times, 6000 samples");
}
BENCHMARK(BM_RecordLongRun)->Unit(benchmark::kMillisecond);

// What the record window reads when a long run is chosen: its typed
// sequence, the item times worked out from it, and its keys.
void BM_TimesOfLongRun(benchmark::State& state) {
  QTemporaryDir dir;
  kt::HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")), [](const QString&) {});
  if (!store.Record(LongRun())) state.SkipWithError("the run was not recorded");
  for (auto _ : state) {
    const kt::RunTimes times = store.TimesOfRun(1);
    if (times.typed.size() != 100'000) state.SkipWithError("the sequence did not come back whole");
    benchmark::DoNotOptimize(times);
  }
  state.SetLabel("100000 typed characters over 3500");
}
BENCHMARK(BM_TimesOfLongRun)->Unit(benchmark::kMillisecond);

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
  AddTimes(run, random);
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
  state.SetLabel("100 runs of 1000 characters, 400 tallies and times, 30 misses with places");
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

// A history of a million runs (some three years of 1000 runs a day, a third
// of them drills, each with two misses, an article's with their places), generated once by SQL into a file
// under /tmp and reused by later runs of the benchmarks. The file is named
// for its schema version, so that a kt of another version never finds it.
QString MillionRunHistory() {
  const QString path = QStringLiteral("/tmp/kt-bench-history-1m-v%1.sqlite").arg(kt::HistoryStore::kSchemaVersion);
  if (QFileInfo::exists(path)) return path;
  const QString making = path + QStringLiteral(".making");
  QFile::remove(making);
  {
    kt::HistoryStore store(making, [](const QString&) {});
    store.Open();
  }
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-generator"));
    db.setDatabaseName(making);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("BEGIN"));
    q.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999)"
        " INSERT INTO runs (id, start_utc, end_utc, start_local, end_local, kind, entry_mode, material,"
        "  material_hash, limit_kind, time_limit, count_limit, elapsed, typed, valid, errors, scored, average_speed,"
        "  top_speed, keystrokes, keys_per_char, speed_samples, best_keys_per_char)"
        " SELECT i + 1, 1700000000 + i * 86, 1700000000 + i * 86 + 60,"
        "  strftime('%Y-%m-%d %H:%M:%S', 1700000000 + i * 86, 'unixepoch'),"
        "  strftime('%Y-%m-%d %H:%M:%S', 1700000060 + i * 86, 'unixepoch'), i % 3 = 0, 0,"
        "  CASE WHEN i % 3 = 0 THEN '1jm.uuu,2zc.uuu' ELSE 'test.txt' END, '', 0, 0, 0, 60 + i % 240,"
        "  200 + i % 97, 190 + i % 97, 10, 190 + i % 97, 40 + i % 61, 60 + i % 71, 500, 2.5, '[50.0,60.0]', NULL"
        " FROM n"));
    q.exec(QStringLiteral(
        "INSERT INTO misses (run_id, item, code, asked, missed, wrong_texts, contexts)"
        " SELECT id, char(19968 + id % 500), '', 3, 1, json_object(char(19968 + id % 37), 1),"
        "  CASE WHEN kind = 1 THEN '[]' ELSE json_array('在' || char(19968 + id % 500) || '中') END FROM runs"
        " UNION ALL SELECT id, char(20500 + id % 300), '', 2, 1, '{}',"
        "  CASE WHEN kind = 1 THEN '[]' ELSE json_array('在' || char(20500 + id % 300) || '中') END FROM runs"));
    q.exec(
        QStringLiteral("INSERT OR REPLACE INTO asked_totals SELECT r.kind, m.item, m.code, sum(m.asked)"
                       " FROM misses m JOIN runs r ON r.id = m.run_id GROUP BY r.kind, m.item, m.code"));
    q.exec(QStringLiteral("COMMIT"));
    q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("bench-generator"));
  QFile::rename(making, path);
  return path;
}

// The resident memory of the process, KiB.
long ResidentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

// What the record window reads before its first paint over a million runs:
// the first page of the list and both kinds' progress charts, each time on
// a connection just opened (its open checks only the header).
void BM_RecordWindowFirstPageOfAMillionRuns(benchmark::State& state) {
  const QString path = MillionRunHistory();
  long grown = 0;
  for (auto _ : state) {
    const long before = ResidentKiB();
    kt::HistoryStore store(
        path, [](const QString&) {}, kt::HistoryStore::Check::Header);
    std::vector<kt::RunSummary> page = store.RunsPage(0, 200);
    if (page.size() != 200) state.SkipWithError("no first page");
    bool byDay = false;
    for (int kind = 0; kind < 2; ++kind) benchmark::DoNotOptimize(store.Progress(kind, byDay));
    grown = std::max(grown, ResidentKiB() - before);
  }
  state.counters["RSS growth MiB"] = static_cast<double>(grown) / 1024;
  state.SetLabel("1000000 runs: 200 runs, days of two kinds");
}
BENCHMARK(BM_RecordWindowFirstPageOfAMillionRuns)->Unit(benchmark::kMillisecond);

// The record window's most-missed lists over the million runs, which it
// also reads before its first paint.
void BM_MostMissedOfAMillionRuns(benchmark::State& state) {
  const QString path = MillionRunHistory();
  kt::HistoryStore store(path, {}, kt::HistoryStore::Check::Header);
  for (auto _ : state)
    for (int kind = 0; kind < 2; ++kind) benchmark::DoNotOptimize(store.MostMissed(kind, 30));
  state.SetLabel("1000000 runs, 2000000 misses: 30 of each kind");
}
BENCHMARK(BM_MostMissedOfAMillionRuns)->Unit(benchmark::kMillisecond);

// What 文件 > 练习易错字词 reads over the million runs: whether anything was
// missed, then the most-missed characters with their places for the new
// manuscript, and the drill's entries for the weighted draw.
void BM_WeakItemsOfAMillionRuns(benchmark::State& state) {
  const QString path = MillionRunHistory();
  kt::HistoryStore store(path, {}, kt::HistoryStore::Check::Header);
  for (auto _ : state) {
    if (store.MissedItems(kt::kArticlePractice, 1, false).empty()) state.SkipWithError("nothing missed");
    benchmark::DoNotOptimize(store.MissedItems(kt::kArticlePractice, kt::kWeakCharLimit, true));
    benchmark::DoNotOptimize(store.MissedItems(kt::kDrillPractice, -1, false));
  }
  state.SetLabel("1000000 runs: 200 characters with places, every entry");
}
BENCHMARK(BM_WeakItemsOfAMillionRuns)->Unit(benchmark::kMillisecond);

// The window thread's part of recording a run into the million-run history:
// handing it to the recorder. The recorder's thread opens the file (the
// full check) and writes; its time is not the window's.
void BM_HandRunToRecorderOfAMillionRuns(benchmark::State& state) {
  const QString path = MillionRunHistory();
  std::mt19937 random(9);
  const kt::RunRecord run = ThousandCharacterRun(random);
  kt::HistoryRecorder recorder(path);
  for (auto _ : state) recorder.RunFinished(run);
  state.SetLabel("a run of 1000 characters, 400 tallies");
}
BENCHMARK(BM_HandRunToRecorderOfAMillionRuns)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
