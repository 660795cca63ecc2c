/*
 * Reads an ibus-table database into a SourceTable through a short-lived Reader. Read opens the
 * file, restricts the connection, looks both table names up in the schema, and only then runs the
 * queries for settings and entries. One step budget is shared by the queries of the connection, so
 * a slow early query leaves less for the later ones. Failures come back as a SourceRead with a
 * message; Failed builds it from the state the connection and the budget are in at that moment.
 */
#include "core/tables/ibus_table_db.h"

#include <sqlite3.h>

#include <charconv>
#include <memory>

#include "core/material/manuscript_file.h"
#include "core/text/system_reason.h"

namespace kt {
namespace {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return nullptr;
  return Statement(s);
}

// sqlite3_column_text comes first because it may convert the value to UTF-8, and
// sqlite3_column_bytes then gives the length of that text. The bytes are copied since SQLite's
// pointer does not outlive the next step; NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = sqlite3_column_text(s, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, column)))
              : std::string();
}

// SQLite calls the progress handler every kStepsPerCall steps of a query;
// past the budget the query stops with SQLITE_INTERRUPT.
constexpr int kStepsPerCall = 1000;
struct StepBudget {
  std::uint64_t left;
  bool spent = false;
};
// A nonzero result makes SQLite interrupt the query. With 2500 steps left, two calls bring the
// budget down to 500 and the third sets spent, which later tells Failed why the query stopped.
int SpendSteps(void* budget) {
  auto* b = static_cast<StepBudget*>(budget);
  if (b->left < kStepsPerCall) return b->spent = true;
  b->left -= kStepsPerCall;
  return 0;
}

// The settings SQLite advises for a database from elsewhere: nothing in the
// schema may call a function with side effects, no view or trigger runs, and
// no value, statement or expression is larger than a table needs.
void DistrustSchema(sqlite3* db, const IbusReadLimits& limits) {
  for (int option : {SQLITE_DBCONFIG_TRUSTED_SCHEMA, SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW,
                     SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION})
    sqlite3_db_config(db, option, 0, nullptr);
  // Unlike the options above, this one restricts the connection when it is on.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  const struct {
    int id, value;
  } caps[] = {
      {SQLITE_LIMIT_LENGTH, limits.maxValueBytes},
      {SQLITE_LIMIT_SQL_LENGTH, 100'000},
      {SQLITE_LIMIT_COLUMN, 100},
      {SQLITE_LIMIT_EXPR_DEPTH, 100},
      {SQLITE_LIMIT_COMPOUND_SELECT, 4},
      {SQLITE_LIMIT_FUNCTION_ARG, 8},
      {SQLITE_LIMIT_ATTACHED, 0},
      {SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 64},
      {SQLITE_LIMIT_VARIABLE_NUMBER, 8},
      {SQLITE_LIMIT_TRIGGER_DEPTH, 1},
      {SQLITE_LIMIT_WORKER_THREADS, 0},
  };
  // These caps bind the reader's own statements too, so a new query here must stay within them. A
  // negative value would leave SQLite's limit unchanged.
  for (const auto& cap : caps) sqlite3_limit(db, cap.id, cap.value);
}

// Setting bit 0x20 folds ASCII letters to lower case, 'V' (0x56) to 'v' (0x76), and leaves the
// spaces of the prefix as they are.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if ((s[i] | 0x20) != (prefix[i] | 0x20)) return false;
  return true;
}

// What a name of the schema is; only a plain table is read, since a view or
// a virtual table runs code of the file's when it is read.
enum class SchemaObject { Missing, Table, View, VirtualTable };

// Serves a single Read and keeps references to the caller's path, table and limits, which must
// outlive it. Statements are locals of the methods, so they are finalized before db_ closes;
// sqlite3_close would refuse while one was still open.
class Reader {
 public:
  Reader(const std::string& path, SourceTable& table, const IbusReadLimits& limits)
      : path_(path), table_(table), limits_(limits), budget_{limits.maxSteps} {}

