// What the record window reads from the history.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <map>

#include "core/text/gbk.h"
#include "store/history_store.h"

namespace kt {
namespace {

// The items of a practice kind missed at least once, most missed first:
// item, code, times asked and times missed over all runs. The times asked
// come from the totals, which also count the runs without a miss.
bool SelectMostMissed(QSqlQuery& q, int practiceKind, int limit) {
  q.setForwardOnly(true);
  q.prepare(QStringLiteral(
      "SELECT m.item, m.code, coalesce(t.asked, sum(m.asked)) AS asked, sum(m.missed) FROM misses m"
      " LEFT JOIN asked_totals t ON t.kind = ? AND t.item = m.item AND t.code = m.code"
      " WHERE m.run_id IN (SELECT id FROM runs WHERE kind = ?) GROUP BY m.item, m.code HAVING sum(m.missed) > 0"
      " ORDER BY sum(m.missed) DESC, asked DESC, m.item LIMIT ?"));
  q.addBindValue(practiceKind);
  q.addBindValue(practiceKind);
  q.addBindValue(limit);
  return q.exec();
}

}  // namespace

std::vector<RunSummary> HistoryStore::Runs() {
  std::vector<RunSummary> runs;
  if (!Open()) return runs;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT id, start_local, kind, material, elapsed, typed, valid, average_speed,"
                             " top_speed, keys_per_char, best_keys_per_char FROM runs ORDER BY start_utc, id")))
    return runs;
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
    runs.push_back(std::move(r));
  }
  return runs;
}

std::vector<float> HistoryStore::SpeedSamples(long long runId) {
  if (!Open()) return {};
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.prepare(QStringLiteral("SELECT speed_samples FROM runs WHERE id = ?"));
  q.addBindValue(runId);
  if (!q.exec() || !q.next()) return {};
  return ParseSpeedSamples(q.value(0).toString().toStdString());
}

std::vector<Overspend> HistoryStore::Overspends(long long runId) {
  std::vector<Overspend> overspends;
  if (!Open()) return overspends;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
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

std::vector<MissSummary> HistoryStore::MostMissed(int practiceKind, int limit) {
  std::vector<MissSummary> items;
  if (!Open()) return items;
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  QSqlQuery q(db);
  if (!SelectMostMissed(q, practiceKind, limit)) return items;
  QSqlQuery wrong(db);
  wrong.prepare(
      QStringLiteral("SELECT m.wrong_texts FROM misses m JOIN runs r ON r.id = m.run_id"
                     " WHERE r.kind = ? AND m.item = ? AND m.code = ? AND m.missed > 0"));
  while (q.next()) {
    MissSummary s;
    s.item = q.value(0).toString().toStdString();
    s.code = q.value(1).toString().toStdString();
    s.asked = q.value(2).toInt();
    s.missed = q.value(3).toInt();
    // The wrong answers of every run, added up: "text\tcount" a line.
    std::map<QString, int> counts;
    wrong.bindValue(0, practiceKind);
    wrong.bindValue(1, q.value(0));
    wrong.bindValue(2, q.value(1));
    if (wrong.exec()) {
      while (wrong.next()) {
        for (const QString& line : wrong.value(0).toString().split('\n', Qt::SkipEmptyParts)) {
          const qsizetype tab = line.lastIndexOf('\t');
          if (tab > 0) counts[line.left(tab)] += line.mid(tab + 1).toInt();
        }
      }
    }
    int best = 0;
    for (const auto& [text, count] : counts)
      if (count > best) best = count, s.topWrongText = text.toStdString();
    items.push_back(std::move(s));
  }
  return items;
}

std::vector<WeakItem> HistoryStore::MissedItems(int practiceKind, int limit, bool withContexts) {
  std::vector<WeakItem> items;
  if (!Open()) return items;
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  QSqlQuery q(db);
  if (!SelectMostMissed(q, practiceKind, limit)) return items;
  QSqlQuery places(db);
  places.prepare(QStringLiteral(
      "SELECT m.contexts FROM misses m JOIN runs r ON r.id = m.run_id"
      " WHERE r.kind = ? AND m.item = ? AND m.code = ? AND m.contexts != '' ORDER BY m.run_id DESC LIMIT ?"));
  while (q.next()) {
    WeakItem w;
    w.item = gbk::FromUtf8(q.value(0).toString().toStdString());
    w.code = q.value(1).toString().toStdString();
    w.missed = q.value(3).toInt();
    if (withContexts) {
      places.bindValue(0, practiceKind);
      places.bindValue(1, q.value(0));
      places.bindValue(2, q.value(1));
      places.bindValue(3, static_cast<int>(kKeptContexts));
      if (places.exec()) {
        while (places.next() && w.contexts.size() < kKeptContexts) {
          for (const QString& line : places.value(0).toString().split('\n', Qt::SkipEmptyParts)) {
            std::string place = gbk::FromUtf8(line.toStdString());
            if (w.contexts.size() < kKeptContexts &&
                std::find(w.contexts.begin(), w.contexts.end(), place) == w.contexts.end())
              w.contexts.push_back(std::move(place));
          }
        }
      }
    }
    items.push_back(std::move(w));
  }
  return items;
}

}  // namespace kt
