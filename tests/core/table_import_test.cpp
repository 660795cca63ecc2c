// Code tables of the input-method frameworks become the drill's six tables:
// the three source readers, the classification, the writer, and the round
// trip through the drill's own table reader.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/material/code_tables.h"
#include "core/material/manuscript_file.h"
#include "core/tables/import_job.h"
#include "core/tables/rime_dict.h"
#include "core/tables/table_discovery.h"
#include "core/tables/table_text.h"
#include "core/tables/table_writer.h"
#include "core/text/gbk.h"
#include "libime_fixture.h"
#include "temp_folder.h"

namespace kt {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;  // (code, UTF-8 text)
using PairSet = std::set<std::pair<std::string, std::string>>;

// Gives the entries in the order the reader found them, without their frequencies, so a comparison
// with a Pairs also fixes their order and number.
Pairs EntriesOf(const SourceTable& t) {
  Pairs p;
  for (const SourceEntry& e : t.entries) p.emplace_back(e.code, e.text);
  return p;
}

// A table read back with the drill's reader, texts in UTF-8.
Pairs ReadBack(const std::string& folder, int t) {
  // t is an index into kCodeTableFiles, which gives both the file's name and the layout its reader
  // needs; ImportedTables::tables is compared under the same index.
  const FileRead read = ReadMaterialFile(folder + "/" + kCodeTableFiles[t].name);
  // EXPECT, not ASSERT: a fatal assertion returns without a value and so fits only a void
  // function.
  EXPECT_EQ(read.status, FileRead::Ok) << kCodeTableFiles[t].name;
  CodeEntryArray entries;
  ParseCodeTable(read.bytes, kCodeTableFiles[t].kind, entries);
  Pairs p;
  for (const CodeEntry& e : entries) p.emplace_back(e.code, gbk::ToUtf8(e.text));
  return p;
}

// ClassifyEntries hands out GBK texts while the expectations are written in UTF-8, so the texts
// are turned back here, in the table's order.
Pairs Utf8Of(const CodeEntryArray& entries) {
  Pairs p;
  for (const CodeEntry& e : entries) p.emplace_back(e.code, gbk::ToUtf8(e.text));
  return p;
}

// The first header puts the code before the text. Its line starting with # is a comment, the
// carriage return after 了 is dropped, and neither xyz alone nor c with an empty field gives an
// entry. A text with an empty code does stay one; ClassifyEntries later counts it under NoCode.
TEST(RimeDict, HeaderNameColumnsAndComments) {
  SourceTable t;
  ParseRimeDict(
      "# Rime dictionary\n---\nname: \"wubi_test\"\nversion: \"1\"\ncolumns:\n  - code\n  - text\n  - weight\n"
      "...\n\n#工\tcomment\na\t工\t99\nb\t了\r\nxyz\n\tno code\nc\t\n",
      t);
  EXPECT_EQ(t.name, "wubi_test");
  EXPECT_EQ(EntriesOf(t), (Pairs{{"a", "工"}, {"b", "了"}, {"", "no code"}}));  // a code without text is no entry

  SourceTable plain;  // no columns: text, code, weight
  // The field after the weight is ignored, and a line with nothing but a text gets an empty code.
  ParseRimeDict("---\nname: x\n...\n工\ta\t1\t aa\n工作\taawt\n只有字\n", plain);
  EXPECT_EQ(EntriesOf(plain), (Pairs{{"a", "工"}, {"aawt", "工作"}, {"", "只有字"}}));

  // Without an opening --- the entries start at the first line, in the default order of columns.
  SourceTable headless;
  ParseRimeDict("工\ta\n", headless);
  EXPECT_EQ(EntriesOf(headless), (Pairs{{"a", "工"}}));

  SourceTable unfinished;  // a header that never ends has no entries
  ParseRimeDict("---\nname: x\n工\ta\n", unfinished);
  EXPECT_TRUE(unfinished.entries.empty());
}

TEST(TableText, HeaderRulesAndMarkedEntries) {
  SourceTable t;
  // The header names three marks: @, & and ^. A data line that starts with one is no plain code,
  // so @gong, &a and ^aaaa make otherEntries 3. The line without a space is dropped and not
  // counted, and the carriage return after the first 工 does not reach its text.
  ParseTableText(
      "KeyCode=abcdefghijklmnopqrstuvwxy\nLength=4\nPinyin=@\nPrompt=&\nConstructPhrase=^\n[Rule]\ne2=p11+p12+p21+p22\n"
      "[Data]\na 工\r\naa 式\n@gong 工\n&a 工\n^aaaa 工\nbbbb 了了\nnospace\n",
      t);
  EXPECT_EQ(t.codeLength, 4u);
  EXPECT_EQ(t.otherEntries, 3u);
  EXPECT_EQ(EntriesOf(t), (Pairs{{"a", "工"}, {"aa", "式"}, {"bbbb", "了了"}}));
}

// A character goes to table 0 or 1 with a code of one or two letters and to table 2 with its
// longest code; words go by their number of characters to tables 3, 4 and 5, the last taking four
// and more. 工 has a, ab, aaa and aaaa: the first two are short codes, aaaa is the full one, and
// aaa is left over as OtherCode.
TEST(Classify, EntriesGoToTheirTablesOrAreCountedOut) {
  SourceTable source;
  source.codeLength = 4;
  // Lines the source's reader has already set aside; they come back in the count of NotCodeEntry.
  source.otherEntries = 2;
  // clang-format off
  source.entries = {
      {"a", "工"},    {"aa", "式"},      {"aaaa", "工"},
      {"aaa", "工"},  // 工: short code, full code; aaa is another code
      {"ab", "工"},   {"b", "了"},       {"bnh", "了"},
      {"aaaf", "式"},  // 式's full code beats aa
      {"wq", "你好"}, {"abc", "中国人"}, {"abcd", "中华人民共和国"},
      {"xyzw", "甲"}, {"xyzw", "乙"},  // one code, two characters
      {"", "无"},     {"a b", "空"},     {"abcde", "长"},
      {"ab", "ก"},                                      // no code, bad code, too long, not GBK
      {"ab", "a字"},  {"ab", "😀"},       {"cd", "丂"},  // half-width, not GBK, second byte 0x40
      {"a", "工"},    {"wq", "你好"},                   // exact duplicates
      {"bz", ""},
  };
  // clang-format on
  const ImportedTables out = ClassifyEntries(source);
  EXPECT_EQ(Utf8Of(out.tables[0]), (Pairs{{"a", "工"}, {"b", "了"}}));
  EXPECT_EQ(Utf8Of(out.tables[1]), (Pairs{{"aa", "式"}, {"ab", "工"}}));
  // A full code may be shorter than codeLength: bnh is the longest that 了 has. Two characters may
  // share a code, so both xyzw entries stay. The table is ordered by code: aaaf comes before bnh,
  // though the source lists it later.
  EXPECT_EQ(Utf8Of(out.tables[2]),
            (Pairs{{"aaaa", "工"}, {"aaaf", "式"}, {"bnh", "了"}, {"xyzw", "甲"}, {"xyzw", "乙"}}));
  EXPECT_EQ(Utf8Of(out.tables[3]), (Pairs{{"wq", "你好"}}));
  EXPECT_EQ(Utf8Of(out.tables[4]), (Pairs{{"abc", "中国人"}}));
  EXPECT_EQ(Utf8Of(out.tables[5]), (Pairs{{"abcd", "中华人民共和国"}}));
  auto count = [&](Exclusion r) { return out.excluded[static_cast<size_t>(r)]; };
  EXPECT_EQ(count(Exclusion::NoCode), 1u);
  EXPECT_EQ(count(Exclusion::BadCode), 1u);
  EXPECT_EQ(count(Exclusion::LongCode), 1u);
  EXPECT_EQ(count(Exclusion::NoText), 1u);
  // ก and 😀; their code ab is valid, so it is the text that decides.
  EXPECT_EQ(count(Exclusion::NotInGbk), 2u);
  EXPECT_EQ(count(Exclusion::HalfWidth), 1u);      // a字
  EXPECT_EQ(count(Exclusion::LowSecondByte), 1u);  // 丂 (81 40)
  EXPECT_EQ(count(Exclusion::OtherCode), 1u);      // 工 aaa
  EXPECT_EQ(count(Exclusion::Duplicate), 2u);
  EXPECT_EQ(count(Exclusion::NotCodeEntry), 2u);
  // Of the 23 entries 12 reach a table and 11 are left out; the two otherEntries make 13.
  EXPECT_EQ(out.ExcludedTotal(), 13u);
  const std::string report = ImportReport(out);
  EXPECT_NE(report.find("1jm.uuu（一级简码）：2 条"), std::string::npos) << report;
  EXPECT_NE(report.find("Qmz.uuu（全码字）：5 条"), std::string::npos) << report;
  EXPECT_NE(report.find("未收入：13 条"), std::string::npos) << report;
  EXPECT_NE(report.find("重复的词条：2 条"), std::string::npos) << report;
}

// Input methods list punctuation, kana, Greek and Cyrillic under shared
// symbol codes (zzbd, zzjp...): the drill is for hanzi, so they stay out,
// counted apart from the characters the tables cannot hold or read back.
TEST(Classify, OnlyHanziTextsReachTheTables) {
  // Equals no table index, so the loop over the six tables expects each of them to be empty.
  constexpr int kLeftOut = -1;
  struct Case {
    std::string code, text;
    int table;  // index in kCodeTableFiles, or kLeftOut
    // Read only in rows marked kLeftOut; the {} of the other rows has no meaning.
    Exclusion why;
  } cases[] = {
      {"khk", "中", 2, {}},
      {"llll", "〇", 2, {}},  // the numeral zero is a hanzi
      {"khlg", "中国", 3, {}},
      {"zzjp", "の", kLeftOut, Exclusion::NotChinese},
      {"zzbd", "、", kLeftOut, Exclusion::NotChinese},
      {"zzxl", "Ω", kLeftOut, Exclusion::NotChinese},
      {"zzey", "Д", kLeftOut, Exclusion::NotChinese},
      {"zzqa", "ａ", kLeftOut, Exclusion::NotChinese},
      {"zzbd", "‥", kLeftOut, Exclusion::NotChinese},  // a symbol the reader would also lose (A8 45)
      {"hhhh", "卡拉ＯＫ", kLeftOut, Exclusion::NotChinese},
      {"khgy", "中国·人", kLeftOut, Exclusion::NotChinese},
      {"hrok", "卡拉OK", kLeftOut, Exclusion::HalfWidth},
      {"hrok", "卡拉OＫ", kLeftOut, Exclusion::HalfWidth},  // the first reason in order, wherever it stands
      {"bi", "孫", kLeftOut, Exclusion::LowSecondByte},
      {"bidd", "、孫", kLeftOut, Exclusion::LowSecondByte},
      {"aab", "の𦬀", kLeftOut, Exclusion::NotInGbk},
      {"", "の", kLeftOut, Exclusion::NoCode},  // the code is judged first
  };
  SourceTable all;
  all.codeLength = 4;
  std::array<Pairs, 6> tables;
  std::array<std::size_t, kExclusionCount> excluded{};
  // Each row is first classified alone, where its reason cannot hide in a sum, and added to the
  // totals expected of all rows together. The second pass then shows that the rows do not
  // influence each other.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SourceTable one;
    one.codeLength = 4;
    one.entries = {{c.code, c.text}};
    all.entries.push_back({c.code, c.text});
    const ImportedTables out = ClassifyEntries(one);
    for (int t = 0; t < 6; ++t) {
      const Pairs expected = t == c.table ? Pairs{{c.code, c.text}} : Pairs{};
      EXPECT_EQ(Utf8Of(out.tables[t]), expected) << kCodeTableFiles[t].name;
    }
    // For a row left out exactly one count is 1, and for a row that is taken all are 0. An entry
    // counts under a single reason even when several apply: 、孫 holds a symbol too, but goes under
    // LowSecondByte.
    for (std::size_t r = 0; r < kExclusionCount; ++r)
      EXPECT_EQ(out.excluded[r], std::size_t(c.table == kLeftOut && r == static_cast<std::size_t>(c.why)))
          << ExclusionText(Exclusion(r));
    if (c.table == kLeftOut)
      ++excluded[static_cast<std::size_t>(c.why)];
    else
      tables[c.table].emplace_back(c.code, c.text);
  }
  // Together, as one table: the symbols change nothing for the hanzi.
  const ImportedTables out = ClassifyEntries(all);
  // tables keeps the order of the cases while the result is ordered by code, so rows for the same
  // table must be listed in code order, as khk before llll.
  for (int t = 0; t < 6; ++t) EXPECT_EQ(Utf8Of(out.tables[t]), tables[t]) << kCodeTableFiles[t].name;
  EXPECT_EQ(out.excluded, excluded);

