/*
 * Turns one finished run into rows of the history tables. The run's own row goes in first, because
 * its id is needed by the rows for misses and overspends. The rest is gathered into parallel
 * lists, one per column, and written in batches: some add rows belonging to this run, others add
 * its counts to totals kept across runs. No transaction is begun or ended here, so after a failure
 * the caller must roll back the rows already written.
 */
#include "store/run_rows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include "core/record/typed_times.h"
#include "core/text/gbk.h"
#include "store/history_json.h"
#include "store/sql_reason.h"

namespace kt {
namespace {

// tm_year counts from 1900 and tm_mon from 0, so 100 and 0 give 2000-01. The fixed width makes the
// text sort in time order and puts the day in the first ten characters, which the key totals rely
// on.
QString LocalText(const std::tm& t) {
  return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                           t.tm_min, t.tm_sec);
}

// Empty text, never NULL, for the NOT NULL columns.
QString NotNull(QString text) { return text.isNull() ? QStringLiteral("") : text; }

// Run texts are held in GBK, while the database and its JSON get Unicode. Codes and the material
// name skip this step and are read as UTF-8 directly.
QString Utf8(const std::string& gbkBytes) { return NotNull(QString::fromStdString(gbk::ToUtf8(gbkBytes))); }

// What a run asked without a miss, as JSON.
QString AskedWithoutMiss(const RunRecord& run) {
  // Items with a miss are left out because they get rows in misses, with their own asked count.
  // Together the two places cover each tally once.
  AskedItems asked;
  for (const MissTally& t : run.tallies)
    if (t.missed == 0) asked.Add(Utf8(t.item), QString::fromStdString(t.code), t.asked);
  return asked.Json();
}

// Rows of a list in one batch: one column of values per list.
bool InsertBatch(QSqlDatabase& db, const QString& sql, const std::vector<QVariantList>& columns, QString& error) {
  // An empty list is a success with nothing to do, as for a run without misses. Columns must be in
  // the order of the placeholders and equally long, since value n of each list makes up row n.
  if (columns.empty() || columns.front().isEmpty()) return true;
  QSqlQuery q(db);
  q.prepare(sql);
  for (const QVariantList& column : columns) q.addBindValue(column);
  if (q.execBatch()) return true;
  error = SqlReason(q.lastError());
  return false;
}

}  // namespace

