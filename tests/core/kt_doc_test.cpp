// The document's new-document step and manuscript choice, on files in a
// temporary folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "core/material/kt_doc.h"
#include "core/material/manuscript_file.h"
#include "core/material/manuscript_preview.h"
#include "file_times.h"
#include "temp_folder.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Plays both the user and the platform for the document: it answers the dialogs from a prepared
// list and records what the document shows, so a test can check the calls afterwards. Tests that
// loop over cases make a new one each time, because the records only grow.
struct FakeDocHost : DocumentHost {
  std::vector<std::string> messages;
  std::vector<std::optional<std::string>> answers;  // for both file dialogs, in order
  int dialogs = 0, updates = 0;
  std::string title;

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> fileErrors;
  void ShowFileError(const std::string& text) override { fileErrors.push_back(text); }
  // Serves both dialogs from one queue. An empty queue and a queued nullopt both mean Cancel, and
  // the dialog is counted either way. The answer is copied before the erase, which would leave a
  // reference to the front element invalid.
  std::optional<std::string> Answer() {
    ++dialogs;
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  std::optional<std::string> AskForManuscriptFile() override { return Answer(); }
  std::optional<std::string> ChooseManuscriptFile() override { return Answer(); }
  void UpdateAllViews() override { ++updates; }
  void TitleChanged(const std::string& t) override { title = t; }
  std::vector<std::string> notices;
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  // Loads run at once, or are cancelled by the user before their first step ends.
  bool cancelLoads = false;
  int loads = 0;
  // Runs the load on the calling thread, so it has finished when the document gets its result. The
  // flag is fixed before the load starts and lives until it returns, so a cancelled load sees it
  // at its first check.
  PreparedManuscript RunManuscriptLoad(const ManuscriptLoad& load) override {
    ++loads;
    const std::atomic<bool> cancel{cancelLoads};
    return load(cancel);
  }
  // What the platform read ahead, given once; the files asked for.
  std::optional<PreparedManuscript> readAhead;
  std::vector<std::string> readAheadAsked;
  std::optional<PreparedManuscript> TakeReadAhead(const std::string& file, const std::atomic<bool>&) override {
    readAheadAsked.push_back(file);
    // The exchange leaves nullopt behind, so a second request gets nothing. Only moving from the
    // optional would leave it holding a moved-from value.
    return std::exchange(readAhead, std::nullopt);
  }
};

class DocTest : public InTempFolder {
 protected:
  // Entry mode and practice kind keep their defaults unless a test changes them. The path is a
  // bare name, which the document looks up in the working folder.
  PracticeSettings settings_ = [] {
    PracticeSettings s;
    s.manuscriptPath = "test.txt";
    return s;
  }();
  FakeDocHost host_;
};

TEST_F(DocTest, LoadsAndNormalisesTheManuscript) {
  Write("test.txt", "a b,c\r\nd");
  CKtDoc doc(settings_, host_, work());
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(*doc.manuscriptText,
            "a\xA1\xA1"
            "b\xA3\xAC"
            "cd");
  // The space and the comma each become two bytes and the line break goes: 1+2+1+2+1+1 is 8 bytes,
  // and there is one slot more than there are bytes.
  EXPECT_EQ(doc.charColours.size(), 9u);
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(DocTest, TakesTheManuscriptReadAheadInsteadOfReadingIt) {
  Write("test.txt", "ondisk");
  const std::string file = work().FileIn("test.txt");
  PreparedManuscript ahead;
  ahead.read.status = FileRead::Ok;
  // Differs from the file's own "ondisk", so the text shows which source the document used.
  ahead.text = "ahead";
  ahead.notice = "converted";
  host_.readAhead = ahead;
  CKtDoc doc(settings_, host_, work());
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(*doc.manuscriptText, "ahead");
  EXPECT_EQ(doc.charColours.size(), 6u);
  EXPECT_EQ(host_.notices, std::vector<std::string>{"converted"});
  // The document keeps the name as it was given, while the host was asked for the full path in the
  // working folder.
  EXPECT_EQ(doc.manuscriptPath, "test.txt");
  EXPECT_EQ(host_.readAheadAsked, std::vector<std::string>{file});
  // With nothing read ahead the document reads the file itself.
  ASSERT_TRUE(doc.OpenManuscript("test.txt"));
  EXPECT_EQ(*doc.manuscriptText, "ondisk");
  // The host is asked at every load, including the second, when it has nothing to give.
  EXPECT_EQ(host_.readAheadAsked, (std::vector<std::string>{file, file}));
}

TEST_F(DocTest, PreparedManuscriptStaysCurrentWhileTheFileIsTheOneRead) {
  const std::atomic<bool> never{false};
  struct Case {
    const char* name;
    std::function<void()> change;
    std::string askedFor = "test.txt";
    bool current;
  } cases[] = {
      {"unchanged", [] {}, "test.txt", true},
      {"the same bytes' length and time", [] { ASSERT_TRUE(RewriteKeepingItsTime("test.txt", "ABCD")); }, "test.txt",
       true},
      {"another modification time", [] { ASSERT_TRUE(MoveModificationTime("test.txt", 1)); }, "test.txt", false},
      {"longer", [] { std::ofstream("test.txt", std::ios::app) << "e"; }, "test.txt", false},
      {"replaced by another file of its time",
       [] {
         // Written while test.txt still exists, so the two are certain to be different files.
         // Length and modification time are made equal, which leaves only the file's identity to
         // tell them apart.
         Write("new.txt", "abcd");
         struct stat old {};
         ::stat("test.txt", &old);
         // utimensat takes the access time first and the modification time second. Both are copied
         // to the nanosecond, as a rounded time would make the case pass for the wrong reason.
         const struct timespec times[2] = {old.st_atim, old.st_mtim};
         ::utimensat(AT_FDCWD, "new.txt", times, 0);
         // The rename puts the new file in the old one's place and keeps its modification time.
         fs::rename("new.txt", "test.txt");
       },
       "test.txt", false},
      {"removed", [] { fs::remove("test.txt"); }, "test.txt", false},
      {"another file asked for", [] { Write("other.txt", "abcd"); }, "other.txt", false},
  };
  for (const Case& c : cases) {
    // Written afresh for each case, because earlier ones lengthen, replace or remove the file.
    Write("test.txt", "abcd");
    const PreparedManuscript prepared = PrepareManuscript("test.txt", never);
    ASSERT_EQ(prepared.text, "abcd") << c.name;
    c.change();
    // The second argument is the path that was read and the third the one now wanted; they differ
    // only in the last case.
    EXPECT_EQ(StillCurrent(prepared, "test.txt", c.askedFor), c.current) << c.name;
  }
  // Nothing stands for a read that failed or was given up.
  Write("test.txt", "abcd");
  const std::atomic<bool> cancelled{true};
  EXPECT_FALSE(StillCurrent(PrepareManuscript("test.txt", cancelled), "test.txt", "test.txt"));
  EXPECT_FALSE(StillCurrent(PrepareManuscript("nope.txt", never), "nope.txt", "nope.txt"));
}

TEST_F(DocTest, EmptyFileGivesOneColourSlot) {
  Write("test.txt", "");
  CKtDoc doc(settings_, host_, work());
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(*doc.manuscriptText, "");
  // A loaded text has a slot for each byte and one more, so an empty file still gives one. With no
  // manuscript loaded there are none, as the free mode test shows.
  EXPECT_EQ(doc.charColours.size(), 1u);
}

TEST_F(DocTest, MissingManuscriptAsksForOne) {
  Write("other.txt", "xyz");
  struct Case {
    const char* name;
    std::optional<std::string> answer;
    // Cancel still gives a usable document with no text, so the result is true; only a chosen file
    // that cannot be opened makes the step fail.
    bool result;
    std::string text;
  } cases[] = {
      {"cancelled", std::nullopt, true, ""},
      {"chosen", (fs::current_path() / "other.txt").string(), true, "xyz"},
      {"unopenable", (fs::current_path() / "nope.txt").string(), false, ""},
  };
  for (const auto& c : cases) {
    FakeDocHost host;
    host.answers = {c.answer};
    CKtDoc doc(settings_, host, work());
    EXPECT_EQ(doc.OnNewDocument(), c.result) << c.name;
    // The request is the only message in all three cases; a chosen file that cannot be opened adds
    // none here.
    EXPECT_EQ(host.messages, std::vector<std::string>{"请选择一个练习文稿"}) << c.name;
    EXPECT_EQ(host.dialogs, 1) << c.name;
    EXPECT_EQ(*doc.manuscriptText, c.text) << c.name;
  }
}

TEST_F(DocTest, FolderCountsAsMissing) {
  fs::create_directory("test.txt");
  CKtDoc doc(settings_, host_, work());
  // No answer is queued, so the dialog counts as cancelled and the document starts empty.
  EXPECT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(host_.messages, std::vector<std::string>{"请选择一个练习文稿"});
}

TEST_F(DocTest, OversizedManuscriptIsRefusedByName) {
  { std::ofstream f("test.txt", std::ios::binary); }
  // Sets the length to one byte over the limit without the test having to write 64 MiB.
  fs::resize_file("test.txt", kMaxMaterialFileBytes + 1);
  Write("other.txt", "xyz");
  // Said why, then the file dialog as for a missing manuscript: the program goes on.
  struct Case {
    const char* name;
    std::optional<std::string> answer;
    std::string text;
  } cases[] = {
      {"cancelled", std::nullopt, ""},
      {"another chosen", (fs::current_path() / "other.txt").string(), "xyz"},
  };
  for (const auto& c : cases) {
    FakeDocHost host;
    host.answers = {c.answer};
    CKtDoc doc(settings_, host, work());
    EXPECT_TRUE(doc.OnNewDocument()) << c.name;
    // The first message gives the reason and the second asks for another file, so their order
    // matters to the user.
    ASSERT_EQ(host.messages.size(), 2u) << c.name;
    EXPECT_NE(host.messages[0].find("test.txt"), std::string::npos) << c.name;
    EXPECT_NE(host.messages[0].find("64 MiB"), std::string::npos) << c.name;
    EXPECT_EQ(host.messages[1], "请选择一个练习文稿") << c.name;
    EXPECT_EQ(host.dialogs, 1) << c.name;
    EXPECT_EQ(*doc.manuscriptText, c.text) << c.name;
    // Cancel loads nothing and leaves no slots at all, unlike an empty file, which has one.
    EXPECT_EQ(doc.charColours.empty(), c.text.empty()) << c.name;
  }
}

// No test.txt is written here, so any attempt to load it would show up as a message and a dialog.
TEST_F(DocTest, FreeModeOpensNothing) {
  settings_.entryMode = kFreeMode;
  CKtDoc doc(settings_, host_, work());
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(*doc.manuscriptText, "");
  EXPECT_TRUE(doc.charColours.empty());
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(host_.dialogs, 0);
}

TEST_F(DocTest, ChooseManuscriptLoadsAndRetitles) {
  Write("test.txt", "abc");
  Write("b.txt", "de");
  CKtDoc doc(settings_, host_, work());
  ASSERT_TRUE(doc.OnNewDocument());
  const std::string chosen = (fs::current_path() / "b.txt").string();
  // The three calls below take these answers in this order: a cancel, a file that does not exist,
  // and a good one.
  host_.answers = {std::nullopt, (fs::current_path() / "none.txt").string(), chosen};
  doc.OnChooseManuscript();  // cancelled
  doc.OnChooseManuscript();  // unopenable
  // Neither a cancel nor a failed choice may touch the text already loaded or redraw the views.
  EXPECT_EQ(*doc.manuscriptText, "abc");
  EXPECT_EQ(host_.updates, 0);
  EXPECT_TRUE(host_.messages.empty());
  doc.OnChooseManuscript();
  EXPECT_EQ(*doc.manuscriptText, "de");
  EXPECT_EQ(doc.charColours.size(), 3u);
  EXPECT_EQ(host_.updates, 1);
  EXPECT_EQ(host_.title, "Orvel打字练习-" + chosen);
}

TEST_F(DocTest, ANewManuscriptStartsWithNoMarks) {
  // The marks of the last manuscript, however many, are none of the next one's.
  for (const char* next : {"ab", "abcd", "abcdefghijklmnopqrstuvwxyz"}) {
    Write("test.txt", "abcdef");
    CKtDoc doc(settings_, host_, work());
    ASSERT_TRUE(doc.OnNewDocument());
    // Marks all 7 slots of the six-byte text, so any slot carried over would show. Merely resizing
    // the list to 3 or 5 would keep old marks, and so would growing it to 27, in the first 7.
    for (CharMark& m : doc.charColours) m = CharMark::Wrong;
    Write("test.txt", next);
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_EQ(doc.charColours.size(), std::string(next).size() + 1) << next;
    for (CharMark m : doc.charColours) EXPECT_EQ(m, CharMark::None) << next;
  }
}

// A cancelled load of a large manuscript changes nothing: not the text, its
// marks, the title or the views, and no file dialog follows.
TEST_F(DocTest, ACancelledLoadLeavesTheManuscriptInPlace) {
  enum Step { Choose, NewDocument, ModeCommand };
  for (Step step : {Choose, NewDocument, ModeCommand}) {
    SCOPED_TRACE(step);
    FakeDocHost host;
    Write("test.txt", "abc");
    Write("b.txt", "defgh");
    // The mode command has to start in free mode: with a manuscript already loaded it would ask
    // for nothing, and there would be no load to cancel.
    settings_.entryMode = step == ModeCommand ? kFreeMode : kComparisonMode;
    CKtDoc doc(settings_, host, work());
    ASSERT_TRUE(doc.OnNewDocument());
    const std::string text = *doc.manuscriptText;
    const std::string title = host.title;
    // The first new document may have loaded already, so the check below counts from here.
    const int loads = host.loads;
    // The file now differs from the text in memory, so a load that went through in spite of the
    // cancel would be seen.
    Write("test.txt", "changed");
    host.cancelLoads = true;
    host.answers = {(fs::current_path() / "b.txt").string()};
    switch (step) {
      case Choose: doc.OnChooseManuscript(); break;
      case NewDocument: EXPECT_TRUE(doc.OnNewDocument()); break;
      case ModeCommand: EXPECT_EQ(doc.EntryModeFor(kManuscriptMode), kFreeMode); break;
    }
    EXPECT_EQ(host.loads, loads + 1);
    EXPECT_EQ(*doc.manuscriptText, text);
    // Free mode never loaded anything and has no slots; the other two steps keep the 4 slots of
    // "abc".
    EXPECT_EQ(doc.charColours.size(), step == ModeCommand ? 0u : text.size() + 1);
    EXPECT_EQ(host.title, title);
    EXPECT_EQ(host.updates, 0);
    // Choosing a file and the mode command each ask once before the load starts. The new document
    // already knows its path, and a cancelled load must not be treated as a missing file, which
    // would open the dialog.
    EXPECT_EQ(host.dialogs, step == NewDocument ? 0 : 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.fileErrors.empty());
  }
}

TEST_F(DocTest, APreparedManuscriptStopsAtTheFirstStepAfterCancel) {
  Write("test.txt", "a b\r\n");
  const std::atomic<bool> no{false}, yes{true};
  const PreparedManuscript whole = PrepareManuscript("test.txt", no);
  EXPECT_FALSE(whole.cancelled);
  EXPECT_EQ(whole.text,
            "a\xA1\xA1"
            "b");
  // The flag is set before the call, so the result is marked cancelled and carries no partial
  // text.
  const PreparedManuscript given = PrepareManuscript("test.txt", yes);
  EXPECT_TRUE(given.cancelled);
  EXPECT_EQ(given.text, "");
}

// A mode command asks for a manuscript only when there is none; without one
// the view stays in free mode.
struct ModeCase {
  const char* name;
  int startMode;       // the settings' entry mode: free mode loads nothing
  int mode;            // the mode command
  const char* answer;  // the file dialog's answer; null for Cancel
  int expectedMode;
  int dialogs;
  bool fileError;          // the file error, naming the file, was shown
  const char* manuscript;  // the material afterwards
};

class EntryModeTest : public DocTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(EntryModeTest, AsksForAManuscriptOnlyWhenThereIsNone) {
  const ModeCase& c = GetParam();
  Write("test.txt", "abc");
  Write("b.txt", "a b,c\r\n");
  // Set before the document is made, as its first load depends on the mode.
  settings_.entryMode = c.startMode;
  CKtDoc doc(settings_, host_, work());
  ASSERT_TRUE(doc.OnNewDocument());
  const std::string title = host_.title;
  // With no answer the queue stays empty, which the host reports as Cancel.
  if (c.answer) host_.answers = {(fs::current_path() / c.answer).string()};
  EXPECT_EQ(doc.EntryModeFor(c.mode), c.expectedMode);
  EXPECT_EQ(host_.dialogs, c.dialogs);
  ASSERT_EQ(host_.fileErrors.size(), c.fileError ? 1u : 0u);
  // The condition also guards the index and the pointer: without a file error the list is empty
  // and the answer may be null.
  if (c.fileError) EXPECT_NE(host_.fileErrors[0].find(c.answer), std::string::npos) << host_.fileErrors[0];
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(*doc.manuscriptText, c.manuscript);
  // A manuscript loaded here reaches the views; the title stays.
  const bool loaded = c.dialogs == 1 && c.expectedMode != kFreeMode;
  // UnopenableFileStaysFree shows a dialog but ends in free mode, so it expects no update;
  // ManuscriptAlreadyThere needs no dialog and expects none either.
  EXPECT_EQ(host_.updates, loaded ? 1 : 0);
  if (loaded) EXPECT_EQ(doc.charColours.size(), doc.manuscriptText->size() + 1);
  EXPECT_EQ(host_.title, title);
}

// The last argument builds the test names from the case names, which GoogleTest requires to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ModeCommands, EntryModeTest,
    ::testing::Values(
        ModeCase{"FreeModeNeedsNothing", kFreeMode, kFreeMode, nullptr, kFreeMode, 0, false, ""},
        ModeCase{"ManuscriptAlreadyThere", kComparisonMode, kManuscriptMode, nullptr, kManuscriptMode, 0, false, "abc"},
        ModeCase{"CancelStaysFree", kFreeMode, kComparisonMode, nullptr, kFreeMode, 1, false, ""},
        ModeCase{"UnopenableFileStaysFree", kFreeMode, kManuscriptMode, "none.txt", kFreeMode, 1, true, ""},
        ModeCase{"ChosenFileIsNormalised", kFreeMode, kComparisonMode, "b.txt", kComparisonMode, 1, false,
                 "a\xA1\xA1"
                 "b\xA3\xAC"
                 "c"}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(DocTest, DrillLoadsSelectedTablesInOrder) {
  // The code is padded with spaces to four columns before its two-byte character. In the other
  // table four bytes of text follow the code directly.
  Write("1jm.uuu", "a   \xB0\xA1\r\n");
  Write("2zc.uuu", "ab\xB0\xA2\xB0\xA3\r\n");
  settings_.practiceKind = kDrillPractice;
  settings_.level1 = settings_.twoChar = true;
  CKtDoc doc(settings_, host_, work());
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_EQ(doc.codeEntries.size(), 2u);
  EXPECT_EQ(doc.codeEntries[0].code, "a");
  EXPECT_EQ(doc.codeEntries[1].code, "ab");
  // A second new document reads the tables anew rather than twice.
  ASSERT_TRUE(doc.OnNewDocument());
  // Appending to the old list would give 4 entries here.
  EXPECT_EQ(doc.codeEntries.size(), 2u);
}

// The working folder is where the document reads, wherever the process
// stands: here the current directory holds other files of the same names.
TEST_F(DocTest, MaterialNamedWithoutAFolderComesFromTheWorkingFolder) {
  fs::create_directory("work");
  // Both decoys differ from the files in work, so a read from the wrong folder would give
  // "not-this" or the code z.
  Write("test.txt", "not-this");
  Write("1jm.uuu", "z   \xB0\xA1\r\n");
  Write("work/test.txt", "abc");
  Write("work/1jm.uuu", "a   \xB0\xA1\r\n");
  const WorkFolder folder((fs::current_path() / "work").string());
  CKtDoc article(settings_, host_, folder);
  ASSERT_TRUE(article.OnNewDocument());
  EXPECT_EQ(*article.manuscriptText, "abc");
  EXPECT_EQ(article.manuscriptPath, "test.txt");  // the record and the title name it as given
  PracticeSettings drill = settings_;
  drill.practiceKind = kDrillPractice;
  drill.level1 = true;
  CKtDoc tables(drill, host_, folder);
  ASSERT_TRUE(tables.OnNewDocument());
  ASSERT_EQ(tables.codeEntries.size(), 1u);
  EXPECT_EQ(tables.codeEntries[0].code, "a");
  // An absolute path is read where it is.
  EXPECT_TRUE(article.OpenManuscript((fs::current_path() / "test.txt").string()));
  EXPECT_EQ(*article.manuscriptText, "not-this");
}

TEST_F(DocTest, DrillFailures) {
  Write("1jm.uuu", "a   \xB0\xA1\r\n");
  // A row of blanks yields no entry, so this table can be read and yet leaves nothing to practise.
  Write("2jm.uuu", "   \r\n");
  struct Case {
    const char* name;
    bool level1, level2, fullCode;
    std::vector<std::string> messages;
  } cases[] = {
      {"noTableSelected", false, false, false, {}},
      {"missingTable", true, false, true, {"文件错误"}},
      {"tablesWithoutEntries", false, true, false, {}},
  };
  for (const auto& c : cases) {
    FakeDocHost host;
    PracticeSettings s;
    s.practiceKind = kDrillPractice;
    s.level1 = c.level1;
    s.level2 = c.level2;
    s.fullCode = c.fullCode;
    CKtDoc doc(s, host, work());
    // All three cases fail, but only the missing table brings a message. There 1jm.uuu is present
    // and readable, and one absent table among those selected is still enough to fail the step.
    EXPECT_FALSE(doc.OnNewDocument()) << c.name;
    EXPECT_EQ(host.messages, c.messages) << c.name;
  }
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

TEST_F(DocTest, PreviewReadsTheBeginningUpToNul) {
  Write("text.txt", "ab\r\ncd");
  // The explicit length keeps the bytes after the null; built from the literal alone, the string
  // would end at "ab".
  Write("nul.txt", std::string("ab\0cd", 5));
  Write("empty.txt", "");
  fs::create_directory("folder");
  std::string big;
  for (int i = 0; i < 100; ++i) big += "\xD6\xD0";
  // The file has 1 + 100 * 2 = 201 bytes. The leading letter puts the characters at odd offsets,
  // so a limit of 10 falls between the two bytes of the fifth one.
  Write("big.txt", "a" + big);

  struct Case {
    const char* path;
    bool opened;
    std::string bytes;
    bool truncated;
  } cases[] = {
      {"text.txt", true, "ab\r\ncd", false}, {"nul.txt", true, "ab", false},    {"empty.txt", true, "", false},
      {"folder", false, "", false},          {"missing.txt", false, "", false},
  };
  for (const auto& c : cases) {
    const ManuscriptPreview preview = ReadManuscriptPreview(c.path, 10);
    EXPECT_EQ(preview.opened, c.opened) << c.path;
    EXPECT_EQ(preview.gbk, c.bytes) << c.path;
    // Stopping at a null does not count as truncation; only the limit of 10 bytes does, and none
    // of these files reaches it.
    EXPECT_EQ(preview.truncated, c.truncated) << c.path;
  }
  const ManuscriptPreview start = ReadManuscriptPreview("big.txt", 10);
  EXPECT_TRUE(start.truncated);
  // The size is that of the whole file, not of the part that was read.
  EXPECT_EQ(start.fileBytes, 201u);
}

}  // namespace
}  // namespace kt
