#include "store/history_schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <span>
#include <vector>

#include "core/history/record_figures.h"
#include "store/history_json.h"

namespace kt {
namespace {

// The first version: runs and their misses.
const char* const kVersion1[] = {
    "CREATE TABLE schema_version (version INTEGER NOT NULL)",
    "INSERT INTO schema_version VALUES (1)",
    "CREATE TABLE runs (id INTEGER PRIMARY KEY, start_utc INTEGER NOT NULL, end_utc INTEGER NOT NULL,"
    " start_local TEXT NOT NULL, end_local TEXT NOT NULL, kind INTEGER NOT NULL, entry_mode INTEGER NOT NULL,"
    " material TEXT NOT NULL, material_hash TEXT NOT NULL, limit_kind INTEGER NOT NULL,"
    " time_limit INTEGER NOT NULL, count_limit REAL NOT NULL, elapsed INTEGER NOT NULL, typed REAL NOT NULL,"
    " valid REAL NOT NULL, errors REAL NOT NULL, scored REAL NOT NULL, average_speed REAL NOT NULL,"
    " top_speed REAL NOT NULL, keystrokes INTEGER NOT NULL, keys_per_char REAL NOT NULL)",
    "CREATE TABLE misses (run_id INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE, item TEXT NOT NULL,"
    " code TEXT NOT NULL, asked INTEGER NOT NULL, missed INTEGER NOT NULL, wrong_texts TEXT NOT NULL)",
};
// Version 2: the speed samples of a run, and the lookups of the record window
// (an item's misses, a run's misses, the runs of a kind).
const char* const kVersion2[] = {
    "ALTER TABLE runs ADD COLUMN speed_samples TEXT NOT NULL DEFAULT ''",
    "CREATE INDEX misses_by_item ON misses (item, code)",
    "CREATE INDEX misses_by_run ON misses (run_id)",
    "CREATE INDEX runs_by_kind ON runs (kind, id)",
    "UPDATE schema_version SET version = 2",
};
// Version 3: the coding coach's fewest keys per character for the text
// typed (NULL where it is not known), and the entries of a run where the
// most keys above the fewest went.
const char* const kVersion3[] = {
    "ALTER TABLE runs ADD COLUMN best_keys_per_char REAL",
    "CREATE TABLE overspends (run_id INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE, text TEXT NOT NULL,"
    " code TEXT NOT NULL, keys_spent INTEGER NOT NULL, keys_best INTEGER NOT NULL)",
    "CREATE INDEX overspends_by_run ON overspends (run_id)",
    "UPDATE schema_version SET version = 3",
};
// Version 4: where in the manuscript each character was missed, for the
// practice of the most-missed characters; and a smaller file. A run keeps a
// row in misses only for what it missed; what it asked without a miss is
// one compressed list on the run, and asked_totals adds up the times each
// item was asked over all runs.
const char* const kVersion4[] = {
    "ALTER TABLE misses ADD COLUMN contexts TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE runs ADD COLUMN asked_items BLOB",
    "CREATE TABLE asked_totals (kind INTEGER NOT NULL, item TEXT NOT NULL, code TEXT NOT NULL,"
    " asked INTEGER NOT NULL, PRIMARY KEY (kind, item, code)) WITHOUT ROWID",
    "INSERT INTO asked_totals SELECT r.kind, m.item, m.code, sum(m.asked) FROM misses m JOIN runs r ON r.id = m.run_id"
    " GROUP BY r.kind, m.item, m.code",
    "UPDATE schema_version SET version = 4",
};
// Version 5: no list packed into text. The wrong answers of a miss and the
// places it was missed are rows of their own; the speed samples and what a
// run asked without a miss, only ever read whole, are JSON arrays on the run
// ([60.0, 30.5] and [["文", "", 3], ...]). The lists of earlier versions are
// carried over between the statements before and after.
const char* const kVersion5Before[] = {
    "CREATE TABLE miss_wrong_texts (run_id INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE,"
    " item TEXT NOT NULL, code TEXT NOT NULL, text TEXT NOT NULL, times INTEGER NOT NULL)",
    "CREATE INDEX miss_wrong_texts_by_item ON miss_wrong_texts (item, code)",
    "CREATE TABLE miss_places (run_id INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE,"
    " item TEXT NOT NULL, code TEXT NOT NULL, place TEXT NOT NULL)",
    "CREATE INDEX miss_places_by_item ON miss_places (item, code, run_id)",
    "ALTER TABLE runs ADD COLUMN asked TEXT NOT NULL DEFAULT '[]'",
};
const char* const kVersion5After[] = {
    "ALTER TABLE misses DROP COLUMN wrong_texts",
    "ALTER TABLE misses DROP COLUMN contexts",
    "ALTER TABLE runs DROP COLUMN asked_items",
    "UPDATE schema_version SET version = 5",
};

// Version 4's packed lists as rows and JSON: "text\tcount" lines of wrong
// answers and place lines of a miss, "60.0,30.5" speed samples, and the
// compressed "item\tcode\tasked" lines of what a run asked without a miss.
bool UnpackVersion4Lists(QSqlDatabase& db, QString& error) {
  auto failed = [&error](const QSqlQuery& q) {
    error = q.lastError().text();
    return false;
  };
  QSqlQuery misses(db);
  misses.setForwardOnly(true);
  if (!misses.exec(QStringLiteral("SELECT run_id, item, code, wrong_texts, contexts FROM misses ORDER BY rowid")))
    return failed(misses);
  QSqlQuery wrong(db), place(db);
  wrong.prepare(QStringLiteral("INSERT INTO miss_wrong_texts (run_id, item, code, text, times) VALUES (?,?,?,?,?)"));
  place.prepare(QStringLiteral("INSERT INTO miss_places (run_id, item, code, place) VALUES (?,?,?,?)"));
  while (misses.next()) {
    for (const QString& line : misses.value(3).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
      if (tab < 0) continue;
      const QVariant values[] = {misses.value(0), misses.value(1), misses.value(2), line.left(tab),
                                 line.mid(tab + 1).toInt()};
      for (int i = 0; i < 5; ++i) wrong.bindValue(i, values[i]);
      if (!wrong.exec()) return failed(wrong);
    }
    for (const QString& line : misses.value(4).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      const QVariant values[] = {misses.value(0), misses.value(1), misses.value(2), line};
      for (int i = 0; i < 4; ++i) place.bindValue(i, values[i]);
      if (!place.exec()) return failed(place);
    }
  }
  // The runs' lists are read first and written after: no run is changed
  // under the query that walks them.
  struct RunLists {
    QVariant id;
    QString samples;
    QByteArray asked;
  };
  std::vector<RunLists> lists;
  QSqlQuery runs(db);
  runs.setForwardOnly(true);
  if (!runs.exec(QStringLiteral("SELECT id, speed_samples, asked_items FROM runs"))) return failed(runs);
  while (runs.next()) lists.push_back({runs.value(0), runs.value(1).toString(), runs.value(2).toByteArray()});
  QSqlQuery update(db);
  update.prepare(QStringLiteral("UPDATE runs SET speed_samples = ?, asked = ? WHERE id = ?"));
  for (const RunLists& run : lists) {
    QJsonArray asked;
    const QString lines = run.asked.isEmpty() ? QString() : QString::fromUtf8(qUncompress(run.asked));
    for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      const QStringList fields = line.split(QLatin1Char('\t'));
      if (fields.size() == 3) asked.append(AskedItemJson(fields[0], fields[1], fields[2].toInt()));
    }
    update.bindValue(0, SpeedSamplesJson(ParseSpeedSamples(run.samples.toStdString())));
    update.bindValue(1, JsonText(asked));
    update.bindValue(2, run.id);
    if (!update.exec()) return failed(update);
  }
  return true;
}

}  // namespace

