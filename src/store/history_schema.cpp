#include "store/history_schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <span>
#include <vector>

#include "core/history/record_figures.h"
#include "store/history_json.h"
#include "store/sql_reason.h"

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
// Version 5: no list packed into text by hand. Every list of a run is JSON,
// read with SQLite's JSON functions: a miss's wrong answers {"申":2,"神":1}
// and places ["中间","其中"], the run's speed samples [60.0,30.5], and what
// it asked without a miss {"code":{"item":times asked}} ({"":{"文":3}} in
// article practice), which replaces the compressed list of version 4. The
// lists of earlier versions are carried over between the statements before
// and after.
const char* const kVersion5Before[] = {
    "ALTER TABLE runs ADD COLUMN asked TEXT NOT NULL DEFAULT '{}'",
};
const char* const kVersion5After[] = {
    "ALTER TABLE runs DROP COLUMN asked_items",
    "UPDATE schema_version SET version = 5",
};

// Version 6: the courses of 学码. A course's items by rank with the id they
// keep across imports; the state of each item the learner has started; and
// every timed answer of a course run; and the learner's settings (the
// target speed of 学码).
const char* const kVersion6[] = {
    "CREATE TABLE courses (id INTEGER PRIMARY KEY, name TEXT NOT NULL, source TEXT NOT NULL UNIQUE,"
    " last_day INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE course_items (course_id INTEGER NOT NULL REFERENCES courses(id) ON DELETE CASCADE,"
    " item_id INTEGER NOT NULL, rank INTEGER NOT NULL, text TEXT NOT NULL, code TEXT NOT NULL,"
    " retired INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (course_id, item_id)) WITHOUT ROWID",
    "CREATE TABLE course_states (course_id INTEGER NOT NULL REFERENCES courses(id) ON DELETE CASCADE,"
    " item_id INTEGER NOT NULL, stage INTEGER NOT NULL, shown_right INTEGER NOT NULL, recent INTEGER NOT NULL,"
    " recent_count INTEGER NOT NULL, last_wrong INTEGER NOT NULL, average_ms REAL NOT NULL,"
    " stability REAL NOT NULL, difficulty REAL NOT NULL, last_review_day INTEGER NOT NULL,"
    " due_day INTEGER NOT NULL, learnt_day INTEGER NOT NULL, graded_day INTEGER NOT NULL,"
    " PRIMARY KEY (course_id, item_id)) WITHOUT ROWID",
    "CREATE TABLE course_answers (run_id INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE,"
    " course_id INTEGER NOT NULL, item_id INTEGER NOT NULL, ms INTEGER NOT NULL, right INTEGER NOT NULL,"
    " code_shown INTEGER NOT NULL)",
    "CREATE INDEX course_answers_by_run ON course_answers (run_id)",
    "CREATE TABLE settings (key TEXT PRIMARY KEY, value NOT NULL) WITHOUT ROWID",
    "UPDATE schema_version SET version = 6",
};

// Version 7: a history of a million runs opens at once. The run list reads
// its pages newest first along an index of its order, and the progress
// charts read one row a day of each kind: its runs added up, kept by a
// trigger as each run is written.
const char* const kVersion7[] = {
    "CREATE INDEX runs_by_start ON runs (start_utc, id)",
    "CREATE TABLE run_days (kind INTEGER NOT NULL, day TEXT NOT NULL, runs INTEGER NOT NULL, seconds REAL NOT NULL,"
    " speed_seconds REAL NOT NULL, speed_sum REAL NOT NULL, top REAL NOT NULL, valid REAL NOT NULL,"
    " typed REAL NOT NULL, PRIMARY KEY (kind, day)) WITHOUT ROWID",
    "INSERT INTO run_days SELECT kind, substr(start_local, 1, 10), count(*), total(elapsed),"
    " total(average_speed * elapsed), total(average_speed), coalesce(max(top_speed), 0), total(valid), total(typed)"
    " FROM runs GROUP BY kind, substr(start_local, 1, 10)",
    "CREATE TRIGGER run_days_of_run AFTER INSERT ON runs BEGIN"
    " INSERT INTO run_days VALUES (NEW.kind, substr(NEW.start_local, 1, 10), 1, NEW.elapsed,"
    "  NEW.average_speed * NEW.elapsed, NEW.average_speed, NEW.top_speed, NEW.valid, NEW.typed)"
    " ON CONFLICT (kind, day) DO UPDATE SET runs = runs + 1, seconds = seconds + excluded.seconds,"
    "  speed_seconds = speed_seconds + excluded.speed_seconds, speed_sum = speed_sum + excluded.speed_sum,"
    "  top = max(top, excluded.top), valid = valid + excluded.valid, typed = typed + excluded.typed;"
    " END",
    "UPDATE schema_version SET version = 7",
};