  const std::string report = ImportReport(out);
  // The line breaks at both ends show that the reason has an indented line to itself.
  EXPECT_NE(report.find("\n  含标点、符号、外文字母等非汉字的词条：8 条\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\n  含练习码表读不回的繁体字或生僻字的词条：2 条\n"), std::string::npos) << report;
  const std::string details = ImportReportDetails(out);
  EXPECT_NE(details.find("含标点、符号、外文字母等非汉字的词条：文字含 GBK 汉字区以外的字符"), std::string::npos)
      << details;
  EXPECT_EQ(details.find("重复的词条"), std::string::npos) << details;  // only the reasons that occurred
}

// The report says what was left out in a learner's words; the bytes and
// ranges behind each reason go to its details.
TEST(Classify, ReasonsSpeakPlainlyAndKeepTheirRuleApart) {
  // insert gives false for a text already in the set, which is how two reasons with the same words
  // are found.
  std::set<std::string> texts;
  for (std::size_t r = 0; r < kExclusionCount; ++r) {
    const std::string text = ExclusionText(Exclusion(r)), detail = ExclusionDetail(Exclusion(r));
    SCOPED_TRACE(text);
    EXPECT_FALSE(text.empty());
    EXPECT_FALSE(detail.empty());
    EXPECT_TRUE(texts.insert(text).second) << "two reasons read alike";
    for (const char* technical : {"0x", "GBK", "ASCII", "字节", "Rime", "libime"})
      EXPECT_EQ(text.find(technical), std::string::npos) << technical;
  }
  ImportedTables none;
  // One entry taken and none left out. Reason lines are indented by two spaces, so a report
  // without two spaces in a row has none of them.
  none.tables[0] = {{"a", "\xB9\xA4"}};
  EXPECT_EQ(ImportReportDetails(none), "");
  EXPECT_EQ(ImportReport(none).find("  "), std::string::npos) << ImportReport(none);  // no reason lines
}

