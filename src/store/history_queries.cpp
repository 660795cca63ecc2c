/*
 * Reads the run history back from an open SQLite database into plain structs. Each public function
 * runs its own statements on the connection it is given, and a statement that fails leaves its
 * part of the result empty, so callers cannot tell a failure from no data. Figures added up over
 * many runs come from tables of totals such as run_days and miss_totals, while a single run's
 * details are unpacked from its JSON and blob columns. ReadRuns and SelectMostMissedItems hold the
 * row layouts that several functions share. Texts are stored as UTF-8, and some functions convert
 * them to GBK on the way out.
 */
#include "store/history_queries.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <map>

#include "core/record/run_record.h"
#include "core/record/typed_times.h"
#include "core/text/gbk.h"

namespace kt {
namespace {

// The items of a practice kind missed at least once, most missed first:
// item, code, times asked and times missed over all runs, from the totals
// kept as runs are recorded. The times asked come from the totals of every
// run, which also count the runs without a miss.
bool SelectMostMissedItems(QSqlQuery& q, int practiceKind, int limit) {
  q.setForwardOnly(true);
  // An item without a row in asked_totals falls back to the times asked in the runs that missed
  // it. The second sort key is the alias, so it orders by the figure shown. Item and code settle
  // the remaining ties, which keeps the cut at the limit the same from call to call.
  q.prepare(
      QStringLiteral("SELECT s.item, s.code, coalesce(t.asked, s.asked) AS asked, s.missed FROM miss_totals s"
                     " LEFT JOIN asked_totals t ON t.kind = s.kind AND t.item = s.item AND t.code = s.code"
                     " WHERE s.kind = ? AND s.missed > 0 ORDER BY s.missed DESC, asked DESC, s.item, s.code LIMIT ?"));
  q.addBindValue(practiceKind);
  // SQLite takes a negative LIMIT as no limit, which is how callers ask for the whole list.
  q.addBindValue(limit);
  return q.exec();
}

// ReadRuns picks these columns by position, so the two must change together. The text stops after
// the table name so that each caller can add its own WHERE and ORDER BY, beginning with a space.
constexpr const char* kRunColumns =
    "SELECT id, start_local, kind, material, elapsed, typed, valid, average_speed, top_speed, keys_per_char,"
    " best_keys_per_char, keys_per_second, backspaces, taken_back, key_accuracy, word_rate, pauses, pause_seconds"
    " FROM runs";

// The runs a query of kRunColumns gives, in its order.
std::vector<RunSummary> ReadRuns(QSqlQuery& q) {
  // The query must already have been executed and still stand before its first row, because the
  // loop starts with next().
  std::vector<RunSummary> runs;
  while (q.next()) {
    RunSummary r;
    r.id = q.value(0).toLongLong();
    r.startLocal = q.value(1).toString().toStdString();
    r.practiceKind = q.value(2).toInt();
    r.material = q.value(3).toString().toStdString();
    r.elapsedSeconds = q.value(4).toInt();
    r.typedChars = q.value(5).toFloat();
    r.validChars = q.value(6).toFloat();
    r.averageSpeed = q.value(7).toDouble();
    r.topSpeed = q.value(8).toFloat();
    r.keysPerChar = q.value(9).toDouble();
    if (!q.value(10).isNull()) r.bestKeysPerChar = q.value(10).toDouble();
    const auto real = [&q](int column) {
      return q.value(column).isNull() ? std::optional<double>() : q.value(column).toDouble();
    };
    const auto whole = [&q](int column) {
      return q.value(column).isNull() ? std::optional<int>() : q.value(column).toInt();
    };
    r.keysPerSecond = real(11);
    r.backspaces = whole(12);
    r.takenBack = whole(13);
    r.keyAccuracy = real(14);
    r.wordRate = real(15);
    r.pauses = whole(16);
    r.pauseSeconds = real(17);
    runs.push_back(std::move(r));
  }
  return runs;
}

}  // namespace

std::vector<RunSummary> SelectRuns(QSqlDatabase& db) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // The id decides between runs with the same start time, so the order is stable.
  if (!q.exec(QString::fromUtf8(kRunColumns) + QStringLiteral(" ORDER BY start_utc, id"))) return {};
  return ReadRuns(q);
}

