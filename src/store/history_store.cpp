#include "store/history_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QVariantList>
#include <atomic>

#include "core/practice/practice_figures.h"
#include "core/text/gbk.h"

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

QString LocalText(const std::tm& t) {
  return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                           t.tm_min, t.tm_sec);
}

// Empty text, never NULL, for the NOT NULL columns.
QString NotNull(QString text) { return text.isNull() ? QStringLiteral("") : text; }

QString Utf8(const std::string& gbkBytes) { return NotNull(QString::fromStdString(gbk::ToUtf8(gbkBytes))); }

// "text\tcount" per wrong answer, one a line: tabs and line breaks never
// occur in typed material.
QString WrongTexts(const MissTally& t) {
  QStringList lines;
  for (const auto& [text, count] : t.wrongTexts) lines << Utf8(text) + '\t' + QString::number(count);
  return NotNull(lines.join('\n'));
}

// One place a line, as the wrong texts.
QString Contexts(const MissTally& t) {
  QStringList lines;
  for (const std::string& c : t.contexts) lines << Utf8(c);
  return NotNull(lines.join('\n'));
}

// What a run asked without a miss: "item\tcode\tasked" a line, compressed.
QByteArray AskedWithoutMiss(const RunRecord& run) {
  QStringList lines;
  for (const MissTally& t : run.tallies)
    if (t.missed == 0) lines << Utf8(t.item) + '\t' + QString::fromStdString(t.code) + '\t' + QString::number(t.asked);
  return qCompress(lines.join('\n').toUtf8(), 9);
}

QString Samples(const std::vector<float>& samples) {
  QStringList parts;
  for (float s : samples) parts << QString::fromStdString(FormatOneDecimal(s));
  return NotNull(parts.join(','));
}

}  // namespace

HistoryStore::HistoryStore(QString path, std::function<void(const QString&)> notice)
    : path_(std::move(path)), notice_(std::move(notice)) {
  static std::atomic<int> serial{0};
  connection_ = QStringLiteral("kt-history-%1").arg(++serial);
}

HistoryStore::~HistoryStore() {
  if (QSqlDatabase::contains(connection_)) {
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
  }
}

QString HistoryStore::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/history.sqlite");
}

void HistoryStore::Fail(const QString& what, const QString& error) {
  open_ = false;
  if (failed_) return;
  failed_ = true;
  if (notice_) notice_(QStringLiteral("练习记录未能保存（%1：%2）").arg(what, error));
}

bool HistoryStore::OpenFile() {
  QSqlDatabase db = QSqlDatabase::contains(connection_)
                        ? QSqlDatabase::database(connection_, false)
                        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
  db.setDatabaseName(path_);
  if (!db.open()) {
    Fail(path_, db.lastError().text());
    return false;
  }
  return true;
}

bool HistoryStore::IsDamaged() {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  if (q.exec(QStringLiteral("PRAGMA quick_check"))) return !q.next() || q.value(0).toString() != QLatin1String("ok");
  // Only "not a database" and "malformed" mean damage; a locked or
  // unreadable file is left where it is.
  const QString code = q.lastError().nativeErrorCode();
  return code == QLatin1String("26") || code == QLatin1String("11");
}