// With a code length of 3, abcd cannot be the full code of 字 although it is the longest; abc is.
// abcd then counts as OtherCode, not as LongCode, the reason abcde gets above at a code length of
// 4.
TEST(Classify, FullCodeIsTheLongestWithinTheTablesCodeLength) {
  SourceTable source;
  source.codeLength = 3;
  source.entries = {{"abc", "字"}, {"abcd", "字"}, {"ab", "字"}};
  const ImportedTables out = ClassifyEntries(source);
  EXPECT_EQ(Utf8Of(out.tables[2]), (Pairs{{"abc", "字"}}));
  EXPECT_EQ(Utf8Of(out.tables[1]), (Pairs{{"ab", "字"}}));
  EXPECT_EQ(out.excluded[static_cast<size_t>(Exclusion::OtherCode)], 1u);
}

TEST(Classify, WrittenLayoutsReadBackUnchanged) {
  // ! and ~ are the first and last printable ASCII characters after the space, so codes are tried
  // at both ends of that range and not just with letters.
  const CodeEntryArray entries = {{"a", "\xB9\xA4"}, {"zz", "\xCA\xBD\xB9\xA4"}, {"!~", "\xB9\xA4"}};
  for (const CodeTableFile& file : kCodeTableFiles) {
    CodeEntryArray sample;
    // The first two kinds hold codes of exactly one or two characters, so each gets the entries
    // that fit it; FreeLength gets all three.
    for (const CodeEntry& e : entries)
      if (file.kind == CodeTableKind::FreeLength ||
          e.code.size() == (file.kind == CodeTableKind::SingleLetter ? 1u : 2u))
        sample.push_back(e);
    const std::string bytes = FormatCodeTable(file.kind, sample);
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    CodeEntryArray back;
    ParseCodeTable(bytes, file.kind, back);
    ASSERT_EQ(back.size(), sample.size()) << file.name;
    for (size_t i = 0; i < back.size(); ++i) {
      EXPECT_EQ(back[i].code, sample[i].code) << file.name;
      EXPECT_EQ(back[i].text, sample[i].text) << file.name;
    }
  }
  // In each of these lines the text starts at the fifth byte: the short codes are padded with
  // spaces, and abcd leaves no space before its text.
  EXPECT_EQ(FormatCodeTable(CodeTableKind::SingleLetter, {{"a", "\xB9\xA4"}}), "a   \xB9\xA4\r\n");
  EXPECT_EQ(FormatCodeTable(CodeTableKind::DoubleLetter, {{"ab", "\xB9\xA4"}}), "ab  \xB9\xA4\r\n");
  EXPECT_EQ(FormatCodeTable(CodeTableKind::FreeLength, {{"abcd", "\xB9\xA4"}}), "abcd\xB9\xA4\r\n");
}