std::vector<RunSummary> SelectRunsPage(QSqlDatabase& db, long long olderThan, int limit) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // Along the index of the list's order (runs_by_start), from the place of
  // the last run shown: a page costs the same however far down it is.
  const char* const after =
      olderThan > 0 ? " WHERE (start_utc, id) < (SELECT start_utc, id FROM runs WHERE id = ?)" : "";
  // Comparing the pair keeps runs with equal start times from being skipped or repeated. After a
  // last run of (100, 7) the next page may hold (100, 6) and (99, 12), but not (100, 8). If that
  // run no longer exists, the subquery gives NULL and the page is empty.
  q.prepare(QString::fromUtf8(kRunColumns) + QString::fromUtf8(after) +
            QStringLiteral(" ORDER BY start_utc DESC, id DESC LIMIT ?"));
  // Values bind in the order of the placeholders, so the id goes first, and only when the WHERE
  // clause that uses it is present.
  if (olderThan > 0) q.addBindValue(olderThan);
  q.addBindValue(limit);
  if (!q.exec()) return {};
  return ReadRuns(q);
}

std::vector<ProgressPoint> SelectProgress(QSqlDatabase& db, int practiceKind, bool& byDay) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // total() gives 0.0 where sum() would give NULL, so a kind without runs needs no special case.
  q.prepare(QStringLiteral("SELECT total(runs) FROM run_days WHERE kind = ?"));
  q.addBindValue(practiceKind);
  const double runs = q.exec() && q.next() ? q.value(0).toDouble() : 0;
  // Exactly kRunsDrawnOneByOne runs are still drawn singly; one more switches to days. A failed
  // count is taken as 0 and so also leads to single runs.
  byDay = runs > static_cast<double>(kRunsDrawnOneByOne);
  if (!byDay) {
    q.prepare(QString::fromUtf8(kRunColumns) + QStringLiteral(" WHERE kind = ? ORDER BY start_utc, id"));
    q.addBindValue(practiceKind);
    if (!q.exec()) return {};
    return ProgressOf(ReadRuns(q), practiceKind);
  }
  std::vector<ProgressPoint> points;
  // Days are stored as YYYY-MM-DD text, so sorting them as text puts them in date order.
  q.prepare(
      QStringLiteral("SELECT day, runs, seconds, speed_seconds, speed_sum, top, valid, typed FROM run_days"
                     " WHERE kind = ? ORDER BY day"));
  q.addBindValue(practiceKind);
  if (!q.exec()) return points;
  while (q.next()) {
    DayTotals day;
    day.day = q.value(0).toString().toStdString();
    day.runs = q.value(1).toInt();
    day.seconds = q.value(2).toDouble();
    // The sum of speed × seconds over the day's runs, beside the plain sum of speeds. Runs of 60
    // over 100 s and 90 over 200 s give 24000 here and 150 in speedSum; divided by the 300 s, the
    // first gives a mean of 80 weighted by time.
    day.speedTimesSeconds = q.value(3).toDouble();
    day.speedSum = q.value(4).toDouble();
    day.top = q.value(5).toDouble();
    day.valid = q.value(6).toDouble();
    day.typed = q.value(7).toDouble();
    points.push_back(DayProgress(day));
  }
  return points;
}

std::vector<float> SelectSpeedSamples(QSqlDatabase& db, long long runId) {
  std::vector<float> samples;
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // For a JSON array the key is the integer index, so sample 10 comes after sample 9 and not after
  // sample 1.
  q.prepare(QStringLiteral("SELECT s.value FROM runs r, json_each(r.speed_samples) s WHERE r.id = ? ORDER BY s.key"));
  q.addBindValue(runId);
  if (!q.exec()) return samples;
  while (q.next()) samples.push_back(q.value(0).toFloat());
  return samples;
}

std::vector<Overspend> SelectOverspends(QSqlDatabase& db, long long runId) {
  std::vector<Overspend> overspends;
  QSqlQuery q(db);
  // Rowids grow as a run's rows are inserted, so this order is the one they were written in.
  q.prepare(QStringLiteral("SELECT text, code, keys_spent, keys_best FROM overspends WHERE run_id = ? ORDER BY rowid"));
  q.addBindValue(runId);
  if (!q.exec()) return overspends;
  while (q.next()) {
    Overspend o;
    o.text = gbk::FromUtf8(q.value(0).toString().toStdString());
    o.code = q.value(1).toString().toStdString();
    o.keysSpent = q.value(2).toInt();
    o.keysBest = q.value(3).toInt();
    overspends.push_back(std::move(o));
  }
  return overspends;
}