int HistorySchemaVersion(QSqlDatabase& db) {
  QSqlQuery q(db);
  return q.exec(QStringLiteral("SELECT version FROM schema_version")) && q.next() ? q.value(0).toInt() : 0;
}

bool MigrateHistory(QSqlDatabase& db, QString& error) {
  const int version = HistorySchemaVersion(db);
  if (version > kHistorySchemaVersion) {
    error = QStringLiteral("由较新版本的 kt 写成");
    return false;
  }
  QSqlQuery q(db);
  auto run = [&](std::span<const char* const> statements) {
    for (const char* sql : statements)
      if (!q.exec(QString::fromUtf8(sql))) return false;
    return true;
  };
  // One version's steps in one transaction: a failed step leaves the file
  // at the version before.
  auto apply = [&](const std::function<bool()>& steps) {
    if (!db.transaction()) {
      error = db.lastError().text();
      return false;
    }
    if (steps() && db.commit()) return true;
    if (error.isEmpty()) error = q.lastError().text();
    db.rollback();
    return false;
  };
  if (version < 1 && !apply([&] { return run(kVersion1); })) return false;
  if (version < 2 && !apply([&] { return run(kVersion2); })) return false;
  if (version < 3 && !apply([&] { return run(kVersion3); })) return false;
  if (version < 4 && !apply([&] { return run(kVersion4); })) return false;
  if (version < 5 &&
      !apply([&] { return run(kVersion5Before) && UnpackVersion4Lists(db, error) && run(kVersion5After); }))
    return false;
  return true;
}

}  // namespace kt