// ---- the three formats, made up here, through the whole import ----

// clang-format off
const Pairs kFixture = {
    {"a", "工"},   {"aa", "式"},       {"aaaa", "工"},       {"aaad", "工期"}, {"b", "了"},
    {"bnh", "了"}, {"aaae", "黄花菜"}, {"aaal", "花花世界"}, {"wq", "你好"},   {"aabc", "式样"},
};
// clang-format on

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The header has no columns, so a line is text, code, weight. The weight is 100 throughout, which
// the round trip expects as a first frequency of 100 and a step of 0. The path is returned so that
// a case can make its file and name it in one expression.
std::string MakeRime(const std::string& path) {
  std::string data = "# made up\n---\nname: made_up\nversion: \"1\"\nsort: by_weight\n...\n";
  for (const auto& [code, text] : kFixture) data += text + "\t" + code + "\t100\n";
  WriteFile(path, data);
  return path;
}

std::string TableTextOf(const Pairs& pairs) { return LibimeTableText(pairs); }

std::string MakeLibimeBinary(const std::string& path) { return WriteLibimeBinary(path, kFixture); }

// freq falls by one from row to row, starting at 999, so the order of the rows and the order by
// frequency agree. Of the two names, the round trip expects name.zh_cn back.
std::string MakeIbusDb(const std::string& path) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::string sql =
      "CREATE TABLE ime (attr TEXT, val TEXT);"
      "INSERT INTO ime VALUES ('name','Made-Up'),('name.zh_cn','编的码表'),('max_key_length','4');"
      "CREATE TABLE phrases (id INTEGER PRIMARY KEY, tabkeys TEXT, phrase TEXT, freq INTEGER, user_freq INTEGER);";
  int id = 1;
  for (const auto& [code, text] : kFixture) {
    sql += "INSERT INTO phrases VALUES (" + std::to_string(id) + ",'" + code + "','" + text + "'," +
           std::to_string(1000 - id) + ",0);";
    ++id;
  }
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  // Closed here, so the import later opens the file with no other connection to it.
  sqlite3_close(db);
  return path;
}

