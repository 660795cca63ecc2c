// Files that are not what their names say, or that would keep the import
// reading for ever: each is refused in good time with a message that names
// it and says why, and no table is written. Each import runs in a child
// process, so that one that never ends fails here instead of hanging.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/material/manuscript_file.h"
#include "core/tables/ibus_table_db.h"
#include "core/tables/import_job.h"
#include "core/tables/table_writer.h"
#include "run_apart.h"
#include "temp_folder.h"

namespace kt {
namespace {

// Runs sql as one batch against path, creating the file when it is not there. A failed open leaves
// only this helper, since ASSERT returns from the function it stands in, and the calling test goes
// on without its database.
void MakeDb(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << path << ": " << error;
  sqlite3_free(error);
  sqlite3_close(db);
}

const std::string kPhrases =
    "CREATE TABLE phrases (id INTEGER PRIMARY KEY, tabkeys TEXT, phrase TEXT, freq INTEGER);"
    "INSERT INTO phrases VALUES (1, 'a', '工', 3), (2, 'aa', '式', 2), (3, 'wq', '你好', 1);";
// Has no WHERE or LIMIT, so a query over n never reaches a last row. The text ends in a space so
// that a SELECT can follow it directly.
const std::string kEndless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) ";
const std::string kEndlessPhrases = kEndless + "SELECT i AS id, 'a' AS tabkeys, '工' AS phrase, 1 AS freq FROM n";

struct Outcome {
  // Stays false when the child gave no answer; the other fields then hold only their defaults.
  bool ended = false;
  ImportOutcome::Status status = ImportOutcome::Failed;
  std::string message;
};

// An import of source into the working folder, in a child process.
Outcome ImportApart(const std::string& source, TableFormat format) {
  // The outcome crosses the process boundary as one string, the status number followed by the
  // message: status 1 with "x" travels as "1x". The decoding below takes a single digit, so the
  // status values must stay under 10.
  const std::optional<std::string> r = RunApart([&] {
    const ImportOutcome o = ImportTable(source, format, ".", [](const auto&) { return true; });
    return std::to_string(o.status) + o.message;
  });
  // A finished import sends at least its digit, so an empty string counts as not ended, just as no
  // string does.
  if (!r || r->empty()) return {};
  return {true, static_cast<ImportOutcome::Status>((*r)[0] - '0'), r->substr(1)};
}

class HostileTableTest : public InTempFolder {};

TEST_F(HostileTableTest, RefusedInGoodTimeNamingTheFileAndWritingNothing) {
  // Opening a FIFO for reading waits for a writer, and these never get one.
  for (const char* fifo : {"p.db", "p.dict.yaml", "p.main.dict"}) ASSERT_EQ(::mkfifo(fifo, 0600), 0);
  std::filesystem::create_directory("folder.db");
  Write("text.db", "plain text, not SQLite\n");
  // The view has the name and columns of a proper table, so only its being a view can give it away
  // before the endless read begins.
  MakeDb("view.db", "CREATE VIEW phrases AS " + kEndlessPhrases + ";");
  // Here phrases is an ordinary table and the endless view is ime, so checking phrases alone would
  // not be enough.
  MakeDb("ime_view.db", kPhrases + "CREATE VIEW ime AS " + kEndless + "SELECT 'name' AS attr, i AS val FROM n;");
  // A view that the schema lists as a table, edited in by hand: SQLite finds
  // the schema broken.
  std::string quoted = "CREATE VIEW phrases AS " + kEndlessPhrases;
  // Doubles each quote so that the statement fits inside an SQL string literal: 'a' becomes ''a''.
  // The step of 2 passes both quotes; a step of 1 would find the second one again and insert for
  // ever.
  for (size_t q = 0; (q = quoted.find('\'', q)) != std::string::npos; q += 2) quoted.insert(q, 1, '\'');
  MakeDb("dressed.db", kPhrases + "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = '" + quoted +
                           "', rootpage = 0 WHERE name = 'phrases';");
  MakeDb("virtual.db", "CREATE VIRTUAL TABLE phrases USING fts4(id, tabkeys, phrase);");
  // One value of 100000 bytes after three ordinary rows: a single oversized value refuses the
  // whole file.
  MakeDb("long.db", kPhrases + "INSERT INTO phrases VALUES (4, 'b', printf('%.*c', 100000, 'x'), 0);");
  // A column made by an expression: a tiny file that reads as 100 MB a row.
  MakeDb("made.db",
         "CREATE TABLE phrases (id INTEGER PRIMARY KEY, tabkeys TEXT, phrase TEXT AS (hex(zeroblob(50000000))));"
         "INSERT INTO phrases (id, tabkeys) VALUES (1, 'a'), (2, 'b');");
  MakeDb("columns.db", "CREATE TABLE phrases (id INTEGER PRIMARY KEY, code TEXT, text TEXT);");
  struct Case {
    const char* path;
    TableFormat format;
    const char* reason;
  } cases[] = {
      {"p.db", TableFormat::IbusTable, "不是普通文件"},
      {"p.dict.yaml", TableFormat::Rime, "不是普通文件"},
      {"p.main.dict", TableFormat::Libime, "不是普通文件"},
      {"folder.db", TableFormat::IbusTable, "是文件夹"},
      {"text.db", TableFormat::IbusTable, "不是 SQLite 数据库"},
      {"view.db", TableFormat::IbusTable, "phrases 是视图"},
      {"ime_view.db", TableFormat::IbusTable, "ime 是视图"},
      {"dressed.db", TableFormat::IbusTable, "数据库已损坏"},
      {"virtual.db", TableFormat::IbusTable, "phrases 是虚拟表"},
      {"long.db", TableFormat::IbusTable, "超过 65536 字节"},
      {"made.db", TableFormat::IbusTable, "超过 65536 字节"},
      {"columns.db", TableFormat::IbusTable, "phrases 表没有 id、tabkeys 和 phrase 列"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Outcome o = ImportApart(c.path, c.format);
    // The default status is Failed, so without this branch an import that hung would pass the
    // status check below.
    if (!o.ended) {
      ADD_FAILURE() << "the import did not end";
      continue;
    }
    EXPECT_EQ(o.status, ImportOutcome::Failed);
    EXPECT_NE(o.message.find(std::string("“") + c.path + "”"), std::string::npos) << o.message;
    EXPECT_NE(o.message.find(c.reason), std::string::npos) << o.message;
    EXPECT_TRUE(ExistingCodeTables(".").empty());
  }
}

TEST_F(HostileTableTest, TheReadStopsAtItsLimits) {
  MakeDb("many.db",
         "CREATE TABLE phrases (id INTEGER PRIMARY KEY, tabkeys TEXT, phrase TEXT);"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
         "INSERT INTO phrases SELECT i, 'a', '工' FROM n;");
  struct Case {
    // Limits not named keep their defaults. The entry limit is inclusive: 1000 rows pass at 1000
    // and fail at 999. With 2 bytes a value, the code 'a' fits but 工, three bytes in UTF-8, does
    // not.
    IbusReadLimits limits;
    const char* refusal;  // empty when the read succeeds
  } cases[] = {
      {{}, ""},
      {{.maxEntries = 1000}, ""},
      {{.maxEntries = 999}, "词条超过 999 条"},
      {{.maxSteps = 2000}, "读取超出限度（2000 步）"},
      {{.maxValueBytes = 2}, "超过 2 字节"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    SourceTable table;
    const SourceRead read = ReadIbusTableDb("many.db", table, c.limits);
    EXPECT_EQ(read.ok, !*c.refusal);
    if (read.ok) {
      EXPECT_EQ(table.entries.size(), 1000u);
    } else {
      EXPECT_NE(read.error.find("“many.db”"), std::string::npos) << read.error;
    }
    // Holds for the successful cases too, as an empty string is found in any text.
    EXPECT_NE(read.error.find(c.refusal), std::string::npos) << read.error;
  }
}

TEST_F(HostileTableTest, PathsOfAnyBytesOpenAsThemselves) {
  std::filesystem::create_directory("a?b");
  // In a URI, ? starts the query, # the fragment and % an escape, so an unescaped name would be
  // cut short or %41 read as A. The last name is not valid UTF-8.
  const std::string names[] = {"码表 #1?%41&x=1.db", "a?b/%2e.db", "\xE9t\xE9.db"};
  for (const std::string& name : names) {
    MakeDb(name, kPhrases);
    for (const std::string& path : {name, std::filesystem::absolute(name).string()}) {
      SCOPED_TRACE(path);
      SourceTable table;
      const SourceRead read = ReadIbusTableDb(path, table);
      EXPECT_TRUE(read.ok) << read.error;
      EXPECT_EQ(table.entries.size(), 3u);
    }
  }
  EXPECT_EQ(ImmutableSqliteUri("/t/a b%.db"), "file:///t/a%20b%25.db?mode=ro&immutable=1");
  EXPECT_EQ(ImmutableSqliteUri("x?.db"), "file:x%3F.db?mode=ro&immutable=1");
}

TEST_F(HostileTableTest, ASourceWithNothingForTheDrillLeavesTheTablesAlone) {
  for (const CodeTableFile& file : kCodeTableFiles) Write(file.name, std::string("old ") + file.name);
  Write("n.dict.yaml", "not a table\n");
  // The second entry has a seven-letter code and also a half-width text, yet it is counted once,
  // under the code's length; the first, with a three-letter code, is counted for its text.
  Write("latin.dict.yaml", "---\nname: latin\n...\nabc\tabc\nx\tabcdefg\n");
  MakeDb("empty.db", "CREATE TABLE phrases (id INTEGER PRIMARY KEY, tabkeys TEXT, phrase TEXT, freq INTEGER);");
  struct Case {
    const char* path;
    TableFormat format;
    const char* leftOut;  // the report's lines of the entries left out
  } cases[] = {
      {"n.dict.yaml", TableFormat::Rime, "\n未收入：1 条\n  没有写出编码的词条：1 条"},
      {"latin.dict.yaml", TableFormat::Rime,
       "\n未收入：2 条\n  编码超过四个字母的词条：1 条\n  含半角字母、数字或符号的词条：1 条"},
      {"empty.db", TableFormat::IbusTable, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    bool asked = false;
    // The callback records the question and also agrees to it, so an import that wrongly got this
    // far would go on to replace the old tables.
    const ImportOutcome o = ImportTable(c.path, c.format, ".", [&](const auto&) { return asked = true; });
    EXPECT_EQ(o.status, ImportOutcome::Failed);
    EXPECT_FALSE(asked);
    EXPECT_EQ(o.message, std::string("文件“") + c.path + "”里没有可用的词条，码表未改动。" + c.leftOut);
    for (const CodeTableFile& file : kCodeTableFiles)
      EXPECT_EQ(ReadMaterialFile(file.name).bytes, std::string("old ") + file.name);
  }
}

}  // namespace
}  // namespace kt