// Version 8: the most-missed lists read totals instead of adding up every
// miss of every run (seconds over a million runs). Each item of a kind
// missed at least once has its times missed and asked over the runs that
// missed it, and each of its wrong answers the times it was given; a trigger
// on misses adds each new row to both. A list that is not valid JSON counts
// as no wrong answer rather than stopping the write. The newest places of
// an item are read along an index of the misses that kept some, newest run
// last.
const char* const kVersion8[] = {
    "CREATE TABLE miss_totals (kind INTEGER NOT NULL, item TEXT NOT NULL, code TEXT NOT NULL,"
    " asked INTEGER NOT NULL, missed INTEGER NOT NULL, PRIMARY KEY (kind, item, code)) WITHOUT ROWID",
    "CREATE TABLE wrong_totals (kind INTEGER NOT NULL, item TEXT NOT NULL, code TEXT NOT NULL, text TEXT NOT NULL,"
    " times INTEGER NOT NULL, PRIMARY KEY (kind, item, code, text)) WITHOUT ROWID",
    "INSERT INTO miss_totals SELECT r.kind, m.item, m.code, total(m.asked), total(m.missed)"
    " FROM misses m JOIN runs r ON r.id = m.run_id GROUP BY r.kind, m.item, m.code",
    "INSERT INTO wrong_totals SELECT r.kind, m.item, m.code, CAST(w.key AS TEXT), total(w.value)"
    " FROM misses m JOIN runs r ON r.id = m.run_id,"
    "  json_each(CASE WHEN json_valid(m.wrong_texts) THEN m.wrong_texts ELSE '{}' END) w"
    " WHERE m.missed > 0 AND w.key IS NOT NULL GROUP BY r.kind, m.item, m.code, CAST(w.key AS TEXT)",
    "CREATE TRIGGER miss_totals_of_miss AFTER INSERT ON misses BEGIN"
    " INSERT INTO miss_totals SELECT kind, NEW.item, NEW.code, NEW.asked, NEW.missed FROM runs WHERE id = NEW.run_id"
    " ON CONFLICT (kind, item, code) DO UPDATE SET asked = asked + excluded.asked, missed = missed + excluded.missed;"
    " INSERT INTO wrong_totals SELECT r.kind, NEW.item, NEW.code, CAST(w.key AS TEXT), w.value FROM runs r,"
    "  json_each(CASE WHEN json_valid(NEW.wrong_texts) THEN NEW.wrong_texts ELSE '{}' END) w"
    "  WHERE r.id = NEW.run_id AND NEW.missed > 0 AND w.key IS NOT NULL"
    " ON CONFLICT (kind, item, code, text) DO UPDATE SET times = times + excluded.times;"
    " END",
    "CREATE INDEX misses_with_places ON misses (item, code, run_id) WHERE contexts <> '[]'",
    "UPDATE schema_version SET version = 8",
};