// Stops at the first statement that fails. runId is set as soon as the run's row is in, so it may
// hold an id even when a later batch fails; use it only after true.
bool InsertRunRows(QSqlDatabase& db, const RunRecord& run, QString& error, qint64* runId) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral(
      "INSERT INTO runs (start_utc, end_utc, start_local, end_local, kind, entry_mode, material, material_hash,"
      " limit_kind, time_limit, count_limit, elapsed, typed, valid, errors, scored, average_speed, top_speed,"
      " keystrokes, keys_per_char, speed_samples, best_keys_per_char, asked, keys_per_second, backspaces,"
      " taken_back, key_accuracy, word_rate, pauses, pause_seconds, item_times, key_times, typed_times)"
      " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
  // A figure that could not be worked out is bound as NULL, which keeps it apart from a real 0.
  const auto figure = [](const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>());
  };
  const TypingFigures& typing = run.typing;
  // Values are bound by position, so this list must keep the order of the column names above; a
  // new column needs a name, a placeholder and a value at the same place. The material hash is
  // stored as hexadecimal text without padding, 255 as ff. A run without a typed sequence gets
  // NULL in typed_times and its item times as JSON instead.
  for (const QVariant& v :
       {QVariant(qint64(run.startUtc)), QVariant(qint64(run.endUtc)), QVariant(LocalText(run.startLocal)),
        QVariant(LocalText(run.endLocal)), QVariant(run.practiceKind), QVariant(run.entryMode),
        QVariant(NotNull(QString::fromStdString(run.material))), QVariant(QString::number(run.materialHash, 16)),
        QVariant(run.limits.limitKind), QVariant(run.limits.timeLimitMinutes), QVariant(run.limits.countLimit),
        QVariant(run.elapsedSeconds), QVariant(run.typedChars), QVariant(run.validChars), QVariant(run.errorChars),
        QVariant(run.scoredChars), QVariant(run.averageSpeed), QVariant(run.topSpeed), QVariant(run.keystrokes),
        QVariant(run.keysPerChar), QVariant(SpeedSamplesJson(run.speedSamples)),
        run.bestKeysPerChar ? QVariant(*run.bestKeysPerChar) : QVariant(QMetaType::fromType<double>()),
        QVariant(AskedWithoutMiss(run)), figure(typing.keysPerSecond), QVariant(typing.backspaces),
        QVariant(typing.takenBack), figure(typing.keyAccuracy), figure(typing.wordRate), QVariant(typing.pauses),
        QVariant(typing.pauseSeconds),
        // The item times are worked out from the typed sequence when there is one.
        QVariant(run.typedTimes.empty() ? ItemTimesJson(run.itemTimes) : QStringLiteral("{}")),
        QVariant(KeyTimesJson(run.keyTimes)),
        run.typedTimes.empty() ? QVariant(QMetaType::fromType<QByteArray>())
                               : QVariant(QByteArray::fromStdString(EncodeTypedTimes(run.typedTimes)))})
    q.addBindValue(v);
  if (!q.exec()) {
    error = SqlReason(q.lastError());
    return false;
  }
  // Read before another insert on this connection, which would change the last id.
  const qint64 id = q.lastInsertId().toLongLong();
  if (runId) *runId = id;

  // A row for each missed item, with its wrong answers and places.
  QVariantList ids, items, codes, asked, missed, wrongTexts, places;
  // The seven lists grow together, one value each per missed item; a value added to only some of
  // them would shift later rows against each other.
  for (const MissTally& t : run.tallies) {
    if (t.missed == 0) continue;
    WrongTexts wrong;
    for (const auto& [text, times] : t.wrongTexts) wrong.Add(Utf8(text), times);
    QStringList placesOfMiss;
    for (const std::string& place : t.contexts) placesOfMiss << Utf8(place);
    ids << id;
    items << Utf8(t.item);
    codes << NotNull(QString::fromStdString(t.code));
    asked << t.asked;
    missed << t.missed;
    wrongTexts << wrong.Json();
    places << PlacesJson(placesOfMiss);
  }
  // Every item asked adds to its times asked over all runs.
  QVariantList totalKinds, totalItems, totalCodes, totalAsked;
  // Items without a miss count here too. An item asked 5 times in this run whose stored total is 7
  // ends at 12 through the upsert below.
  for (const MissTally& t : run.tallies) {
    totalKinds << run.practiceKind;
    totalItems << Utf8(t.item);
    totalCodes << NotNull(QString::fromStdString(t.code));
    totalAsked << t.asked;
  }
  QVariantList overspendIds, overspendTexts, overspendCodes, spent, best;
  for (const Overspend& o : run.overspends) {
    overspendIds << id;
    overspendTexts << Utf8(o.text);
    overspendCodes << NotNull(QString::fromStdString(o.code));
    spent << o.keysSpent;
    best << o.keysBest;
  }

  // Every item typed with a time adds to its times over all runs, every key
  // to its day's.
  QVariantList timeKinds, timeItems, timeCodes, timeTyped, timeTotals;
  for (const ItemTime& t : run.itemTimes) {
    // A negative median marks an item without a time. Skipping it keeps it from lowering the
    // totals.
    if (t.medianMs < 0 || t.count <= 0) continue;
    timeKinds << run.practiceKind;
    timeItems << Utf8(t.text);
    timeCodes << NotNull(QString::fromStdString(t.code));
    timeTyped << t.count;
    // The total is the count times the median, not a sum of measured times. Four at 250 ms give
    // 1000; a later run with one at 500 makes 1500 over 5, a mean of 300. The product is taken in
    // 64 bits so that it cannot overflow an int.
    timeTotals << qint64(t.count) * t.medianMs;
  }
  QVariantList keyKinds, keyDays, keyNames, presses, timed, keyTotals, keyMisses;
  // The day the run started, in local time: a run that goes past midnight counts wholly towards
  // its first day.
  const QString day = LocalText(run.startLocal).left(10);
  for (const KeyTime& k : run.keyTimes) {
    // A key without a time still adds its presses and misses. Three presses with a median of -1
    // give presses 3, timed 0 and total 0, so dividing the total by timed, not by presses, leaves
    // them out of the mean.
    const bool hasTime = k.medianMs >= 0;
    keyKinds << run.practiceKind;
    keyDays << day;
    // The key is one Unicode code point; one above U+FFFF becomes two QChars.
    keyNames << QString::fromUcs4(&k.key, 1);
    presses << k.count;
    timed << (hasTime ? k.count : 0);
    keyTotals << (hasTime ? qint64(k.count) * k.medianMs : qint64(0));
    keyMisses << k.misses;
  }

  // Each statement sits beside its columns, in placeholder order. In the upserts the bare column
  // name is the stored value and excluded holds the new one, so counts are added and not replaced.
  // SQLite accepts ON CONFLICT only where those columns have a unique index or are the primary
  // key.
  const struct {
    const char* sql;
    std::vector<QVariantList> columns;
  } batches[] = {
      {"INSERT INTO misses (run_id, item, code, asked, missed, wrong_texts, contexts) VALUES (?,?,?,?,?,?,?)",
       {ids, items, codes, asked, missed, wrongTexts, places}},
      {"INSERT INTO asked_totals (kind, item, code, asked) VALUES (?,?,?,?)"
       " ON CONFLICT (kind, item, code) DO UPDATE SET asked = asked + excluded.asked",
       {totalKinds, totalItems, totalCodes, totalAsked}},
      {"INSERT INTO overspends (run_id, text, code, keys_spent, keys_best) VALUES (?,?,?,?,?)",
       {overspendIds, overspendTexts, overspendCodes, spent, best}},
      {"INSERT INTO time_totals (kind, item, code, typed, total_ms) VALUES (?,?,?,?,?)"
       " ON CONFLICT (kind, item, code) DO UPDATE SET typed = typed + excluded.typed,"
       " total_ms = total_ms + excluded.total_ms",
       {timeKinds, timeItems, timeCodes, timeTyped, timeTotals}},
      {"INSERT INTO key_days (kind, day, key, presses, timed, total_ms, misses) VALUES (?,?,?,?,?,?,?)"
       " ON CONFLICT (kind, day, key) DO UPDATE SET presses = presses + excluded.presses,"
       " timed = timed + excluded.timed, total_ms = total_ms + excluded.total_ms, misses = misses + excluded.misses",
       {keyKinds, keyDays, keyNames, presses, timed, keyTotals, keyMisses}},
  };
  // One failing batch ends the loop, and the batches before it stay in the open transaction until
  // the caller rolls back.
  for (const auto& batch : batches)
    if (!InsertBatch(db, QString::fromUtf8(batch.sql), batch.columns, error)) return false;
  return true;
}

}  // namespace kt