void HistoryStore::MoveAside() {
  QSqlDatabase::database(connection_, false).close();
  const QString aside =
      path_ + QStringLiteral(".corrupt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  const bool moved = QFile::rename(path_, aside);
  // The journal files belong to the damaged file.
  for (const char* suffix : {"-wal", "-shm"}) {
    const QString side = path_ + QLatin1String(suffix);
    if (QFile::exists(side)) QFile::rename(side, aside + QLatin1String(suffix));
  }
  if (notice_ && moved) notice_(QStringLiteral("练习记录文件 %1 已损坏，已移至 %2，并新建了一个").arg(path_, aside));
}

bool HistoryStore::Migrate() {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  QSqlQuery q(db);
  int version = 0;
  if (q.exec(QStringLiteral("SELECT version FROM schema_version")) && q.next()) version = q.value(0).toInt();
  if (version > kSchemaVersion) {
    Fail(path_, QStringLiteral("由较新版本的 kt 写成"));
    return false;
  }
  auto apply = [&](const auto& statements) {
    if (!db.transaction()) return false;
    for (const char* sql : statements) {
      if (!q.exec(QString::fromUtf8(sql))) {
        db.rollback();
        return false;
      }
    }
    return db.commit();
  };
  if (version < 1 && !apply(kVersion1)) return Fail(path_, q.lastError().text()), false;
  if (version < 2 && !apply(kVersion2)) return Fail(path_, q.lastError().text()), false;
  if (version < 3 && !apply(kVersion3)) return Fail(path_, q.lastError().text()), false;
  if (version < 4 && !apply(kVersion4)) return Fail(path_, q.lastError().text()), false;
  return true;
}

bool HistoryStore::Open() {
  if (open_) return true;
  QDir().mkpath(QFileInfo(path_).absolutePath());
  if (!OpenFile()) return false;
  if (IsDamaged()) {
    MoveAside();
    if (!OpenFile()) return false;
  }
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  // WAL keeps the file whole when the program dies mid-write; NORMAL sync is
  // safe with WAL and much faster.
  q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
  q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
  q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
  if (!Migrate()) return false;
  open_ = true;
  return true;
}

void HistoryStore::RunFinished(const RunRecord& run) { Record(run); }

bool HistoryStore::Record(const RunRecord& run) {
  if (!open_ && (failed_ || !Open())) return false;
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!db.transaction()) return Fail(path_, db.lastError().text()), false;
  QSqlQuery q(db);
  q.prepare(QStringLiteral(
      "INSERT INTO runs (start_utc, end_utc, start_local, end_local, kind, entry_mode, material, material_hash,"
      " limit_kind, time_limit, count_limit, elapsed, typed, valid, errors, scored, average_speed, top_speed,"
      " keystrokes, keys_per_char, speed_samples, best_keys_per_char, asked_items)"
      " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
  for (const QVariant& v :
       {QVariant(qint64(run.startUtc)),
        QVariant(qint64(run.endUtc)),
        QVariant(LocalText(run.startLocal)),
        QVariant(LocalText(run.endLocal)),
        QVariant(run.practiceKind),
        QVariant(run.entryMode),
        QVariant(NotNull(QString::fromStdString(run.material))),
        QVariant(QString::number(run.materialHash, 16)),
        QVariant(run.limits.limitKind),
        QVariant(run.limits.timeLimitMinutes),
        QVariant(run.limits.countLimit),
        QVariant(run.elapsedSeconds),
        QVariant(run.typedChars),
        QVariant(run.validChars),
        QVariant(run.errorChars),
        QVariant(run.scoredChars),
        QVariant(run.averageSpeed),
        QVariant(run.topSpeed),
        QVariant(run.keystrokes),
        QVariant(run.keysPerChar),
        QVariant(Samples(run.speedSamples)),
        run.bestKeysPerChar ? QVariant(*run.bestKeysPerChar) : QVariant(QMetaType::fromType<double>()),
        QVariant(AskedWithoutMiss(run))})
    q.addBindValue(v);
  bool ok = q.exec();
  QString error = q.lastError().text();
  const qint64 id = q.lastInsertId().toLongLong();
  // Rows of a run's list in one batch: columns of values after the run's id.
  auto insertRows = [&](const QString& sql, std::size_t rows, std::vector<QVariantList> columns) {
    if (!ok || rows == 0) return;
    QVariantList ids;
    for (std::size_t i = 0; i < rows; ++i) ids << id;
    QSqlQuery m(db);
    m.prepare(sql);
    m.addBindValue(ids);
    for (const QVariantList& column : columns) m.addBindValue(column);
    ok = m.execBatch();
    error = m.lastError().text();
  };
  {
    QVariantList items, codes, asked, missed, wrong, contexts;
    for (const MissTally& t : run.tallies) {
      if (t.missed == 0) continue;
      items << Utf8(t.item);
      codes << NotNull(QString::fromStdString(t.code));
      asked << t.asked;
      missed << t.missed;
      wrong << WrongTexts(t);
      contexts << Contexts(t);
    }
    insertRows(
        QStringLiteral(
            "INSERT INTO misses (run_id, item, code, asked, missed, wrong_texts, contexts) VALUES (?,?,?,?,?,?,?)"),
        static_cast<std::size_t>(items.size()), {items, codes, asked, missed, wrong, contexts});
  }
  if (ok && !run.tallies.empty()) {
    QVariantList kinds, items, codes, asked;
    for (const MissTally& t : run.tallies) {
      kinds << run.practiceKind;
      items << Utf8(t.item);
      codes << NotNull(QString::fromStdString(t.code));
      asked << t.asked;
    }
    QSqlQuery totals(db);
    totals.prepare(
        QStringLiteral("INSERT INTO asked_totals (kind, item, code, asked) VALUES (?,?,?,?)"
                       " ON CONFLICT (kind, item, code) DO UPDATE SET asked = asked + excluded.asked"));
    for (const QVariantList& column : {kinds, items, codes, asked}) totals.addBindValue(column);
    ok = totals.execBatch();
    error = totals.lastError().text();
  }
  {
    QVariantList texts, codes, spent, best;
    for (const Overspend& o : run.overspends) {
      texts << Utf8(o.text);
      codes << NotNull(QString::fromStdString(o.code));
      spent << o.keysSpent;
      best << o.keysBest;
    }
    insertRows(QStringLiteral("INSERT INTO overspends (run_id, text, code, keys_spent, keys_best) VALUES (?,?,?,?,?)"),
               run.overspends.size(), {texts, codes, spent, best});
  }
  if (!ok || !db.commit()) {
    if (ok) error = db.lastError().text();
    db.rollback();
    Fail(path_, error);
    return false;
  }
  return true;
}

int HistoryStore::SchemaVersion() const {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  return q.exec(QStringLiteral("SELECT version FROM schema_version")) && q.next() ? q.value(0).toInt() : 0;
}

int HistoryStore::RunCount() const {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  return q.exec(QStringLiteral("SELECT count(*) FROM runs")) && q.next() ? q.value(0).toInt() : 0;
}

}  // namespace kt