// The typing figures beside the speed (击键, 退格, 回改, 键准, 打词率 and the
// pauses; 码长 and 理论码长 were kept already), and the times of a run's
// characters or entries and of its keys, as JSON. The runs before have no
// figures (NULL, shown as "—") and empty lists.
const char* const kVersion9[] = {
    "ALTER TABLE runs ADD COLUMN keys_per_second REAL",
    "ALTER TABLE runs ADD COLUMN backspaces INTEGER",
    "ALTER TABLE runs ADD COLUMN taken_back INTEGER",
    "ALTER TABLE runs ADD COLUMN key_accuracy REAL",
    "ALTER TABLE runs ADD COLUMN word_rate REAL",
    "ALTER TABLE runs ADD COLUMN pauses INTEGER",
    "ALTER TABLE runs ADD COLUMN pause_seconds REAL",
    "ALTER TABLE runs ADD COLUMN item_times TEXT NOT NULL DEFAULT '{}'",
    "ALTER TABLE runs ADD COLUMN key_times TEXT NOT NULL DEFAULT '{}'",
    "UPDATE schema_version SET version = 9",
};

// A run's characters or entries in the order typed with their times, in the
// compact bytes of EncodeTypedTimes; the run's item times are worked out from
// them, and item_times keeps only those of the runs before ('{}' from now
// on). The times of every item over all runs (the sum of each run's count
// and of its count × median), for practising the slowest, and of every key
// a day: both added to as runs are recorded, version 9's runs carried over.
const char* const kVersion10[] = {
    "ALTER TABLE runs ADD COLUMN typed_times BLOB",
    "CREATE TABLE time_totals (kind INTEGER NOT NULL, item TEXT NOT NULL, code TEXT NOT NULL,"
    " typed INTEGER NOT NULL, total_ms INTEGER NOT NULL, PRIMARY KEY (kind, item, code)) WITHOUT ROWID",
    "INSERT INTO time_totals SELECT r.kind,"
    " CASE WHEN instr(t.key, char(9)) > 0 THEN substr(t.key, 1, instr(t.key, char(9)) - 1) ELSE t.key END,"
    " CASE WHEN instr(t.key, char(9)) > 0 THEN substr(t.key, instr(t.key, char(9)) + 1) ELSE '' END,"
    " total(t.value ->> 0), total((t.value ->> 0) * (t.value ->> 1))"
    " FROM runs r, json_each(r.item_times) t WHERE json_valid(r.item_times) AND t.type = 'array'"
    " AND (CASE WHEN t.type = 'array' THEN t.value ->> 1 END) >= 0"
    " GROUP BY 1, 2, 3",
    "CREATE TABLE key_days (kind INTEGER NOT NULL, day TEXT NOT NULL, key TEXT NOT NULL, presses INTEGER NOT NULL,"
    " timed INTEGER NOT NULL, total_ms INTEGER NOT NULL, misses INTEGER NOT NULL, PRIMARY KEY (kind, day, key))"
    " WITHOUT ROWID",
    "INSERT INTO key_days SELECT r.kind, substr(r.start_local, 1, 10), k.key, total(k.value ->> 0),"
    " total(iif((k.value ->> 1) >= 0, k.value ->> 0, 0)),"
    " total(iif((k.value ->> 1) >= 0, (k.value ->> 0) * (k.value ->> 1), 0)), total(k.value ->> 2)"
    " FROM runs r, json_each(r.key_times) k WHERE json_valid(r.key_times) AND k.type = 'array' GROUP BY 1, 2, 3",
    "UPDATE schema_version SET version = 10",
};

