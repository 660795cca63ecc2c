// The six tables replace the old ones all together or not at all: a failure
// at any step leaves the folder as it was, old tables byte for byte and no
// file of the write's own behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/material/manuscript_file.h"
#include "core/tables/table_writer.h"
#include "temp_folder.h"

namespace kt {
namespace {

ImportedTables NewTables() {
  SourceTable source;
  for (const auto& [code, text] :
       {std::pair{"a", "工"}, {"aa", "式"}, {"aaaa", "工"}, {"wq", "你好"}, {"aaae", "黄花菜"}, {"aaal", "花花世界"}})
    source.entries.push_back({code, text});
  return ClassifyEntries(source);
}

// Every name in the folder with its bytes; a folder as "/".
std::map<std::string, std::string> Contents() {
  std::map<std::string, std::string> contents;
  for (const auto& e : std::filesystem::directory_iterator("."))
    contents[e.path().filename().string()] = e.is_directory() ? "/" : ReadMaterialFile(e.path().string()).bytes;
  return contents;
}

// The old tables of the given indexes, each holding its own name.
void WriteOldTables(const std::vector<int>& old) {
  for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e.path());
  for (int t : old) std::ofstream(kCodeTableFiles[t].name) << "old " << kCodeTableFiles[t].name;
}

class TableWriterTest : public InTempFolder {};

TEST_F(TableWriterTest, AFailedRenameLeavesTheOldTablesAsTheyWere) {
  const ImportedTables tables = NewTables();
  // All six there, none (the first import), some.
  for (const std::vector<int>& old :
       {std::vector<int>{0, 1, 2, 3, 4, 5}, std::vector<int>{}, std::vector<int>{0, 2, 5}}) {
    for (int failing = 0; failing < 6; ++failing) {
      SCOPED_TRACE(testing::Message() << old.size() << " old tables, rename " << failing << " fails");
      WriteOldTables(old);
      const auto before = Contents();
      int renames = 0;
      std::string error;
      EXPECT_FALSE(WriteCodeTables(".", tables, error, [&](const char* from, const char* to) {
        if (renames++ != failing) return std::rename(from, to);
        errno = EIO;
        return -1;
      }));
      EXPECT_EQ(error, std::string("无法替换文件“./") + kCodeTableFiles[failing].name + "”：磁盘读写出错");
      EXPECT_EQ(Contents(), before);
    }
  }
}

TEST_F(TableWriterTest, AFolderInPlaceOfATableStopsTheWriteBeforeAnyReplace) {
  WriteOldTables({0, 1, 2, 3, 4});
  std::filesystem::create_directories("4zc.uuu/inside");
  const auto before = Contents();
  std::string error;
  EXPECT_FALSE(WriteCodeTables(".", NewTables(), error));
  EXPECT_EQ(error, "无法替换文件“./4zc.uuu”：是文件夹");
  EXPECT_EQ(Contents(), before);
  EXPECT_TRUE(std::filesystem::exists("4zc.uuu/inside"));
}

TEST_F(TableWriterTest, AllSixReplaceTheOldOnesAndNothingElseStays) {
  const ImportedTables tables = NewTables();
  std::map<std::string, std::string> expected;
  for (size_t t = 0; t < 6; ++t)
    expected[kCodeTableFiles[t].name] = FormatCodeTable(kCodeTableFiles[t].kind, tables.tables[t]);
  for (const std::vector<int>& old : {std::vector<int>{0, 1, 2, 3, 4, 5}, std::vector<int>{}, std::vector<int>{1}}) {
    SCOPED_TRACE(old.size());
    WriteOldTables(old);
    std::string error;
    EXPECT_TRUE(WriteCodeTables(".", tables, error)) << error;
    EXPECT_EQ(Contents(), expected);
  }
}

}  // namespace
}  // namespace kt
