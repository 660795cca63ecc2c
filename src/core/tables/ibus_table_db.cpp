#include "core/tables/ibus_table_db.h"

#include <sqlite3.h>

#include <charconv>
#include <memory>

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

std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = sqlite3_column_text(s, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, column)))
              : std::string();
}

}  // namespace

SourceRead ReadIbusTableDb(const std::string& path, SourceTable& table) {
  SourceRead result;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  std::unique_ptr<sqlite3, DbCloser> db(raw);
  if (rc != SQLITE_OK) {
    result.error = "无法打开文件“" + path + "”：" + (raw ? sqlite3_errmsg(raw) : "SQLite");
    return result;
  }
  // The frequency column is read where the table has one.
  Statement phrases = Prepare(db.get(), "SELECT tabkeys, phrase, freq FROM phrases ORDER BY id");
  const bool withFrequency = phrases != nullptr;
  if (!phrases) phrases = Prepare(db.get(), "SELECT tabkeys, phrase FROM phrases ORDER BY id");
  if (!phrases) {
    result.error = "文件“" + path + "”不是 ibus-table 码表：" + sqlite3_errmsg(db.get());
    return result;
  }
  // The settings are optional: a table without them still has its entries.
  if (Statement ime = Prepare(db.get(), "SELECT attr, val FROM ime")) {
    std::string name, localName;
    while (sqlite3_step(ime.get()) == SQLITE_ROW) {
      const std::string attr = ColumnText(ime.get(), 0), value = ColumnText(ime.get(), 1);
      if (attr == "name") name = value;
      if (attr == "name.zh_cn") localName = value;
      if (attr == "max_key_length") {
        size_t length = 0;
        if (std::from_chars(value.data(), value.data() + value.size(), length).ec == std::errc())
          table.codeLength = length;
      }
    }
    table.name = localName.empty() ? name : localName;
  }
  int step;
  while ((step = sqlite3_step(phrases.get())) == SQLITE_ROW) {
    SourceEntry entry{ColumnText(phrases.get(), 0), ColumnText(phrases.get(), 1)};
    if (withFrequency && sqlite3_column_type(phrases.get(), 2) != SQLITE_NULL)
      entry.frequency = sqlite3_column_double(phrases.get(), 2);
    table.entries.push_back(std::move(entry));
  }
  if (step != SQLITE_DONE) {
    result.error = "读取文件“" + path + "”时出错：" + sqlite3_errmsg(db.get());
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace kt