// The lines of a packed list, as version 4 wrote them.
QStringList Lines(const QString& packed) { return packed.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

// Version 4's packed lists as JSON: "text\tcount" lines of wrong answers and
// place lines of a miss, "60.0,30.5" speed samples, and the compressed
// "item\tcode\tasked" lines of what a run asked without a miss. The lists
// are read first and written after, so that no row changes under the query
// that walks them.
bool UnpackVersion4Lists(QSqlDatabase& db, QString& error) {
  auto failed = [&error](const QSqlQuery& q) {
    error = SqlReason(q.lastError());
    return false;
  };
  struct Row {
    QVariant id;
    QString first;
    QVariant second;
  };
  std::vector<Row> rows;
  QSqlQuery read(db);
  read.setForwardOnly(true);
  if (!read.exec(QStringLiteral("SELECT rowid, wrong_texts, contexts FROM misses"))) return failed(read);
  while (read.next()) rows.push_back({read.value(0), read.value(1).toString(), read.value(2)});
  QSqlQuery write(db);
  write.prepare(QStringLiteral("UPDATE misses SET wrong_texts = ?, contexts = ? WHERE rowid = ?"));
  for (const Row& row : rows) {
    WrongTexts wrong;
    for (const QString& line : Lines(row.first)) {
      const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
      if (tab >= 0) wrong.Add(line.left(tab), line.mid(tab + 1).toInt());
    }
    QStringList places = Lines(row.second.toString());
    write.bindValue(0, wrong.Json());
    write.bindValue(1, PlacesJson(places));
    write.bindValue(2, row.id);
    if (!write.exec()) return failed(write);
  }
  rows.clear();
  if (!read.exec(QStringLiteral("SELECT id, speed_samples, asked_items FROM runs"))) return failed(read);
  while (read.next()) rows.push_back({read.value(0), read.value(1).toString(), read.value(2)});
  write.prepare(QStringLiteral("UPDATE runs SET speed_samples = ?, asked = ? WHERE id = ?"));
  for (const Row& row : rows) {
    AskedItems asked;
    const QByteArray packed = row.second.toByteArray();
    for (const QString& line : Lines(packed.isEmpty() ? QString() : QString::fromUtf8(qUncompress(packed)))) {
      const QStringList fields = line.split(QLatin1Char('\t'));
      if (fields.size() == 3) asked.Add(fields[0], fields[1], fields[2].toInt());
    }
    write.bindValue(0, SpeedSamplesJson(ParseSpeedSamples(row.first.toStdString())));
    write.bindValue(1, asked.Json());
    write.bindValue(2, row.id);
    if (!write.exec()) return failed(write);
  }
  return true;
}

}  // namespace

int HistorySchemaVersion(QSqlDatabase& db) {
  QSqlQuery q(db);
  return q.exec(QStringLiteral("SELECT version FROM schema_version")) && q.next() ? q.value(0).toInt() : 0;
}

bool MigrateHistory(QSqlDatabase& db, QString& error) {
  QSqlQuery q(db);
  auto run = [&](std::span<const char* const> statements) {
    for (const char* sql : statements)
      if (!q.exec(QString::fromUtf8(sql))) return false;
    return true;
  };
  // Every step in one immediate transaction, the version read inside it: a
  // second kt creating the same file at the same moment waits for the
  // first (the busy timeout) and then finds the schema made; a failed step
  // leaves the file as it was.
  if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
    error = SqlReason(q.lastError());
    return false;
  }
  const int version = HistorySchemaVersion(db);
  bool ok = true;
  if (version > kHistorySchemaVersion) {
    error = QStringLiteral("由较新版本的 kt 写成");
    ok = false;
  }
  ok = ok && (version >= 1 || run(kVersion1));
  ok = ok && (version >= 2 || run(kVersion2));
  ok = ok && (version >= 3 || run(kVersion3));
  ok = ok && (version >= 4 || run(kVersion4));
  ok = ok && (version >= 5 || (run(kVersion5Before) && UnpackVersion4Lists(db, error) && run(kVersion5After)));
  ok = ok && (version >= 6 || run(kVersion6));
  ok = ok && (version >= 7 || run(kVersion7));
  ok = ok && (version >= 8 || run(kVersion8));
  ok = ok && (version >= 9 || run(kVersion9));
  ok = ok && (version >= 10 || run(kVersion10));
  if (ok && q.exec(QStringLiteral("COMMIT"))) return true;
  if (error.isEmpty()) error = SqlReason(q.lastError());
  QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
  return false;
}

}  // namespace kt