std::vector<MissSummary> SelectMostMissed(QSqlDatabase& db, int practiceKind, int limit) {
  std::vector<MissSummary> items;
  QSqlQuery q(db);
  if (!SelectMostMissedItems(q, practiceKind, limit)) return items;
  // The wrong answer given most often over every run of the kind, from its
  // totals; among equals the first in order. An empty answer (a code of
  // nothing) is none.
  QSqlQuery wrong(db);
  wrong.setForwardOnly(true);
  // Prepared once and bound again for each item, while the outer query is still being stepped
  // through on the same connection.
  wrong.prepare(QStringLiteral("SELECT text, times FROM wrong_totals WHERE kind = ? AND item = ? AND code = ?"));
  while (q.next()) {
    MissSummary s;
    s.item = q.value(0).toString().toStdString();
    s.code = q.value(1).toString().toStdString();
    s.asked = q.value(2).toInt();
    s.missed = q.value(3).toInt();
    wrong.bindValue(0, practiceKind);
    // The stored values are passed on as read, so they match the key of wrong_totals exactly.
    wrong.bindValue(1, q.value(0));
    wrong.bindValue(2, q.value(1));
    // The statement has no ORDER BY; the map's sorting makes the choice among equals repeatable.
    // With "" given 5 times and 申 and 神 twice each, the empty answer is skipped and 申 wins,
    // because 神 is not strictly more.
    std::map<QString, int> times;
    if (wrong.exec())
      while (wrong.next()) times[wrong.value(0).toString()] += wrong.value(1).toInt();
    int most = 0;
    for (const auto& [text, n] : times)
      if (!text.isEmpty() && n > most) most = n, s.topWrongText = text.toStdString();
    items.push_back(std::move(s));
  }
  return items;
}

std::vector<WeakItem> SelectMissedItems(QSqlDatabase& db, int practiceKind, int limit, bool withContexts) {
  std::vector<WeakItem> items;
  QSqlQuery q(db);
  if (!SelectMostMissedItems(q, practiceKind, limit)) return items;
  // The places of the newest runs that kept some, in their order, read
  // backwards along the index of the misses with places (misses_with_places,
  // which its condition on contexts selects).
  QSqlQuery places(db);
  // The inner LIMIT counts runs, not places. Each run it selects has at least one place, but runs
  // that repeat a place can leave an item with fewer than kKeptContexts distinct ones. The outer
  // ORDER BY is needed because json_each spreads each run over several rows.
  places.prepare(QStringLiteral(
      "SELECT p.value FROM (SELECT m.run_id, m.contexts FROM misses m JOIN runs r ON r.id = m.run_id"
      "  WHERE r.kind = ? AND m.item = ? AND m.code = ? AND m.contexts <> '[]' AND json_array_length(m.contexts) > 0"
      "  ORDER BY m.run_id DESC LIMIT ?) n, json_each(n.contexts) p ORDER BY n.run_id DESC, p.key"));
  while (q.next()) {
    WeakItem w;
    w.item = gbk::FromUtf8(q.value(0).toString().toStdString());
    w.code = q.value(1).toString().toStdString();
    w.missed = q.value(3).toInt();
    if (withContexts) {
      // In the order of the four placeholders. Item and code come from the row and not from w,
      // whose item is already GBK and would not match the stored UTF-8.
      const QVariant values[] = {practiceKind, q.value(0), q.value(1), static_cast<int>(kKeptContexts)};
      for (int i = 0; i < 4; ++i) places.bindValue(i, values[i]);
      if (places.exec()) {
        while (places.next() && w.contexts.size() < kKeptContexts) {
          std::string place = gbk::FromUtf8(places.value(0).toString().toStdString());
          // A place already kept is passed over without counting towards the cap, so the newest
          // occurrence decides its position.
          if (std::find(w.contexts.begin(), w.contexts.end(), place) == w.contexts.end())
            w.contexts.push_back(std::move(place));
        }
      }
    }
    items.push_back(std::move(w));
  }
  return items;
}