// The tests use relative paths, and several count on there being no tables yet, so each needs an
// empty working folder of its own.
class ImportTest : public InTempFolder {};

TEST_F(ImportTest, EachFormatRoundTripsThroughTheDrillReader) {
  // aa is the only code 式 has, so it is both its two-letter code and its full code and goes to two
  // tables: the ten entries of kFixture make eleven here.
  const Pairs expected[6] = {
      {{"a", "工"}, {"b", "了"}},
      {{"aa", "式"}},
      {{"aaaa", "工"}, {"aa", "式"}, {"bnh", "了"}},
      {{"aabc", "式样"}, {"aaad", "工期"}, {"wq", "你好"}},
      {{"aaae", "黄花菜"}},
      {{"aaal", "花花世界"}},
  };
  // The frequency of the first entry and the step to the next: Rime's
  // weight column, ibus-table's freq; libime tables have none (-1).
  struct Case {
    // The files are made while the array is initialised, so all four exist before the first case
    // runs.
    std::string path;
    TableFormat format;
    std::string name;
    double firstFrequency, frequencyStep;
  } cases[] = {
      {MakeRime("made_up.dict.yaml"), TableFormat::Rime, "made_up", 100, 0},
      {MakeLibimeBinary("made_up.main.dict"), TableFormat::Libime, "", -1, 0},
      {(WriteFile("made_up.txt", TableTextOf(kFixture)), "made_up.txt"), TableFormat::Libime, "", -1, 0},
      {MakeIbusDb("made_up.db"), TableFormat::IbusTable, "编的码表", 999, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SourceTable table;
    ASSERT_TRUE(ReadSourceTable(c.path, c.format, table).ok);
    EXPECT_EQ(table.name, c.name);
    PairSet read;
    for (const SourceEntry& e : table.entries) read.emplace(e.code, e.text);
    // Compared as sets, so neither order nor repeats show here. The loop below goes by position
    // instead: the third ibus-table entry must have 999 - 2 = 997.
    EXPECT_EQ(read, PairSet(kFixture.begin(), kFixture.end()));
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
      const double frequency = c.format == TableFormat::Libime ? -1 : c.firstFrequency + c.frequencyStep * double(i);
      EXPECT_EQ(table.entries[i].frequency, frequency) << i;
    }

    // Each case gets a new folder and removes it at the end, so a table left by one format cannot
    // pass for the next one's.
    std::filesystem::create_directory("out");
    const ImportOutcome outcome = ImportTable(c.path, c.format, "out", [](auto&) { return true; });
    ASSERT_EQ(outcome.status, ImportOutcome::Imported) << outcome.message;
    for (int t = 0; t < 6; ++t) {
      Pairs back = ReadBack("out", t), want = expected[t];
      // The written tables are ordered by code and the lists above are not: aa has to come before
      // aaaa. No list has a code twice, so it does not matter that std::sort may swap equal
      // elements.
      std::sort(want.begin(), want.end(), [](auto& x, auto& y) { return x.first < y.first; });
      EXPECT_EQ(back, want) << kCodeTableFiles[t].name;
    }
    std::filesystem::remove_all("out");
  }
}

