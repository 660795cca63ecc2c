// The most-missed lists read totals kept as runs are recorded (and made by
// the migration for the runs already there); they must say what adding up
// every miss of every run says. The reference below is that sum, the query
// the lists were read with before the totals, run over the same file.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <random>

#include "core/setup/practice_settings.h"
#include "core/text/gbk.h"
#include "later_columns.h"
#include "store/history_store.h"

using namespace kt;

namespace {

// A result as one line, to compare whole lists and see where they differ.
QStringList Lines(const std::vector<MissSummary>& missed) {
  QStringList lines;
  for (const MissSummary& m : missed)
    lines << QStringLiteral("%1 %2 missed %3 asked %4 top %5")
                 .arg(QString::fromStdString(m.item), QString::fromStdString(m.code))
                 .arg(m.missed)
                 .arg(m.asked)
                 .arg(QString::fromStdString(m.topWrongText));
  return lines;
}
QStringList Lines(const std::vector<WeakItem>& items) {
  QStringList lines;
  for (const WeakItem& w : items) {
    QString line = QStringLiteral("%1 %2 missed %3:")
                       .arg(QString::fromStdString(gbk::ToUtf8(w.item)), QString::fromStdString(w.code))
                       .arg(w.missed);
    for (const std::string& place : w.contexts) line += QLatin1Char(' ') + QString::fromStdString(gbk::ToUtf8(place));
    lines << line;
  }
  return lines;
}

// Every miss of every run of the kind added up, most missed first, as the
// lists were read before the totals: for each item its times asked and
// missed, the wrong answer given most often (among equals the first in
// order; an empty one is none) and the first three different places of the
// newest three runs that kept some. The answer and the places are picked in
// SQL here, the store picks them in C++.
struct Summed {
  MissSummary summary;
  std::vector<std::string> places;  // GBK
};

std::vector<Summed> SummedMisses(QSqlDatabase& db, int kind, int limit) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral(
      "SELECT m.item, m.code, coalesce(t.asked, sum(m.asked)) AS asked, sum(m.missed) FROM misses m"
      " LEFT JOIN asked_totals t ON t.kind = ? AND t.item = m.item AND t.code = m.code"
      " WHERE m.run_id IN (SELECT id FROM runs WHERE kind = ?) GROUP BY m.item, m.code HAVING sum(m.missed) > 0"
      " ORDER BY sum(m.missed) DESC, asked DESC, m.item LIMIT ?"));
  for (const QVariant& v : {QVariant(kind), QVariant(kind), QVariant(limit)}) q.addBindValue(v);
  QSqlQuery top(db), places(db);
  top.prepare(
      QStringLiteral("SELECT w.key FROM misses m JOIN runs r ON r.id = m.run_id, json_each(m.wrong_texts) w"
                     " WHERE r.kind = ? AND m.item = ? AND m.code = ? AND m.missed > 0 AND w.key <> ''"
                     " GROUP BY w.key HAVING sum(w.value) > 0 ORDER BY sum(w.value) DESC, w.key LIMIT 1"));
  places.prepare(
      QStringLiteral("SELECT value FROM (SELECT p.value, row_number() OVER (ORDER BY n.run_id DESC, p.key) AS place"
                     "  FROM (SELECT m.run_id, m.contexts FROM misses m JOIN runs r ON r.id = m.run_id"
                     "   WHERE r.kind = ? AND m.item = ? AND m.code = ? AND json_array_length(m.contexts) > 0"
                     "   ORDER BY m.run_id DESC LIMIT 3) n, json_each(n.contexts) p)"
                     " GROUP BY value ORDER BY min(place) LIMIT 3"));
  std::vector<Summed> items;
  if (!q.exec()) return items;
  while (q.next()) {
    Summed s{{q.value(0).toString().toStdString(),
              q.value(1).toString().toStdString(),
              q.value(2).toInt(),
              q.value(3).toInt(),
              {}},
             {}};
    for (QSqlQuery* each : {&top, &places}) {
      for (int i = 0; i < 3; ++i) each->bindValue(i, i == 0 ? QVariant(kind) : q.value(i - 1));
      if (!each->exec()) qWarning() << "the sum failed";
    }
    if (top.next()) s.summary.topWrongText = top.value(0).toString().toStdString();
    while (places.next()) s.places.push_back(gbk::FromUtf8(places.value(0).toString().toStdString()));
    items.push_back(std::move(s));
  }
  return items;
}

