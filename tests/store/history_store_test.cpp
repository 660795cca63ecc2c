// The history database: a new file, an old one brought up to date, a damaged
// one moved aside, and a folder that cannot be written.
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <random>

#include "core/record/typed_times.h"
#include "core/setup/practice_settings.h"
#include "core/text/gbk.h"
#include "later_columns.h"
#include "store/history_store.h"

using namespace kt;

namespace {

RunRecord SampleRun(float typed) {
  RunRecord run;
  run.startUtc = 1'800'000'000;
  run.endUtc = run.startUtc + 60;
  run.startLocal.tm_year = 127;
  run.startLocal.tm_mday = 15;
  run.practiceKind = kDrillPractice;
  run.material = "1jm.uuu,2zc.uuu";
  run.elapsedSeconds = 60;
  run.typedChars = typed;
  run.validChars = run.scoredChars = typed - 1;
  run.errorChars = 1;
  run.speedSamples = {60, 30.5f};
  MissTally t;
  t.item = gbk::FromUtf8("二字");
  t.code = "ab";
  t.asked = 3;
  t.missed = 2;
  t.wrongTexts = {{"ax", 1}, {"xy", 1}};
  run.tallies = {t};
  return run;
}

// Reads one value from a database file with a connection of its own.
QVariant Scalar(const QString& path, const QString& sql) {
  QVariant value;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
    db.setDatabaseName(path);
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(sql) && q.next()) value = q.value(0);
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("reader"));
  return value;
}

// Runs statements on a database file with a connection of its own; the
// first that fails, or none.
QString Execute(const QString& path, std::vector<const char*> statements) {
  QString failed;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
    db.setDatabaseName(path);
    if (!db.open()) failed = QStringLiteral("open");
    QSqlQuery q(db);
    for (const char* sql : statements)
      if (failed.isEmpty() && !q.exec(QString::fromUtf8(sql))) failed = QString::fromUtf8(sql);
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("writer"));
  return failed;
}

// The lists of a run as lines, read from the rows and JSON the history keeps
// them in: "60.0,30.5", "text\tcount" a line, a place a line, and
// "item\tcode\tasked" a line.
const char* const kSpeedSamplesOfRun1 =
    "SELECT group_concat(value, ',') FROM (SELECT s.value FROM runs r, json_each(r.speed_samples) s"
    " WHERE r.id = 1 ORDER BY s.key)";
QString WrongTextsOfRun(int run) {
  return QStringLiteral(
             "SELECT group_concat(w.key || char(9) || w.value, char(10)) FROM misses m, json_each(m.wrong_texts) w"
             " WHERE m.run_id = %1")
      .arg(run);
}
QString PlacesOfRun(int run) {
  return QStringLiteral(
             "SELECT group_concat(p.value, char(10)) FROM misses m, json_each(m.contexts) p WHERE m.run_id = %1")
      .arg(run);
}
QString AskedWithoutMissOfRun(int run) {
  return QStringLiteral(
             "SELECT group_concat(i.key || char(9) || c.key || char(9) || i.value, char(10))"
             " FROM runs r, json_each(r.asked) c, json_each(c.value) i WHERE r.id = %1")
      .arg(run);
}

}  // namespace

class HistoryStoreTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QStringList notices_;
  QString Path() const { return dir_.filePath(QStringLiteral("history.sqlite")); }
  std::function<void(const QString&)> Notices() {
    return [this](const QString& n) { notices_ << n; };
  }

 private slots:
  void init() {
    notices_.clear();
    QFile::remove(Path());
    QFile::remove(Path() + "-wal");
    QFile::remove(Path() + "-shm");
  }

  void recordsRunsWithTheirMissesInANewFile() {
    {
      HistoryStore store(Path(), Notices());
      store.RunFinished(SampleRun(10));
      store.RunFinished(SampleRun(20));
      QVERIFY(store.IsOpen());
      QCOMPARE(store.SchemaVersion(), HistoryStore::kSchemaVersion);
      QCOMPARE(store.RunCount(), 2);
    }
    QVERIFY(notices_.isEmpty());
    QCOMPARE(Scalar(Path(), "PRAGMA journal_mode").toString(), QStringLiteral("wal"));
    QCOMPARE(Scalar(Path(), "SELECT sum(typed) FROM runs").toDouble(), 30.0);
    QCOMPARE(Scalar(Path(), kSpeedSamplesOfRun1).toString(), QStringLiteral("60.0,30.5"));
    QCOMPARE(Scalar(Path(), "SELECT material FROM runs LIMIT 1").toString(), QStringLiteral("1jm.uuu,2zc.uuu"));
    QCOMPARE(Scalar(Path(), "SELECT count(*) FROM misses WHERE item = '二字' AND code = 'ab' AND missed = 2").toInt(),
             2);
    QCOMPARE(Scalar(Path(), WrongTextsOfRun(1)).toString(), QStringLiteral("ax\t1\nxy\t1"));
  }

  // The figures beside the speed and the lists of times, as JSON that
  // SQLite reads; a run without them keeps NULL figures and empty lists.
  void keepsARunsTypingFiguresAndTimes() {
    RunRecord run = SampleRun(10);
    run.typing.keysPerSecond = 2.5;
    run.typing.backspaces = 3;
    run.typing.takenBack = 2;
    run.typing.keyAccuracy = 80;
    run.typing.wordRate = 50;
    run.typing.pauses = 1;
    run.typing.pauseSeconds = 6.4;
    run.itemTimes = {{gbk::FromUtf8("人"), "", 3, 400}, {gbk::FromUtf8("二字"), "ab", 1, 250}};
    run.keyTimes = {{U'\b', 2, 150, 0}, {U'"', 1, -1, 0}, {U'a', 4, 120, 1}};
    {
      HistoryStore store(Path(), Notices());
      QVERIFY(store.Record(run));
      QVERIFY(store.Record(SampleRun(5)));
    }
    QVERIFY(notices_.isEmpty());
    QCOMPARE(Scalar(Path(),
                    "SELECT printf('%.1f %d %d %.1f %.1f %d %.1f', keys_per_second, backspaces, taken_back,"
                    " key_accuracy, word_rate, pauses, pause_seconds) FROM runs WHERE id = 1")
                 .toString(),
             QStringLiteral("2.5 3 2 80.0 50.0 1 6.4"));
    QCOMPARE(Scalar(Path(), "SELECT item_times FROM runs WHERE id = 1").toString(),
             QStringLiteral("{\"人\":[3,400],\"二字\\u0009ab\":[1,250]}"));
    QCOMPARE(Scalar(Path(),
                    "SELECT json_extract(v.value, '$[1]') FROM runs r, json_each(r.item_times) v"
                    " WHERE r.id = 1 AND v.key = '二字' || char(9) || 'ab'")
                 .toInt(),
             250);
    QCOMPARE(Scalar(Path(),
                    "SELECT group_concat(hex(k.key) || ':' || k.value, ' ') FROM runs r, json_each(r.key_times) k"
                    " WHERE r.id = 1")
                 .toString(),
             QStringLiteral("08:[2,150,0] 22:[1,-1,0] 61:[4,120,1]"));
    QCOMPARE(Scalar(Path(),
                    "SELECT keys_per_second IS NULL AND key_accuracy IS NULL AND word_rate IS NULL"
                    " AND item_times = '{}' AND key_times = '{}' FROM runs WHERE id = 2")
                 .toInt(),
             1);
  }

  // A version 9 file whose kept times are JSON of another shape (a string
  // where a list of figures belongs) is still brought up, and records on.
  void aVersion9FileWithOddTimesIsBroughtUp() {
    {
      HistoryStore store(Path(), Notices());
      QVERIFY(store.Record(SampleRun(10)));
    }
    QCOMPARE(Execute(Path(), {std::begin(kDropVersion10), std::end(kDropVersion10)}), QString());
    QCOMPARE(Execute(Path(), {"UPDATE runs SET item_times = '{\"x\":\"y\"}', key_times = '{\"a\":7}'"}), QString());
    HistoryStore store(Path(), Notices());
    QVERIFY(store.Open());
    QCOMPARE(store.SchemaVersion(), HistoryStore::kSchemaVersion);
    QVERIFY(store.Record(SampleRun(5)));
    QVERIFY(store.TimesOfRun(1).items.empty());
    QVERIFY(store.TimesOfRun(1).keys.empty());
    QVERIFY(notices_.isEmpty());
  }

  // A run's typed sequence comes back, its times within a few percent, with the
  // item times it gives; every run adds to the items' times over all runs
  // (practising the slowest reads them) and to its keys' day, and a file of
  // version 9 carries its runs' item and key times into both.
  void keepsTheTypedSequenceAndTheTotalsOfTheTimes() {
    const auto article = [](int day, std::vector<TypedTime> typed, std::vector<KeyTime> keys) {
      RunRecord run = SampleRun(static_cast<float>(typed.size()));
      run.practiceKind = kArticlePractice;
      run.startLocal.tm_mday = day;
      for (TypedTime& t : typed) t.text = gbk::FromUtf8(t.text);
      run.typedTimes = std::move(typed);
      run.itemTimes = ItemTimesOf(run.typedTimes);
      run.keyTimes = std::move(keys);
      return run;
    };
    const auto T = [](const char* text, std::int32_t ms, bool takenBack = false) {
      return TypedTime{text, ms, "", takenBack};
    };
    {
      // A run of version 9: item times as JSON, no sequence.
      RunRecord old = article(16, {}, {{U'a', 4, 250, 0}});
      old.itemTimes = {{gbk::FromUtf8("民"), "", 1, 1000}, {gbk::FromUtf8("国"), "", 5, 900}};
      {
        HistoryStore store(Path(), Notices());
        QVERIFY(store.Record(old));
      }
      QCOMPARE(Execute(Path(), {std::begin(kDropVersion10), std::end(kDropVersion10)}), QString());
    }
    HistoryStore store(Path(), Notices());
    QVERIFY(store.Open());
    QCOMPARE(store.SchemaVersion(), HistoryStore::kSchemaVersion);
    // Day 15: 人 400 and 604 ms (one taken back), 民 200; day 16: 人 300,
    // 民 100 and 200.
    QVERIFY(store.Record(article(15, {T("中", -1), T("人", 400), T("人", 604, true), T("民", 200)},
                                 {{U'a', 4, 100, 0}, {U'\b', 1, -1, 0}})));
    QVERIFY(store.Record(article(16, {T("人", 300), T("民", 100), T("民", 200)}, {{U'a', 2, 400, 1}})));

    const RunTimes first = store.TimesOfRun(2);
    QCOMPARE(first.typed.size(), std::size_t{4});
    QVERIFY(std::abs(first.typed[2].ms - 604) <= 8);  // kept within 1.3 %
    QVERIFY(first.typed[2].takenBack);
    QCOMPARE(gbk::ToUtf8(first.typed[3].text), std::string("民"));
    QCOMPARE(first.items.size(), std::size_t{2});
    QCOMPARE(gbk::ToUtf8(first.items[0].text), std::string("人"));
    QVERIFY(std::abs(first.items[0].medianMs - 502) <= 7);  // of the kept 400 and 604
    QCOMPARE(first.keys.size(), std::size_t{2});
    QCOMPARE(first.keys[0].key, U'\b');
    QCOMPARE(first.keys[1].medianMs, std::int64_t{100});
    const RunTimes old = store.TimesOfRun(1);
    QVERIFY(old.typed.empty());
    QCOMPARE(old.items.size(), std::size_t{2});
    QCOMPARE(gbk::ToUtf8(old.items[0].text), std::string("民"));
    QCOMPARE(old.items[1].count, 5);

    // 国 900 × 5; 民 (200 + 150 × 2 + 1000) / 4 = 375; 人 (502 × 2 + 300) / 3,
    // the totals taking each run's median of its times as typed.
    const std::vector<WeakItem> slowest = store.SlowestItems(kArticlePractice, -1);
    QStringList order;
    for (const WeakItem& w : slowest)
      order << QString::fromStdString(gbk::ToUtf8(w.item) + " " + std::to_string(w.missed));
    QCOMPARE(order, (QStringList{"国 900", "人 435", "民 375"}));
    QVERIFY(store.SlowestItems(kDrillPractice, -1).empty());
    QCOMPARE(store.SlowestItems(kArticlePractice, 1).size(), std::size_t{1});

    // a: 4 × 100 on day 15; 2 × 400 and 4 × 250 on day 16: (400 + 800 + 1000) / 10.
    const auto keys = [&store](const char* firstDay, const char* lastDay = "2027-01-16") {
      QStringList shown;
      for (const KeyTime& k :
           store.KeyTimesOfDays(kArticlePractice, QString::fromUtf8(firstDay), QString::fromUtf8(lastDay)))
        shown << QStringLiteral("%1 %2 %3 %4").arg(int(k.key)).arg(k.count).arg(k.medianMs).arg(k.misses);
      return shown;
    };
    QCOMPARE(keys("2027-01-15"), (QStringList{"8 1 -1 0", "97 10 220 1"}));
    QCOMPARE(keys("2027-01-16"), (QStringList{"97 6 300 1"}));
    QCOMPARE(keys("2027-01-15", "2027-01-15"), (QStringList{"8 1 -1 0", "97 4 100 0"}));
    QCOMPARE(keys("2027-01-17", "2027-02-01"), QStringList{});
    QVERIFY(notices_.isEmpty());
  }

  // The charts read the days' totals and the list reads pages along its
  // index: both give what the runs themselves give, for the runs of a file
  // brought up from version 6 (the totals made by the migration) and for
  // those recorded after (kept by the trigger).
  void theChartsDaysAndTheListsPagesAgreeWithTheRuns() {
    std::mt19937 random(11);
    auto record = [&](HistoryStore& store, int i) {
      RunRecord run = SampleRun(50 + static_cast<float>(random() % 200));
      // Eight runs a day over twenty days, some starting in the same second.
      run.startUtc = 1'800'000'000 + (i / 8) * 86'400 + (i % 8) / 2 * 600;
      gmtime_r(&run.startUtc, &run.startLocal);
      run.practiceKind = static_cast<int>(random() % 2);
      run.elapsedSeconds = static_cast<int>(random() % 4) * 100;
      run.averageSpeed = 20 + static_cast<double>(random() % 80);
      run.topSpeed = static_cast<float>(run.averageSpeed) + static_cast<float>(random() % 30);
      QVERIFY(store.Record(run));
    };
    {
      HistoryStore store(Path(), Notices());
      for (int i = 0; i < 90; ++i) record(store, i);
    }
    {
      std::vector<const char*> back(std::begin(kDropVersion10), std::end(kDropVersion10));
      back.insert(back.end(), std::begin(kDropVersion9), std::end(kDropVersion9));
      back.insert(back.end(), {"DROP TRIGGER miss_totals_of_miss", "DROP TABLE miss_totals", "DROP TABLE wrong_totals",
                               "DROP INDEX misses_with_places", "DROP TRIGGER run_days_of_run", "DROP TABLE run_days",
                               "DROP INDEX runs_by_start", "UPDATE schema_version SET version = 6"});
      QCOMPARE(Execute(Path(), back), QString());
    }
    HistoryStore store(Path(), Notices());
    QVERIFY(store.Open());
    QCOMPARE(store.SchemaVersion(), HistoryStore::kSchemaVersion);
    for (int i = 90; i < 160; ++i) record(store, i);
    const std::vector<RunSummary> runs = store.Runs();
    QCOMPARE(runs.size(), std::size_t{160});
    for (int kind = 0; kind < 2; ++kind) {
      bool byDay = false;
      const std::vector<ProgressPoint> read = store.Progress(kind, byDay);
      const std::vector<ProgressPoint> expected = ProgressOf(runs, kind);
      QVERIFY(byDay);
      QCOMPARE(read.size(), expected.size());
      for (std::size_t d = 0; d < read.size(); ++d) {
        QCOMPARE(read[d].label, expected[d].label);
        QVERIFY(std::abs(read[d].averageSpeed - expected[d].averageSpeed) < 1e-9);
        QCOMPARE(read[d].topSpeed, expected[d].topSpeed);
        QVERIFY(std::abs(read[d].accuracy - expected[d].accuracy) < 1e-9);
      }
    }
    std::vector<long long> paged;
    for (std::vector<RunSummary> page = store.RunsPage(0, 25); !page.empty(); page = store.RunsPage(paged.back(), 25))
      for (const RunSummary& r : page) paged.push_back(r.id);
    std::vector<long long> newestFirst;
    for (auto r = runs.rbegin(); r != runs.rend(); ++r) newestFirst.push_back(r->id);
    QCOMPARE(paged, newestFirst);
    QVERIFY(notices_.isEmpty());
  }

  void mostMissedAddsUpRunsOfOneKind() {
    HistoryStore store(Path(), Notices());
    auto tally = [](const char* utf8, int asked, int missed, std::vector<std::pair<std::string, int>> wrong) {
      MissTally t;
      t.item = gbk::FromUtf8(utf8);
      t.asked = asked;
      t.missed = missed;
      for (auto& [text, count] : wrong) text = gbk::FromUtf8(text);
      t.wrongTexts = std::move(wrong);
      return t;
    };
    RunRecord a = SampleRun(10), b = SampleRun(10), drill = SampleRun(10);
    a.practiceKind = b.practiceKind = kArticlePractice;
    a.tallies = {tally("字", 5, 2, {{"子", 1}, {"自", 1}}), tally("中", 4, 1, {{"种", 1}}), tally("文", 3, 0, {})};
    b.tallies = {tally("字", 2, 1, {{"自", 1}}), tally("中", 6, 1, {{"钟", 1}})};
    QVERIFY(store.Record(a) && store.Record(b) && store.Record(drill));
    const std::vector<MissSummary> missed = store.MostMissed(kArticlePractice, 10);
    QCOMPARE(missed.size(), std::size_t{2});  // 文 was never missed
    QCOMPARE(QString::fromStdString(missed[0].item), QStringLiteral("字"));
    QCOMPARE(missed[0].asked, 7);
    QCOMPARE(missed[0].missed, 3);
    QCOMPARE(QString::fromStdString(missed[0].topWrongText), QStringLiteral("自"));
    QCOMPARE(QString::fromStdString(missed[1].item), QStringLiteral("中"));
    QCOMPARE(missed[1].asked, 10);
    QCOMPARE(missed[1].missed, 2);
    QVERIFY(!missed[1].topWrongText.empty());
    const std::vector<MissSummary> drillMissed = store.MostMissed(kDrillPractice, 10);
    QCOMPARE(drillMissed.size(), std::size_t{1});
    QCOMPARE(drillMissed[0].code, std::string("ab"));
    QCOMPARE(QString::fromStdString(drillMissed[0].topWrongText), QStringLiteral("ax"));
  }

  // Codes may hold any printable character: quotes and backslashes in an
  // answer come back as they were typed.
  void wrongAnswersAndPlacesComeBackWithQuotesAndBackslashes() {
    HistoryStore store(Path(), Notices());
    RunRecord run = SampleRun(10);
    run.tallies[0].wrongTexts = {{"a\"\\b", 2}, {"x", 1}};
    run.tallies[0].contexts = {"\"\\", "\x01"};
    QVERIFY(store.Record(run));
    const std::vector<MissSummary> missed = store.MostMissed(kDrillPractice, 10);
    QCOMPARE(missed.size(), std::size_t{1});
    QCOMPARE(missed[0].topWrongText, std::string("a\"\\b"));
    const std::vector<WeakItem> items = store.MissedItems(kDrillPractice, 10, true);
    QCOMPARE(items[0].contexts, (std::vector<std::string>{"\"\\", "\x01"}));
    QVERIFY(notices_.isEmpty());
  }

  void runsWithoutAMissCountTowardsTimesAskedButKeepNoRows() {
    HistoryStore store(Path(), Notices());
    auto tally = [](const char* utf8, int asked, int missed) {
      MissTally t;
      t.item = gbk::FromUtf8(utf8);
      t.asked = asked;
      t.missed = missed;
      if (missed > 0) t.wrongTexts = {{gbk::FromUtf8("子"), missed}};
      return t;
    };
    RunRecord a = SampleRun(10), b = SampleRun(10);
    a.practiceKind = b.practiceKind = kArticlePractice;
    a.tallies = {tally("字", 4, 0), tally("文", 3, 0)};  // asked, never missed
    b.tallies = {tally("字", 2, 1), tally("文", 1, 0)};
    QVERIFY(store.Record(a) && store.Record(b));
    // A row only for the miss; the rest is the run's list.
    QCOMPARE(Scalar(Path(), "SELECT count(*) FROM misses").toInt(), 1);
    QCOMPARE(Scalar(Path(), AskedWithoutMissOfRun(2)).toString(), QStringLiteral("文\t\t1"));
    const std::vector<MissSummary> missed = store.MostMissed(kArticlePractice, 10);
    QCOMPARE(missed.size(), std::size_t{1});
    QCOMPARE(missed[0].asked, 6);  // 4 in the run without a miss, 2 in the one with
    QCOMPARE(missed[0].missed, 1);
    QVERIFY(notices_.isEmpty());
  }

  // A file as an earlier version wrote it, with one run in it.
  void WriteOldFile(int version) {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
      db.setDatabaseName(Path());
      QVERIFY(db.open());
      QSqlQuery q(db);
      for (const char* sql :
           {"CREATE TABLE schema_version (version INTEGER NOT NULL)", "INSERT INTO schema_version VALUES (1)",
            "CREATE TABLE runs (id INTEGER PRIMARY KEY, start_utc INTEGER NOT NULL, end_utc INTEGER NOT NULL,"
            " start_local TEXT NOT NULL, end_local TEXT NOT NULL, kind INTEGER NOT NULL,"
            " entry_mode INTEGER NOT NULL, material TEXT NOT NULL, material_hash TEXT NOT NULL,"
            " limit_kind INTEGER NOT NULL, time_limit INTEGER NOT NULL, count_limit REAL NOT NULL,"
            " elapsed INTEGER NOT NULL, typed REAL NOT NULL, valid REAL NOT NULL, errors REAL NOT NULL,"
            " scored REAL NOT NULL, average_speed REAL NOT NULL, top_speed REAL NOT NULL,"
            " keystrokes INTEGER NOT NULL, keys_per_char REAL NOT NULL)",
            "CREATE TABLE misses (run_id INTEGER NOT NULL, item TEXT NOT NULL, code TEXT NOT NULL,"
            " asked INTEGER NOT NULL, missed INTEGER NOT NULL, wrong_texts TEXT NOT NULL)",
            "INSERT INTO runs VALUES (1, 100, 160, '2000-01-01 08:00:00', '2000-01-01 08:01:00', 0, 0,"
            " 'test.txt', 'ab12', 2, 0, 0, 60, 42.5, 40, 2.5, 40, 40, 55, 90, 2.1)",
            "INSERT INTO misses VALUES (1, '中', '', 3, 1, '申\t1')"}) {
        QVERIFY2(q.exec(QString::fromUtf8(sql)), sql);
      }
      if (version >= 2) {
        for (const char* sql :
             {"ALTER TABLE runs ADD COLUMN speed_samples TEXT NOT NULL DEFAULT ''",
              "CREATE INDEX misses_by_item ON misses (item, code)", "CREATE INDEX misses_by_run ON misses (run_id)",
              "CREATE INDEX runs_by_kind ON runs (kind, id)", "UPDATE runs SET speed_samples = '50.0'",
              "UPDATE schema_version SET version = 2"}) {
          QVERIFY2(q.exec(QString::fromUtf8(sql)), sql);
        }
      }
      if (version >= 4) {
        // Versions 3 and 4, and two more runs with their lists packed as
        // version 4 packed them: "text\tcount" and place lines on a miss,
        // "50.0,20.5" samples (one list damaged), and the compressed
        // "item\tcode\tasked" lines of what a run asked without a miss.
        for (const char* sql :
             {"ALTER TABLE runs ADD COLUMN best_keys_per_char REAL",
              "CREATE TABLE overspends (run_id INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE,"
              " text TEXT NOT NULL, code TEXT NOT NULL, keys_spent INTEGER NOT NULL, keys_best INTEGER NOT NULL)",
              "CREATE INDEX overspends_by_run ON overspends (run_id)",
              "ALTER TABLE misses ADD COLUMN contexts TEXT NOT NULL DEFAULT ''",
              "ALTER TABLE runs ADD COLUMN asked_items BLOB",
              "CREATE TABLE asked_totals (kind INTEGER NOT NULL, item TEXT NOT NULL, code TEXT NOT NULL,"
              " asked INTEGER NOT NULL, PRIMARY KEY (kind, item, code)) WITHOUT ROWID",
              "INSERT INTO runs SELECT 2, 200, 260, '2000-01-02 08:00:00', '2000-01-02 08:01:00', 0, 0,"
              " 'test.txt', 'ab12', 2, 0, 0, 60, 50, 46, 4, 46, 46, 60, 110, 2.2, '50.0,20.5', 2.0, NULL",
              "INSERT INTO runs SELECT 3, 300, 360, '2000-01-03 08:00:00', '2000-01-03 08:01:00', 0, 0,"
              " 'test.txt', 'ab12', 2, 0, 0, 60, 10, 10, 0, 10, 10, 10, 20, 2.0, '12.5,x,3', NULL, NULL",
              "INSERT INTO misses VALUES (2, '中', '', 4, 3, '申\t2\n神\t1\n\t1', '中间\n其中')",
              "INSERT INTO asked_totals VALUES (0, '中', '', 7), (0, '文', '', 3), (0, '字', '', 1)",
              "UPDATE schema_version SET version = 4"}) {
          QVERIFY2(q.exec(QString::fromUtf8(sql)), sql);
        }
        q.prepare(QStringLiteral("UPDATE runs SET asked_items = ? WHERE id = 2"));
        q.addBindValue(qCompress(QStringLiteral("文\t\t3\n字\t\t1").toUtf8(), 9));
        QVERIFY(q.exec());
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
  }

  void bringsAVersionOneFileUpToDate() {
    WriteOldFile(1);
    {
      HistoryStore store(Path(), Notices());
      QVERIFY(store.Open());
      QCOMPARE(store.SchemaVersion(), HistoryStore::kSchemaVersion);
      QVERIFY(store.Record(SampleRun(5)));
      QCOMPARE(store.RunCount(), 2);
      // The old run's miss, without a place.
      const std::vector<WeakItem> old = store.MissedItems(kArticlePractice, 10, true);
      QCOMPARE(old.size(), std::size_t{1});
      QCOMPARE(old[0].item, gbk::FromUtf8("中"));
      QCOMPARE(old[0].missed, 1);
      QVERIFY(old[0].contexts.empty());
    }
    QVERIFY(notices_.isEmpty());
    QCOMPARE(Scalar(Path(), "SELECT typed FROM runs WHERE id = 1").toDouble(), 42.5);
    QCOMPARE(Scalar(Path(), kSpeedSamplesOfRun1).toString(), QString());
    QCOMPARE(Scalar(Path(), "SELECT count(*) FROM misses WHERE item = '中'").toInt(), 1);
    QCOMPARE(Scalar(Path(), "SELECT count(*) FROM sqlite_master WHERE name = 'misses_by_item'").toInt(), 1);
    // The old run has none of the figures that came later.
    QCOMPARE(Scalar(Path(), "SELECT key_accuracy IS NULL AND item_times = '{}' FROM runs WHERE id = 1").toInt(), 1);
  }

  void aVersionFourFilesPackedListsComeBackAsTheSameFigures() {
    WriteOldFile(4);
    {
      HistoryStore store(Path(), Notices());
      QVERIFY(store.Open());
      QCOMPARE(store.SchemaVersion(), HistoryStore::kSchemaVersion);
      QCOMPARE(store.SpeedSamples(1), std::vector<float>{50.0f});
      QCOMPARE(store.SpeedSamples(2), (std::vector<float>{50.0f, 20.5f}));
      QCOMPARE(store.SpeedSamples(3), std::vector<float>{12.5f});  // what came before the damage
      // 中: missed in runs 1 and 2, 申 three times in all, 神 once, an empty
      // answer (a code of nothing) never the one shown.
      const std::vector<MissSummary> missed = store.MostMissed(kArticlePractice, 10);
      QCOMPARE(missed.size(), std::size_t{1});
      QCOMPARE(QString::fromStdString(missed[0].item), QStringLiteral("中"));
      QCOMPARE(missed[0].asked, 7);
      QCOMPARE(missed[0].missed, 4);
      QCOMPARE(QString::fromStdString(missed[0].topWrongText), QStringLiteral("申"));
      const std::vector<WeakItem> items = store.MissedItems(kArticlePractice, 10, true);
      QCOMPARE(items.size(), std::size_t{1});
      QCOMPARE(items[0].contexts, (std::vector<std::string>{gbk::FromUtf8("中间"), gbk::FromUtf8("其中")}));
      // A run recorded now adds to the same figures.
      RunRecord run = SampleRun(10);
      run.practiceKind = kArticlePractice;
      run.tallies[0].item = gbk::FromUtf8("中");
      run.tallies[0].code.clear();
      run.tallies[0].wrongTexts = {{gbk::FromUtf8("神"), 2}};
      QVERIFY(store.Record(run));
      const std::vector<MissSummary> after = store.MostMissed(kArticlePractice, 10);
      QCOMPARE(after[0].asked, 10);
      QCOMPARE(after[0].missed, 6);
      QCOMPARE(QString::fromStdString(after[0].topWrongText), QStringLiteral("申"));  // 3 against 3: the first
    }
    QVERIFY(notices_.isEmpty());
    QCOMPARE(Scalar(Path(), WrongTextsOfRun(2)).toString(), QStringLiteral("\t1\n申\t2\n神\t1"));
    QCOMPARE(Scalar(Path(), PlacesOfRun(2)).toString(), QStringLiteral("中间\n其中"));
    QCOMPARE(Scalar(Path(), AskedWithoutMissOfRun(2)).toString(), QStringLiteral("字\t\t1\n文\t\t3"));
    QCOMPARE(Scalar(Path(), AskedWithoutMissOfRun(3)).toString(), QString());
    // No list is packed into text by hand any more.
    QCOMPARE(Scalar(Path(), "SELECT count(*) FROM misses WHERE NOT json_valid(wrong_texts) OR NOT json_valid(contexts)")
                 .toInt(),
             0);
    QCOMPARE(Scalar(Path(), "SELECT count(*) FROM runs WHERE NOT json_valid(speed_samples) OR NOT json_valid(asked)")
                 .toInt(),
             0);
    QCOMPARE(Scalar(Path(), "SELECT count(*) FROM pragma_table_info('runs') WHERE name = 'asked_items'").toInt(), 0);
  }

  void missedItemsCarryTheNewestPlacesInGbk() {
    HistoryStore store(Path(), Notices());
    auto article = [](std::vector<std::pair<const char*, int>> misses, std::vector<const char*> places) {
      RunRecord run = SampleRun(10);
      run.practiceKind = kArticlePractice;
      run.tallies.clear();
      for (auto [item, missed] : misses) {
        MissTally t;
        t.item = gbk::FromUtf8(item);
        t.asked = t.missed = missed;
        for (const char* p : places)
          if (QString::fromUtf8(p).contains(QString::fromUtf8(item))) t.contexts.push_back(gbk::FromUtf8(p));
        run.tallies.push_back(t);
      }
      return run;
    };
    QVERIFY(store.Record(article({{"字", 1}, {"中", 1}}, {"打字", "中间"})));
    QVERIFY(store.Record(article({{"字", 2}}, {"写字", "字母", "汉字"})));
    QVERIFY(store.Record(SampleRun(10)));  // a drill run
    QCOMPARE(Scalar(Path(), PlacesOfRun(2)).toString(), QStringLiteral("写字\n字母\n汉字"));

    const std::vector<WeakItem> items = store.MissedItems(kArticlePractice, 10, true);
    QCOMPARE(items.size(), std::size_t{2});
    QCOMPARE(items[0].item, gbk::FromUtf8("字"));
    QCOMPARE(items[0].missed, 3);
    // The newest run's places first, at most three.
    QCOMPARE(items[0].contexts,
             (std::vector<std::string>{gbk::FromUtf8("写字"), gbk::FromUtf8("字母"), gbk::FromUtf8("汉字")}));
    QCOMPARE(items[1].item, gbk::FromUtf8("中"));
    QCOMPARE(items[1].contexts, std::vector<std::string>{gbk::FromUtf8("中间")});
    QCOMPARE(store.MissedItems(kArticlePractice, 1, true).size(), std::size_t{1});
    QVERIFY(store.MissedItems(kArticlePractice, -1, false)[0].contexts.empty());

    const std::vector<WeakItem> drill = store.MissedItems(kDrillPractice, -1, false);
    QCOMPARE(drill.size(), std::size_t{1});
    QCOMPARE(drill[0].item, gbk::FromUtf8("二字"));
    QCOMPARE(drill[0].code, std::string("ab"));
    QCOMPARE(drill[0].missed, 2);
    QVERIFY(notices_.isEmpty());
  }

  void aVersionTwoFileGainsTheCoachsFigure() {
    WriteOldFile(2);
    HistoryStore store(Path(), Notices());
    QVERIFY(store.Open());
    QCOMPARE(store.SchemaVersion(), HistoryStore::kSchemaVersion);
    RunRecord coached = SampleRun(8);
    coached.keysPerChar = 3.5;
    coached.bestKeysPerChar = 1.75;
    coached.overspends = {{gbk::FromUtf8("山水"), "ijkl", 12, 4}, {gbk::FromUtf8("猫"), "", 6, 5}};
    QVERIFY(store.Record(coached));
    QVERIFY(store.Record(SampleRun(9)));  // a drill run: no such figure
    QVERIFY(notices_.isEmpty());
    const std::vector<RunSummary> runs = store.Runs();
    QCOMPARE(runs.size(), std::size_t{3});
    // The old run keeps its figures and has no best keys.
    QCOMPARE(runs[0].typedChars, 42.5f);
    QCOMPARE(runs[0].keysPerChar, 2.1);
    QVERIFY(!runs[0].bestKeysPerChar);
    QCOMPARE(store.SpeedSamples(runs[0].id), std::vector<float>{50.0f});
    QCOMPARE(runs[1].keysPerChar, 3.5);
    QVERIFY(runs[1].bestKeysPerChar);
    QCOMPARE(*runs[1].bestKeysPerChar, 1.75);
    QVERIFY(!runs[2].bestKeysPerChar);
    QVERIFY(Scalar(Path(), "SELECT best_keys_per_char FROM runs WHERE id = 1").isNull());
    // The entries above the fewest keys come back in their order, per run.
    const std::vector<Overspend> overspends = store.Overspends(runs[1].id);
    QCOMPARE(overspends.size(), std::size_t{2});
    QCOMPARE(QString::fromStdString(gbk::ToUtf8(overspends[0].text)), QStringLiteral("山水"));
    QCOMPARE(overspends[0].code, std::string("ijkl"));
    QCOMPARE(overspends[0].keysSpent, 12);
    QCOMPARE(overspends[0].keysBest, 4);
    QCOMPARE(QString::fromStdString(gbk::ToUtf8(overspends[1].text)), QStringLiteral("猫"));
    QCOMPARE(overspends[1].code, std::string());
    QCOMPARE(overspends[1].keysSpent, 6);
    QVERIFY(store.Overspends(runs[0].id).empty());
    QVERIFY(store.Overspends(runs[2].id).empty());
  }

  void recordsARunWithoutSamplesMissesOrMaterial() {
    HistoryStore store(Path(), Notices());
    RunRecord run;
    run.typedChars = 1;
    MissTally t;
    t.item = "a";
    t.asked = 1;
    run.tallies = {t};
    QVERIFY(store.Record(run));
    QCOMPARE(store.RunCount(), 1);
    QVERIFY(notices_.isEmpty());
  }

  void movesADamagedFileAsideAndRecordsInANewOne() {
    const QByteArray garbage(4096, '\x5a');
    {
      QFile f(Path());
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(garbage);
    }
    {
      HistoryStore store(Path(), Notices());
      store.RunFinished(SampleRun(10));
      QCOMPARE(store.RunCount(), 1);
    }
    const QStringList aside = QDir(dir_.path()).entryList({QStringLiteral("history.sqlite.corrupt-*")});
    QCOMPARE(aside.size(), 1);
    QFile moved(dir_.filePath(aside[0]));
    QVERIFY(moved.open(QIODevice::ReadOnly));
    QCOMPARE(moved.readAll(), garbage);
    QCOMPARE(notices_.size(), 1);
    QVERIFY(notices_[0].contains(Path()));
    QVERIFY(notices_[0].contains(dir_.filePath(aside[0])));
    QCOMPARE(Scalar(Path(), "SELECT count(*) FROM runs").toInt(), 1);
  }

  // Each run that cannot be recorded says so and why, in Chinese, and the
  // first run after the cause is gone is recorded: a plain file where the
  // folder should be (it stops root too), and a folder where the file
  // should be.
  void eachRunThatCannotBeRecordedSaysSoAndTheNextTriesAgain() {
    const struct {
      const char* name;
      QString path;     // of the history
      QString blocker;  // what is in the way, removed after two runs
      bool isFolder;
      QString reason;
    } cases[] = {
        {"a file for its folder", dir_.filePath("blocker/kt/history.sqlite"), dir_.filePath("blocker"), false,
         QStringLiteral("路径中有一段不是文件夹")},
        {"a folder for the file", dir_.filePath("folder.sqlite"), dir_.filePath("folder.sqlite"), true,
         QStringLiteral("是文件夹")},
    };
    for (const auto& c : cases) {
      notices_.clear();
      if (c.isFolder) {
        QVERIFY(QDir().mkpath(c.blocker));
      } else {
        QFile f(c.blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
      }
      HistoryStore store(c.path, Notices());
      store.RunFinished(SampleRun(10));
      store.RunFinished(SampleRun(11));
      QVERIFY2(!store.IsOpen(), c.name);
      QCOMPARE(notices_.size(), 2);
      for (const QString& notice : notices_) {
        QCOMPARE(notice, QStringLiteral("练习记录未能保存（%1：%2）").arg(c.path, c.reason));
      }
      QVERIFY(c.isFolder ? QDir().rmdir(c.blocker) : QFile::remove(c.blocker));
      store.RunFinished(SampleRun(12));
      QVERIFY2(store.IsOpen(), c.name);
      QCOMPARE(store.RunCount(), 1);
      QCOMPARE(notices_.size(), 2);
      QCOMPARE(Scalar(c.path, "SELECT typed FROM runs").toDouble(), 12.0);
    }
  }

  // Several kt recording into one new file at the same moment, in rounds
  // of their own files: every run is there once.
  void runsOfSeveralProcessesCreatingOneFileAreAllKept() {
    constexpr int kRounds = 8, kWriters = 3;
    // Late enough for every process to have started (the sanitizers' start
    // is slow), then all open together.
    const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 3000;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int round = 0; round < kRounds; ++round)
      for (int w = 0; w < kWriters; ++w) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->start(QStringLiteral(KT_RECORD_ONE_RUN),
                              {dir_.filePath(QStringLiteral("together-%1.sqlite").arg(round)),
                               QStringLiteral("run-%1").arg(w), QString::number(startAt)});
      }
    for (auto& w : writers) {
      QVERIFY(w->waitForFinished(60000));
      QVERIFY2(w->exitStatus() == QProcess::NormalExit && w->exitCode() == 0, w->readAllStandardError().constData());
    }
    for (int round = 0; round < kRounds; ++round)
      QCOMPARE(Scalar(dir_.filePath(QStringLiteral("together-%1.sqlite").arg(round)),
                      "SELECT count(DISTINCT material) || ' of ' || count(*) FROM runs")
                   .toString(),
               QStringLiteral("3 of 3"));
  }

  // A file of a newer kt is refused and left exactly as it was: not switched
  // to WAL (header bytes 18 and 19), its change counter (bytes 24 to 27)
  // untouched, no journal beside it.
  void aFileOfANewerVersionIsLeftAsItWas() {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
      db.setDatabaseName(Path());
      QVERIFY(db.open());
      for (const char* sql :
           {"CREATE TABLE schema_version (version INTEGER NOT NULL)", "INSERT INTO schema_version VALUES (99)",
            "CREATE TABLE runs (id INTEGER PRIMARY KEY)", "INSERT INTO runs VALUES (1)"})
        QVERIFY2(QSqlQuery(db).exec(QString::fromUtf8(sql)), sql);
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    auto bytes = [this] {
      QFile f(Path());
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    QCOMPARE(before.mid(18, 2), QByteArray("\x01\x01", 2));  // a rollback journal's file
    {
      HistoryStore store(Path(), Notices());
      QVERIFY(!store.Record(SampleRun(10)));
      QVERIFY(store.Runs().empty());
      QVERIFY(!store.IsOpen());
    }
    QVERIFY(!notices_.isEmpty());
    QVERIFY2(notices_[0].contains(QStringLiteral("较新版本")), qPrintable(notices_[0]));
    QCOMPARE(bytes(), before);
    for (const char* side : {"-wal", "-shm", "-journal"}) QVERIFY2(!QFile::exists(Path() + side), side);
  }

  // A course made from a table, practised, and made again from the table
  // imported anew: progress stays with every item whose code did not change;
  // a row that cannot be read is skipped with one notice naming the course.
  void aReimportedCourseKeepsItsProgressAndSkipsUnreadableRows() {
    auto entry = [](const char* code, const char* text) { return CodeEntry{code, gbk::FromUtf8(text)}; };
    Course built;
    built.name = "五笔";
    built.source = "/t/wubi.db";
    built.entries = {entry("r", "的"), entry("g", "一"), entry("j", "是")};
    built.itemIds = {1, 2, 3};
    built.states.resize(3);
    built.retired.assign(3, false);
    HistoryStore store(Path(), Notices());
    QString error;
    QVERIFY2(store.SaveImportedCourse(built, error), qPrintable(error));
    const std::int64_t id = store.Courses().front().id;
    int lastDay = 0;
    std::optional<Course> course = store.LoadCourse(id, lastDay);
    QVERIFY(course);
    QCOMPARE(lastDay, 0);
    course->states[0] = {CourseStage::Review, 2, 0x3FF, 10, false, 800.0f, {2.3, 5.1}, 100, 101, 100, 100};
    course->states[1].stage = CourseStage::Learning;
    RunRecord run = SampleRun(10);
    QVERIFY(store.RecordCourseRun(run, *course, 100, {{0, 800, true, false}, {1, -1, false, true}}, {0, 1}));
    QCOMPARE(Scalar(Path(), "SELECT count(*) FROM course_answers WHERE run_id = (SELECT max(id) FROM runs)").toInt(),
             2);

    // Imported again: 一 has a new code, 是 left the table, 不 came in.
    Course again = built;
    again.entries = {entry("r", "的"), entry("gg", "一"), entry("i", "不")};
    QVERIFY2(store.SaveImportedCourse(again, error), qPrintable(error));
    QCOMPARE(store.Courses().size(), std::size_t{1});
    QCOMPARE(store.Courses().front().items, std::size_t{3});  // the retired one is not counted
    course = store.LoadCourse(id, lastDay);
    QVERIFY(course);
    QCOMPARE(lastDay, 100);
    QCOMPARE(course->entries.size(), std::size_t{5});  // 的 一(gg) 不, then 一(g) and 是 retired
    QCOMPARE(course->states[0],
             (CourseItemState{CourseStage::Review, 2, 0x3FF, 10, false, 800.0f, {2.3, 5.1}, 100, 101, 100, 100}));
    QCOMPARE(course->states[1].stage, CourseStage::New);
    QCOMPARE(course->retired, (std::vector<bool>{false, false, false, true, true}));
    QCOMPARE(course->states[3].stage, CourseStage::Learning);  // 一 g kept its progress, retired
    QVERIFY(notices_.isEmpty());

    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
      db.setDatabaseName(Path());
      QVERIFY(db.open());
      QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE course_items SET code = '' WHERE rank = 2")));
      QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE course_states SET stage = 9 WHERE item_id = 1")));
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("damage"));
    course = store.LoadCourse(id, lastDay);
    QVERIFY(course);
    QCOMPARE(course->entries.size(), std::size_t{4});
    QCOMPARE(course->states[0].stage, CourseStage::New);  // its state row was unreadable
    QCOMPARE(notices_.size(), 1);
    QVERIFY(notices_.front().contains(QStringLiteral("五笔")));
  }

  void theTargetSpeedIsKept() {
    {
      HistoryStore store(Path(), Notices());
      QCOMPARE(store.CourseTargetSpeed(), kDefaultTargetSpeed);
      store.SetCourseTargetSpeed(55);
    }
    HistoryStore store(Path(), Notices());
    QCOMPARE(store.CourseTargetSpeed(), 55);
  }
};

QTEST_GUILESS_MAIN(HistoryStoreTest)
#include "history_store_test.moc"