  SourceRead Read() {
    // Checked before SQLite opens the path, since opening something like a FIFO could block.
    if (FileRead failure; !IsRegularFile(path_, failure)) return Refuse(DescribeReadFailure(path_, failure));
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(ImmutableSqliteUri(path_).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // SQLite usually hands out a handle even when opening fails, so it is owned before rc is
    // looked at.
    db_.reset(raw);
    if (rc != SQLITE_OK) return Refuse("无法打开文件“" + path_ + "”：" + SqliteReason(rc));
    // The restrictions and the progress handler go in before the first query, because SQLite does
    // not parse the schema until then.
    DistrustSchema(db_.get(), limits_);
    sqlite3_progress_handler(db_.get(), kStepsPerCall, SpendSteps, &budget_);

    SchemaObject phrases, ime;
    // A file that is no database at all still opens without error and fails here, at the first
    // query.
    if (!Find("phrases", phrases) || !Find("ime", ime)) return NotATable();
    if (phrases == SchemaObject::Missing) return Refuse("文件“" + path_ + "”不是 ibus-table 码表：没有 phrases 表。");
    for (const auto& [name, object] : {std::pair{"phrases", phrases}, std::pair{"ime", ime}})
      if (object == SchemaObject::View || object == SchemaObject::VirtualTable)
        return Refuse("文件“" + path_ + "”里的 " + name + (object == SchemaObject::View ? " 是视图" : " 是虚拟表") +
                      "，不是普通的数据表：这样的文件可能让读取永不结束，没有读取。");
    if (ime == SchemaObject::Table && !ReadSettings()) return ReadFailed();
    return ReadPhrases();
  }

 private:
  SourceRead Refuse(std::string message) {
    SourceRead result;
    result.error = std::move(message);
    return result;
  }

  // The refusal for what stopped a query: a limit, else lead and SQLite's
  // reason.
  SourceRead Failed(const std::string& lead) {
    // The code is fetched before anything else can change it. Extended codes keep the primary code
    // in their low byte, hence the mask below: 266 (SQLITE_IOERR_READ) reduces to 10
    // (SQLITE_IOERR).
    const int rc = sqlite3_extended_errcode(db_.get());
    if (budget_.spent)
      return Refuse("文件“" + path_ + "”读取超出限度（" + std::to_string(limits_.maxSteps) +
                    " 步），已停止：文件已损坏或是特意构造的。");
    if ((rc & 0xFF) == SQLITE_TOOBIG)
      return Refuse("文件“" + path_ + "”里有超过 " + std::to_string(limits_.maxValueBytes) +
                    " 字节的数据，已停止读取：文件已损坏或是特意构造的。");
    return Refuse(lead + "：" + SqliteReason(rc, sqlite3_errmsg(db_.get())));
  }
  SourceRead NotATable() { return Failed("文件“" + path_ + "”不是 ibus-table 码表"); }
  SourceRead ReadFailed() { return Failed("读取文件“" + path_ + "”时出错"); }

  // The result says whether the lookup ran, and object says what it found: a name that is absent
  // gives true with Missing, while false means that SQLite failed.
  bool Find(const char* name, SchemaObject& object) {
    object = SchemaObject::Missing;
    Statement s = Prepare(db_.get(),
                          "SELECT type, sql FROM sqlite_master WHERE name = ?1 COLLATE NOCASE AND type IN "
                          "('table', 'view')");
    if (!s) return false;
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so name must live as long as s;
    // the callers pass literals.
    sqlite3_bind_text(s.get(), 1, name, -1, SQLITE_STATIC);
    const int step = sqlite3_step(s.get());
    if (step == SQLITE_DONE) return true;
    if (step != SQLITE_ROW) return false;
    // A schema edited by hand to call a view a table does not load at all;
    // views are off besides.
    const std::string type = ColumnText(s.get(), 0), sql = ColumnText(s.get(), 1);
    // The schema lists a virtual table with type "table" too, so only its SQL text tells the two
    // apart.
    object = type == "view"                                  ? SchemaObject::View
             : StartsWithNoCase(sql, "CREATE VIRTUAL TABLE") ? SchemaObject::VirtualTable
                                                             : SchemaObject::Table;
    return true;
  }

  // The settings are optional: a table without them still has its entries.
  bool ReadSettings() {
    Statement ime = Prepare(db_.get(), "SELECT attr, val FROM ime");
    // An ime table without attr or val columns cannot be queried this way and counts as having no
    // settings.
    if (!ime) return true;
    std::string name, localName;
    int step;
    while ((step = sqlite3_step(ime.get())) == SQLITE_ROW) {
      const std::string attr = ColumnText(ime.get(), 0), value = ColumnText(ime.get(), 1);
      if (attr == "name") name = value;
      if (attr == "name.zh_cn") localName = value;
      if (attr == "max_key_length") {
        size_t length = 0;
        // Leading digits are enough, so "4 keys" gives 4; text without them or a number too large
        // leaves codeLength as it was.
        if (std::from_chars(value.data(), value.data() + value.size(), length).ec == std::errc())
          table_.codeLength = length;
      }
    }
    if (step != SQLITE_DONE) return false;
    table_.name = localName.empty() ? name : localName;
    return true;
  }

  SourceRead ReadPhrases() {
    // The frequency column is read where the table has one.
    Statement phrases = Prepare(db_.get(), "SELECT tabkeys, phrase, freq FROM phrases ORDER BY id");
    // Noted before the fallback below fills phrases, or column 2 would be read from a query that
    // has only two.
    const bool withFrequency = phrases != nullptr;
    if (!phrases) phrases = Prepare(db_.get(), "SELECT tabkeys, phrase FROM phrases ORDER BY id");
    if (!phrases && sqlite3_errcode(db_.get()) == SQLITE_ERROR && !budget_.spent)
      return Refuse("文件“" + path_ + "”不是 ibus-table 码表：phrases 表没有 id、tabkeys 和 phrase 列。");
    if (!phrases) return NotATable();
    std::size_t bytes = 0;
    // The default of 2,000,000 entries allows 128,000,000 bytes of code and text together, so a
    // few long entries pass as long as the total fits.
    const std::size_t maxBytes = limits_.maxEntries * 64;
    int step;
    while ((step = sqlite3_step(phrases.get())) == SQLITE_ROW) {
      SourceEntry entry{ColumnText(phrases.get(), 0), ColumnText(phrases.get(), 1)};
      if (withFrequency && sqlite3_column_type(phrases.get(), 2) != SQLITE_NULL)
        entry.frequency = sqlite3_column_double(phrases.get(), 2);
      bytes += entry.code.size() + entry.text.size();
      // Tested before the push: exactly maxEntries entries are accepted, and one row more is
      // refused. Entries already pushed stay in the table after a refusal, so callers must look at
      // ok before using it.
      if (table_.entries.size() == limits_.maxEntries || bytes > maxBytes)
        return Refuse("文件“" + path_ + "”的词条超过 " + std::to_string(limits_.maxEntries) +
                      " 条或文字过多，已停止读取：文件已损坏或是特意构造的。");
      table_.entries.push_back(std::move(entry));
    }
    if (step != SQLITE_DONE) return ReadFailed();
    SourceRead result;
    result.ok = true;
    return result;
  }

  const std::string& path_;
  SourceTable& table_;
  const IbusReadLimits& limits_;
  StepBudget budget_;
  std::unique_ptr<sqlite3, DbCloser> db_;
};

}  // namespace

std::string ImmutableSqliteUri(const std::string& path) {
  // "file:///abs" keeps an absolute path from reading as an authority.
  std::string uri = path.starts_with('/') ? "file://" : "file:";
  static const char kHex[] = "0123456789ABCDEF";
  for (char c : path) {
    // A negative char would shift to a negative index into kHex.
    const auto b = static_cast<unsigned char>(c);
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || c == '/' ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[b >> 4];
      uri += kHex[b & 0xF];
    }
  }
  return uri + "?mode=ro&immutable=1";
}

SourceRead ReadIbusTableDb(const std::string& path, SourceTable& table, const IbusReadLimits& limits) {
  return Reader(path, table, limits).Read();
}

}  // namespace kt