QStringList SummedMostMissed(QSqlDatabase& db, int kind, int limit) {
  std::vector<MissSummary> missed;
  for (Summed& s : SummedMisses(db, kind, limit)) missed.push_back(std::move(s.summary));
  return Lines(missed);
}

QStringList SummedMissedItems(QSqlDatabase& db, int kind, int limit) {
  std::vector<WeakItem> items;
  for (Summed& s : SummedMisses(db, kind, limit))
    items.push_back({gbk::FromUtf8(s.summary.item), s.summary.code, s.summary.missed, std::move(s.places)});
  return Lines(items);
}

// A small history: runs drawn from few items, codes and answers, so that
// equal counts (ties) are common.
struct SmallHistory {
  const char* name;
  unsigned seed;
  int runs;
  int items;        // characters or entries drawn from
  int drillEvery;   // every n-th run a drill, 0 for none
  int missedUpTo;   // times missed of a tally: 0 to this
  int emptyAnswer;  // one wrong answer in this many is empty (a code of nothing), 0 for none
};

const SmallHistory kHistories[] = {
    {"empty", 1, 0, 4, 2, 2, 0},
    {"one run", 2, 1, 3, 0, 2, 0},
    {"ties of few items", 3, 12, 3, 0, 1, 0},
    {"both kinds and several modes", 4, 30, 6, 3, 2, 4},
    {"drills only, codes shared by texts", 5, 25, 5, 1, 3, 3},
    {"many runs without a miss", 6, 40, 8, 2, 1, 0},
    {"many items, few misses", 7, 20, 40, 4, 1, 2},
};

const char* const kTexts[] = {"字", "中", "文", "打", "的", "是", "不", "一"};
const char* const kCodes[] = {"a", "ab", "b"};

RunRecord RandomRun(std::mt19937& random, const SmallHistory& h, int i) {
  RunRecord run;
  run.startUtc = 1'800'000'000 + i * 600;
  gmtime_r(&run.startUtc, &run.startLocal);
  run.practiceKind = h.drillEvery > 0 && i % h.drillEvery == 0 ? kDrillPractice : kArticlePractice;
  run.entryMode = static_cast<int>(random() % 3);
  run.material = run.practiceKind == kDrillPractice ? "1jm.uuu" : "test.txt";
  run.elapsedSeconds = 60;
  run.typedChars = 20;
  const int tallies = 1 + static_cast<int>(random() % 4);
  std::map<std::pair<std::string, std::string>, bool> seen;
  for (int t = 0; t < tallies; ++t) {
    const int n = static_cast<int>(random() % static_cast<unsigned>(h.items));
    MissTally tally;
    // Beyond the few named texts, two-character entries.
    tally.item = gbk::FromUtf8(kTexts[n % 8]) + (n >= 8 ? gbk::FromUtf8(kTexts[n / 8 % 8]) : std::string());
    tally.code = run.practiceKind == kDrillPractice ? kCodes[random() % 3] : "";
    if (!seen.emplace(std::pair{tally.item, tally.code}, true).second) continue;
    tally.asked = 1 + static_cast<int>(random() % 4);
    tally.missed = std::min(tally.asked, static_cast<int>(random() % static_cast<unsigned>(h.missedUpTo + 1)));
    for (int w = 0; w < tally.missed; ++w) {
      std::string answer = h.emptyAnswer > 0 && random() % static_cast<unsigned>(h.emptyAnswer) == 0
                               ? std::string()
                               : gbk::FromUtf8(kTexts[random() % 4]);
      auto same = std::find_if(tally.wrongTexts.begin(), tally.wrongTexts.end(),
                               [&](const auto& given) { return given.first == answer; });
      if (same != tally.wrongTexts.end())
        ++same->second;
      else
        tally.wrongTexts.emplace_back(std::move(answer), 1);
    }
    if (run.practiceKind == kArticlePractice && tally.missed > 0)
      for (int p = 0; p < tally.missed && p < 2; ++p)
        tally.contexts.push_back(gbk::FromUtf8(kTexts[random() % 8]) + tally.item);
    run.tallies.push_back(std::move(tally));
  }
  return run;
}

}  // namespace

class MostMissedTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;

  // The lists of both kinds at several limits, from the store and from the
  // sum over the same file.
  void CompareWithTheSum(const QString& path, const char* name, const char* how) {
    HistoryStore store(path, [](const QString& n) { qWarning() << n; });
    QVERIFY(store.Open());
    QCOMPARE(store.SchemaVersion(), HistoryStore::kSchemaVersion);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sum"));
    db.setDatabaseName(path);
    QVERIFY(db.open());
    for (int kind : {kArticlePractice, kDrillPractice})
      for (int limit : {1, 3, -1}) {
        const QByteArray where = QByteArray(name) + ", " + how + ", kind " + QByteArray::number(kind) + ", limit " +
                                 QByteArray::number(limit);
        const QStringList summed = SummedMostMissed(db, kind, limit);
        const QStringList read = Lines(store.MostMissed(kind, limit));
        QVERIFY2(read == summed, where + ":\n" + read.join('\n').toUtf8() + "\nagainst\n" + summed.join('\n').toUtf8());
        const QStringList summedItems = SummedMissedItems(db, kind, limit);
        const QStringList readItems = Lines(store.MissedItems(kind, limit, true));
        QVERIFY2(readItems == summedItems,
                 where + ":\n" + readItems.join('\n').toUtf8() + "\nagainst\n" + summedItems.join('\n').toUtf8());
      }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("sum"));
  }

  // Takes the file back to version 7: no totals, no index of places.
  static bool BackToVersion7(const QString& path) {
    bool ok = true;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("back"));
      db.setDatabaseName(path);
      ok = db.open();
      QSqlQuery q(db);
      for (const char* sql : kDropVersion10) ok = ok && q.exec(QString::fromUtf8(sql));
      for (const char* sql : kDropVersion9) ok = ok && q.exec(QString::fromUtf8(sql));
      for (const char* sql : {"DROP TRIGGER miss_totals_of_miss", "DROP TABLE miss_totals", "DROP TABLE wrong_totals",
                              "DROP INDEX misses_with_places", "UPDATE schema_version SET version = 7"})
        ok = ok && q.exec(QString::fromUtf8(sql));
      q.finish();
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("back"));
    return ok;
  }

 private slots:
  // Each history recorded in a new file, then taken back to version 7 and
  // brought up again, then more runs recorded into the file brought up.
  void theTotalsSayWhatEveryMissAddedUpSays() {
    for (const SmallHistory& h : kHistories) {
      const QString path = dir_.filePath(QString::fromUtf8(h.name) + QStringLiteral(".sqlite"));
      std::mt19937 random(h.seed);
      {
        HistoryStore store(path, {});
        QVERIFY(store.Open());
        for (int i = 0; i < h.runs; ++i) QVERIFY(store.Record(RandomRun(random, h, i)));
      }
      CompareWithTheSum(path, h.name, "recorded");
      QVERIFY(BackToVersion7(path));
      CompareWithTheSum(path, h.name, "brought up from version 7");
      {
        HistoryStore store(path, {});
        for (int i = h.runs; i < 2 * h.runs; ++i) QVERIFY(store.Record(RandomRun(random, h, i)));
      }
      CompareWithTheSum(path, h.name, "recorded after being brought up");
    }
  }
};

QTEST_GUILESS_MAIN(MostMissedTest)
#include "most_missed_test.moc"