TEST_F(ImportTest, ExistingTablesAreReplacedOnlyAfterConfirmation) {
  MakeRime("made_up.dict.yaml");
  WriteFile("2jm.uuu", "old");
  WriteFile("Qmz.uuu", "old");
  std::vector<std::string> asked;
  // The callback gets the names of the tables about to be replaced and answers for all of them at
  // once.
  ImportOutcome outcome = ImportTable("made_up.dict.yaml", TableFormat::Rime, ".", [&](const auto& names) {
    asked = names;
    return false;
  });
  EXPECT_EQ(outcome.status, ImportOutcome::Cancelled);
  EXPECT_EQ(asked, (std::vector<std::string>{"2jm.uuu", "Qmz.uuu"}));
  EXPECT_EQ(ReadMaterialFile("Qmz.uuu").bytes, "old");
  // Still the same two names: the cancelled import has not added any of the other four tables
  // either.
  EXPECT_EQ(ExistingCodeTables("."), asked);

  outcome = ImportTable("made_up.dict.yaml", TableFormat::Rime, ".", [](const auto&) { return true; });
  EXPECT_EQ(outcome.status, ImportOutcome::Imported);
  EXPECT_EQ(ExistingCodeTables(".").size(), 6u);
  EXPECT_EQ(ReadMaterialFile("1jm.uuu").bytes, "a   \xB9\xA4\r\nb   \xC1\xCB\r\n");
  // Only the six tables are left: no temporary file stays behind.
  size_t files = 0;
  // Counts the names without ".uuu." in them. 1jm.uuu is counted, as no dot follows its ending; a
  // leftover such as 1jm.uuu.tmp would be missing here but not from the full count below, and the
  // two would differ.
  for (auto& e : std::filesystem::directory_iterator("."))
    files += e.path().filename().string().find(".uuu.") == std::string::npos;
  EXPECT_EQ(files, std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()));
}