// Item times come from one of two sources, the typed sequence or the older JSON list; key times
// are read the same way for both. A run id that is not found takes the second path and gives empty
// lists.
RunTimes SelectRunTimes(QSqlDatabase& db, long long runId) {
  RunTimes times;
  QSqlQuery q(db);
  q.setForwardOnly(true);
  q.prepare(QStringLiteral("SELECT typed_times FROM runs WHERE id = ?"));
  q.addBindValue(runId);
  if (q.exec() && q.next() && !q.value(0).isNull()) {
    // The view below points into this array, so it needs a name that outlives the decoding. The
    // size is passed because a blob may contain zero bytes.
    const QByteArray bytes = q.value(0).toByteArray();
    times.typed = DecodeTypedTimes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    times.items = ItemTimesOf(times.typed);
  } else {
    // A run recorded before the sequence was kept has its item times alone.
    q.prepare(
        QStringLiteral("SELECT t.key, t.value ->> 0, t.value ->> 1 FROM runs r, json_each(r.item_times) t"
                       " WHERE r.id = ? AND json_valid(r.item_times) AND t.type = 'array'"));
    q.addBindValue(runId);
    if (q.exec())
      while (q.next()) {
        // The key is the item, a tab and the code. A key without a tab splits into one part, for
        // which value(1) gives an empty code where item[1] would be out of range.
        const QStringList item = q.value(0).toString().split(QLatin1Char('\t'));
        times.items.push_back({gbk::FromUtf8(item[0].toStdString()), item.value(1).toStdString(), q.value(1).toInt(),
                               q.value(2).toLongLong()});
      }
    // Slowest first; items with equal medians keep the order in which they were read.
    std::stable_sort(times.items.begin(), times.items.end(),
                     [](const ItemTime& a, const ItemTime& b) { return a.medianMs > b.medianMs; });
  }
  // Each value is an array of presses, median in milliseconds and misses, under the key's
  // character.
  q.prepare(
      QStringLiteral("SELECT k.key, k.value ->> 0, k.value ->> 1, k.value ->> 2 FROM runs r,"
                     " json_each(r.key_times) k WHERE r.id = ? AND json_valid(r.key_times) AND k.type = 'array'"
                     " ORDER BY k.key"));
  q.addBindValue(runId);
  if (q.exec())
    while (q.next()) {
      const QString key = q.value(0).toString();
      // A key is kept as a single UTF-16 unit, so an empty or longer name cannot be represented
      // and is passed over.
      if (key.size() != 1) continue;
      times.keys.push_back({key.at(0).unicode(), q.value(1).toInt(), q.value(2).toLongLong(), q.value(3).toInt()});
    }
  return times;
}

std::vector<KeyTime> SelectKeyTimesOfDays(QSqlDatabase& db, int practiceKind, const QString& firstDay,
                                          const QString& lastDay) {
  std::vector<KeyTime> keys;
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // BETWEEN includes both end days and compares them as text, which works only while they are
  // written as YYYY-MM-DD.
  q.prepare(
      QStringLiteral("SELECT key, total(presses), total(timed), total(total_ms), total(misses) FROM key_days"
                     " WHERE kind = ? AND day BETWEEN ? AND ? GROUP BY key ORDER BY key"));
  q.addBindValue(practiceKind);
  q.addBindValue(firstDay);
  q.addBindValue(lastDay);
  if (!q.exec()) return keys;
  while (q.next()) {
    const QString key = q.value(0).toString();
    if (key.size() != 1) continue;
    const double timed = q.value(2).toDouble();
    // A mean of the runs' medians, not a true median. 10 presses at 200 ms and 30 at 120 ms give
    // 5600 / 40 = 140. Only presses from runs with a known median count in timed; with none, -1
    // marks the time as unknown and avoids dividing by zero.
    const std::int64_t median = timed > 0 ? std::llround(q.value(3).toDouble() / timed) : -1;
    keys.push_back({key.at(0).unicode(), q.value(1).toInt(), median, q.value(4).toInt()});
  }
  return keys;
}

std::vector<WeakItem> SelectSlowestItems(QSqlDatabase& db, int practiceKind, int limit) {
  std::vector<WeakItem> items;
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // The factor 1.0 forces a real division, so means that differ by less than a millisecond still
  // sort correctly. The trim only tests for blanks (space, tab, line feed, carriage return,
  // full-width space); the item itself is returned as stored.
  q.prepare(
      QStringLiteral("SELECT item, code, total_ms * 1.0 / typed AS mean FROM time_totals"
                     " WHERE kind = ? AND typed >= ? AND trim(item, ' ' || char(9, 10, 13, 12288)) <> ''"
                     " ORDER BY mean DESC, typed DESC, item, code LIMIT ?"));
  q.addBindValue(practiceKind);
  q.addBindValue(kSlowestTypedAtLeast);
  q.addBindValue(limit);
  if (!q.exec()) return items;
  // The mean is rounded to whole milliseconds and raised to at least 1: 152.6 becomes 153, and 0.4
  // becomes 1 instead of 0.
  while (q.next())
    items.push_back({gbk::FromUtf8(q.value(0).toString().toStdString()),
                     q.value(1).toString().toStdString(),
                     std::max(1, static_cast<int>(std::llround(q.value(2).toDouble()))),
                     {}});
  return items;
}

}  // namespace kt
