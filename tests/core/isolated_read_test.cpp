// Tables of formats kt does not own are read in a child process: whatever
// the reader does (crash, spin, flood, take memory, send a broken reply)
// gives the message that the file is damaged and writes nothing; a cancel
// ends it. The reply's form reads back what was sent and nothing else.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/tables/import_job.h"
#include "core/tables/isolated_read.h"
#include "core/tables/table_reply.h"
#include "core/tables/table_writer.h"
#include "temp_folder.h"

namespace kt {
namespace {

using namespace std::chrono_literals;

// The braces fill reader, limits and cancel in that order. The null cancel means nothing can stop
// the read from outside, so a test that needs a cancel sets the pointer itself.
TableReading Faulty(ReaderLimits limits = {}) { return {FAULTY_TABLE_READER, limits, nullptr}; }

class IsolatedReadTest : public InTempFolder {};

TEST_F(IsolatedReadTest, AReaderThatFailsGivesTheDamagedMessageAndWritesNothing) {
  ReaderLimits quick;
  // A sleeping reader uses next to no processor time, so the processor limit below could not end
  // it; elapsed time has to.
  quick.wallTime = 1500ms;
  ReaderLimits cpu;
  cpu.cpuSeconds = 1;
  ReaderLimits smallReply;
  smallReply.replyBytes = 1 << 20;
  ReaderLimits smallMemory;
  // 512 shifted by 20 is 536,870,912 bytes, or 512 MiB.
  smallMemory.memoryBytes = std::uint64_t{512} << 20;
  struct Case {
    const char* word;
    ReaderLimits limits;
  } cases[] = {
      {"crash", {}},    {"abort", {}},         {"spin", quick},      {"spin", cpu},
      {"sleep", quick}, {"flood", smallReply}, {"hog", smallMemory}, {"torn", {}},
      {"longer", {}},   {"failing", {}},       {"lingering", quick},
  };
  for (const Case& c : cases) {
    const std::string path = std::string(c.word) + ".main.dict";
    SCOPED_TRACE(path);
    // The file holds nothing but the case's word, which is how the test picks the fault for the
    // reader to show.
    Write(path, c.word);
    SourceTable table;
    // Filled beforehand, so the emptiness check below proves that a failed read clears the
    // caller's table and does not just leave it untouched.
    table.name = "left from before";
    const SourceRead read = ReadTableInChild(path, TableFormat::Libime, table, Faulty(c.limits));
    EXPECT_FALSE(read.ok);
    EXPECT_FALSE(read.cancelled);
    EXPECT_EQ(read.error, DamagedTableMessage(path));
    // The wording is spelled out once as well, since comparing with DamagedTableMessage alone
    // would pass whatever that function returned.
    EXPECT_EQ(read.error, "文件“" + path + "”已损坏或不是码表。");
    EXPECT_TRUE(table.name.empty() && table.entries.empty());

    // The same fault goes through the whole import. The callback returns true each time, so the
    // failure cannot come from it.
    const ImportOutcome outcome = ImportTable(
        path, TableFormat::Libime, ".", [](const auto&) { return true; }, Faulty(c.limits));
    EXPECT_EQ(outcome.status, ImportOutcome::Failed);
    EXPECT_EQ(outcome.message, DamagedTableMessage(path));
    EXPECT_TRUE(ExistingCodeTables(".").empty());
  }
}

// The same reader program is used as for the faults, so those come from the words in the files and
// not from a program that can read nothing.
TEST_F(IsolatedReadTest, AReaderThatWorksGivesItsTableOrItsOwnMessage) {
  Write("text.main.dict", "KeyCode=ab\nLength=2\n[Data]\na 工\nab 式样\n");
  Write("empty.main.dict", "");
  SourceTable table;
  const SourceRead read = ReadTableInChild("text.main.dict", TableFormat::Libime, table, Faulty());
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(table.entries.size(), 2u);
  EXPECT_EQ(table.entries[1].code, "ab");
  EXPECT_EQ(table.entries[1].text, "式样");
  // Both the Length line and the longest code, ab, give 2.
  EXPECT_EQ(table.codeLength, 2u);

  // This reader runs to its end and reports a reason, so its own message comes through in place of
  // the one about damage.
  const SourceRead empty = ReadTableInChild("empty.main.dict", TableFormat::Libime, table, Faulty());
  EXPECT_FALSE(empty.ok);
  EXPECT_EQ(empty.error, "文件“empty.main.dict”不是 libime 码表。");

  TableReading missing;
  missing.reader = "no/such/reader";
  const SourceRead none = ReadTableInChild("text.main.dict", TableFormat::Libime, table, missing);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.error, "无法启动读码表的程序“no/such/reader”：不存在");
  // A folder named in another encoding than UTF-8 shows its bytes.
  missing.reader = "no/such/caf\xE9/reader";
  // The lone byte E9 before a slash is not valid UTF-8, so the message shows it as the four
  // characters \xE9.
  EXPECT_EQ(ReadTableInChild("text.main.dict", TableFormat::Libime, table, missing).error,
            "无法启动读码表的程序“no/such/caf\\xE9/reader”：不存在");
}

TEST_F(IsolatedReadTest, ACancelEndsTheReaderAndTheImport) {
  Write("spin.main.dict", "spin");
  for (bool import : {false, true}) {
    SCOPED_TRACE(import ? "import" : "read");
    // Atomic because the canceller thread sets it while this thread is inside the read. A new flag
    // for each round keeps the first cancel from ending the second round at once.
    std::atomic<bool> cancel{false};
    TableReading how = Faulty();  // a minute's time: only the cancel ends it soon
    how.cancel = &cancel;
    std::thread canceller([&cancel] {
      std::this_thread::sleep_for(200ms);
      cancel = true;
    });
    const auto start = std::chrono::steady_clock::now();
    if (import) {
      const ImportOutcome outcome = ImportTable(
          "spin.main.dict", TableFormat::Libime, ".", [](const auto&) { return true; }, how);
      EXPECT_EQ(outcome.status, ImportOutcome::Cancelled);
    } else {
      SourceTable table;
      const SourceRead read = ReadTableInChild("spin.main.dict", TableFormat::Libime, table, how);
      EXPECT_TRUE(read.cancelled);
      EXPECT_FALSE(read.ok);
    }
    // The thread holds a reference to cancel, so it must end before the flag leaves scope;
    // destroying a thread that is still joinable would also terminate the program.
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, how.limits.wallTime);
    EXPECT_TRUE(ExistingCodeTables(".").empty());
  }
}