TEST_F(ImportTest, TheFormatComesFromTheNameOrTheDatabaseHeader) {
  // Two formats share the ending .table, so the content decides: a SQLite database is taken for
  // ibus-table's, text for libime's. The x names have no file behind them, so their ending alone
  // settles the format, and a missing file with no known ending falls to Libime.
  MakeIbusDb("wubi.table");
  WriteFile("plain.table", "KeyCode=ab\n[Data]\na 工\n");
  struct Case {
    const char* path;
    TableFormat format;
  } cases[] = {
      {"x.dict.yaml", TableFormat::Rime},   {"x.db", TableFormat::IbusTable},
      {"x.main.dict", TableFormat::Libime}, {"wubi.table", TableFormat::IbusTable},
      {"plain.table", TableFormat::Libime}, {"missing", TableFormat::Libime},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatOfPath(c.path), c.format) << c.path;
}

TEST_F(ImportTest, FailuresNameTheFileAndWriteNothing) {
  MakeRime("made_up.dict.yaml");
  WriteFile("not_a_table.db", "plain text, not SQLite");
  WriteFile("not_a_table.main.dict", "plain text");
  struct Case {
    std::string source;
    TableFormat format;
    std::string folder;
    // What the message must contain: the source when it cannot be read, but the first table to be
    // written when the folder does not exist.
    std::string named;
  } cases[] = {
      {"missing.dict.yaml", TableFormat::Rime, ".", "missing.dict.yaml"},
      {"not_a_table.db", TableFormat::IbusTable, ".", "not_a_table.db"},
      {"not_a_table.main.dict", TableFormat::Libime, ".", "not_a_table.main.dict"},
      {"made_up.dict.yaml", TableFormat::Rime, "no/such/folder", "no/such/folder/1jm.uuu"},
  };
  for (const Case& c : cases) {
    const ImportOutcome outcome = ImportTable(c.source, c.format, c.folder, [](const auto&) { return true; });
    EXPECT_EQ(outcome.status, ImportOutcome::Failed) << c.source;
    EXPECT_NE(outcome.message.find(c.named), std::string::npos) << outcome.message;
    // The callback agrees to everything, so it is the failure and not a refusal that keeps the
    // tables from being written.
    EXPECT_TRUE(ExistingCodeTables(".").empty()) << c.source;
  }
}

// libime's reader crashes on this damage (its second half overwritten):
// the reader's child process takes the crash, the import reports the file.
TEST_F(ImportTest, ADamagedLibimeTableIsReportedAndWritesNothing) {
  DamageLibimeBinary(WriteLibimeBinary("damaged.main.dict", MadeUpLibimePairs()));
  const ImportOutcome outcome = ImportTable("damaged.main.dict", TableFormat::Libime, ".", [](auto&) { return true; });
  EXPECT_EQ(outcome.status, ImportOutcome::Failed);
  EXPECT_NE(outcome.message.find("文件“damaged.main.dict”"), std::string::npos) << outcome.message;
  EXPECT_TRUE(ExistingCodeTables(".").empty());
}

TEST_F(ImportTest, TablesAreFoundInTheFrameworksFolders) {
  const std::string root = std::filesystem::current_path().string();
  for (const char* dir : {"home/.local/share/fcitx5/table", "home/.config/ibus/rime", "sys/libime",
                          "sys/ibus-table/tables", "sys/rime-data", "data/fcitx5/rime", "data/ibus-table/tables"})
    std::filesystem::create_directories(dir);
  for (const char* file : {"home/.local/share/fcitx5/table/my.main.dict", "home/.local/share/fcitx5/table/my.user.dict",
                           "home/.config/ibus/rime/mine.dict.yaml", "home/.config/ibus/rime/mine.schema.yaml",
                           "sys/libime/wbx.main.dict", "sys/libime/sc.dict", "sys/ibus-table/tables/wubi.db",
                           "sys/rime-data/wubi86.dict.yaml", "data/fcitx5/rime/custom.dict.yaml",
                           // What ibus-table learns of the user beside the table it is for: no table.
                           "data/ibus-table/tables/wubi-user.db", "data/ibus-table/tables/own.db"})
    WriteFile(file, "");
  // A made-up environment keeps the result independent of the machine. With XDG_DATA_HOME set,
  // .local/share under HOME is not searched, which is why my.main.dict is not found; the relative
  // part of XDG_DATA_DIRS is passed over.
  const std::map<std::string, std::string> vars = {
      {"HOME", root + "/home"}, {"XDG_DATA_DIRS", root + "/sys:relative/ignored"}, {"XDG_DATA_HOME", root + "/data"}};
  auto env = [&](const char* name) {
    auto it = vars.find(name);
    return it == vars.end() ? std::string() : it->second;
  };
  std::vector<std::string> found;
  // The expected paths are relative to the root, so it is cut off together with the slash after
  // it.
  for (const FoundTable& t : FindTables(FrameworkTableFolders(env))) found.push_back(t.path.substr(root.size() + 1));
  // The user's folders come before the system's. The files are empty, so place and name alone
  // decide: sc.dict lies beside wbx.main.dict and mine.schema.yaml beside mine.dict.yaml, yet
  // neither counts as a table.
  EXPECT_EQ(found, (std::vector<std::string>{"data/ibus-table/tables/own.db", "data/fcitx5/rime/custom.dict.yaml",
                                             "home/.config/ibus/rime/mine.dict.yaml", "sys/libime/wbx.main.dict",
                                             "sys/ibus-table/tables/wubi.db", "sys/rime-data/wubi86.dict.yaml"}));
}

// ---- the tables installed on this machine, when there are any ----

TEST_F(ImportTest, InstalledTablesRoundTrip) {
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return std::string(v ? v : "");
  };
  std::vector<FoundTable> tables;
  // Keeps only paths that begin with /usr/, so tables the user has installed in a home folder play
  // no part.
  for (const FoundTable& t : FindTables(FrameworkTableFolders(env)))
    if (t.path.rfind("/usr/", 0) == 0) tables.push_back(t);
  // A machine without such tables is no failure; the skip also ends the test here.
  if (tables.empty()) GTEST_SKIP() << "no input-method tables installed (libime-data, ibus-table-*, rime-data-*)";
  for (const FoundTable& t : tables) {
    SCOPED_TRACE(t.path);
    SourceTable source;
    ASSERT_TRUE(ReadSourceTable(t.path, t.format, source).ok);
    std::set<std::pair<std::string, std::string>> sourcePairs;
    for (const SourceEntry& e : source.entries) sourcePairs.emplace(e.code, e.text);
    std::filesystem::create_directory("out");
    const ImportOutcome outcome = ImportTable(t.path, t.format, "out", [](const auto&) { return true; });
    ASSERT_EQ(outcome.status, ImportOutcome::Imported) << outcome.message;
    size_t written = 0;
    for (int k = 0; k < 6; ++k) {
      const Pairs back = ReadBack("out", k);
      // Real tables have no fixed expectation, so two relations are checked: the files hold what
      // the outcome says was taken, and each pair read back is one of the source's, its text
      // unchanged by the way through GBK.
      EXPECT_EQ(back, Utf8Of(outcome.tables.tables[k])) << kCodeTableFiles[k].name;
      for (const auto& pair : back) EXPECT_TRUE(sourcePairs.count(pair)) << pair.first << " " << pair.second;
      written += back.size();
    }
    // Written and left out need not add up to the entries: a character whose longest code has two
    // letters is written to two tables, and what NotCodeEntry counts is not among the entries.
    std::cout << "[          ] " << t.path << ": " << source.entries.size() << " entries, " << written << " written, "
              << outcome.tables.ExcludedTotal() << " left out\n";
    std::filesystem::remove_all("out");
  }
}

}  // namespace
}  // namespace kt