TEST(TableReply, ReadsBackWhatWasSentAndRefusesAnythingElse) {
  SourceTable sent;
  sent.name = "编的码表";
  sent.codeLength = 4;
  sent.otherEntries = 7;
  // The entries cover a negative frequency, a fraction and empty strings. 12.5 is exact in binary,
  // so plain equality is enough.
  sent.entries = {{"a", "工", -1}, {"aabc", "式样", 12.5}, {"", "", 0}};
  SourceRead ok;
  ok.ok = true;
  const std::string reply = EncodeTableReply(ok, sent);
  SourceRead read;
  SourceTable back;
  ASSERT_TRUE(DecodeTableReply(reply, read, back));
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(back.name, sent.name);
  EXPECT_EQ(back.codeLength, 4u);
  EXPECT_EQ(back.otherEntries, 7u);
  ASSERT_EQ(back.entries.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.entries[i].code, sent.entries[i].code);
    EXPECT_EQ(back.entries[i].text, sent.entries[i].text);
    EXPECT_EQ(back.entries[i].frequency, sent.entries[i].frequency);
  }

  SourceRead failed;
  failed.error = "文件“x”不是 libime 码表。";
  // Decoded into the same read and back as the good reply, so the old success has to be
  // overwritten.
  ASSERT_TRUE(DecodeTableReply(EncodeTableReply(failed, {}), read, back));
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error, failed.error);

  // Every shorter piece, a longer one, and a count no bytes can hold.
  for (std::size_t n = 0; n < reply.size(); ++n)
    EXPECT_FALSE(DecodeTableReply(std::string_view(reply).substr(0, n), read, back)) << n;
  // Adding a char appends a real null byte; adding the literal "\0" would append nothing.
  EXPECT_FALSE(DecodeTableReply(reply + '\0', read, back));
  std::string huge = EncodeTableReply(ok, SourceTable{});
  // With no entries the reply ends in its eight-byte count, which becomes the largest 64-bit
  // value.
  huge.replace(huge.size() - 8, 8, std::string(8, '\xFF'));
  EXPECT_FALSE(DecodeTableReply(huge, read, back));
  EXPECT_TRUE(back.entries.empty() && !read.ok && read.error.empty());
}

}  // namespace
}  // namespace kt
