// kt's command line read from argv's bytes: the practice's options, Qt's
// own, and the table import's stricter line, with paths kept as the bytes
// they were given as.
#include "core/setup/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/setup/shown_path.h"
#include "core/tables/listed_table.h"

namespace kt {
namespace {

using A = CommandLine;

// The rows also settle which argument wins. One dash reads like two, a repeated --work-dir takes
// the last folder, and help wins over version and over an import. A repeated --import-table is an
// error instead. After a bare "--", "-x" is no longer an option but a stray argument.
TEST(CommandLine, ReadsEveryFormAndNamesWhatIsWrong) {
  // The platform flag comes last with a default, so only the rows that choose a platform need to
  // give it.
  const struct {
    std::vector<std::string> arguments;
    CommandLine::Action action;
    std::string workDir, source, into, error;
    bool platform = false;
  } cases[] = {
      {{}, A::Run, "", "", "", ""},
      {{"--help"}, A::ShowHelp, "", "", "", ""},
      {{"-h", "--version"}, A::ShowHelp, "", "", "", ""},
      {{"-v"}, A::ShowVersion, "", "", "", ""},
      {{"--work-dir", "/tmp/p"}, A::Run, "/tmp/p", "", "", ""},
      {{"--work-dir=rel"}, A::Run, "rel", "", "", ""},
      {{"-work-dir", "/a", "--work-dir", "/b"}, A::Run, "/b", "", "", ""},
      // A folder named in another encoding is used as its bytes.
      {{"--work-dir", "/tmp/caf\xe9"}, A::Run, "/tmp/caf\xe9", "", "", ""},
      {{"--work-dir=/tmp/caf\xc3\xa9"}, A::Run, "/tmp/caf\xc3\xa9", "", "", ""},
      {{"-platform", "xcb", "-style", "Fusion"}, A::Run, "", "", "", "", true},
      {{"--platform=offscreen", "-reverse"}, A::Run, "", "", "", "", true},
      {{"--frobnicate"}, A::Error, "", "", "", "Unknown option 'frobnicate'."},
      {{"--work-dir"}, A::Error, "", "", "", "Missing value after '--work-dir'."},
      {{"--work-dir="}, A::Error, "", "", "", "--work-dir needs a folder."},
      {{"--help=yes"}, A::Error, "", "", "", "Unexpected value after '--help'."},
      {{"notes.txt"}, A::Error, "", "", "", "Unexpected argument 'notes.txt'."},
      {{"caf\xe9.txt"}, A::Error, "", "", "", "Unexpected argument 'caf\\xE9.txt'."},
      {{"--", "-x"}, A::Error, "", "", "", "Unexpected argument '-x'."},
      {{"-"}, A::Error, "", "", "", "Unexpected argument '-'."},
      {{"--into", "d"}, A::Error, "", "", "", "--into goes with --import-table."},
      // The table import: paths as bytes, and nothing else on its line.
      {{"--import-table", "t.db"}, A::ImportTable, "", "t.db", "", ""},
      {{"--into=/o", "--import-table", "caf\xe9.db"}, A::ImportTable, "", "caf\xe9.db", "/o", ""},
      {{"--import-table", "t.db", "--into", "/tmp/caf\xe9"}, A::ImportTable, "", "t.db", "/tmp/caf\xe9", ""},
      {{"--import-table", "t.db", "--help"}, A::ShowHelp, "", "t.db", "", ""},
      {{"--import-table"}, A::Error, "", "", "", "Missing value after '--import-table'."},
      {{"--import-table="}, A::Error, "", "", "", "--import-table needs a table file."},
      {{"--import-table", "t.db", "--into"}, A::Error, "", "", "", "Missing value after '--into'."},
      {{"--import-table", "t.db", "--into="}, A::Error, "", "", "", "--into needs a folder."},
      {{"--import-table", "t.db", "--intoo", "d"},
       A::Error,
       "",
       "",
       "",
       "Unknown option 'intoo'. With --import-table, the only other option is --into DIR."},
      {{"--import-table", "t.db", "d"},
       A::Error,
       "",
       "",
       "",
       "Unexpected argument 'd'. With --import-table, the only other option is --into DIR."},
      {{"--import-table", "t.db", "--work-dir", "w"},
       A::Error,
       "",
       "",
       "",
       "'--work-dir' has no use here. With --import-table, the only other option is --into DIR."},
      {{"--import-table", "a.db", "--import-table", "b.db"},
       A::Error,
       "",
       "",
       "",
       "--import-table is given twice. With --import-table, the only other option is --into DIR."},
  };
  for (const auto& c : cases) {
    std::string line;
    // Arguments may hold bytes that are not UTF-8, so they are escaped to keep the trace readable:
    // caf followed by the byte E9 appears as caf\xE9.
    for (const std::string& a : c.arguments) line += " " + ShownPath(a);
    SCOPED_TRACE("kt" + line);
    // The list starts after the program's name, so an empty one means kt was started with no
    // arguments, which is an ordinary run.
    const CommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.error, c.error);
    // For an error only the action and the message are settled. The empty strings in those rows
    // say nothing about what the other fields hold, so the checks below are skipped.
    if (parsed.action == A::Error) continue;
    EXPECT_EQ(parsed.workDir, c.workDir);
    EXPECT_EQ(parsed.importSource, c.source);
    EXPECT_EQ(parsed.importInto, c.into);
    EXPECT_EQ(parsed.platformChosen, c.platform);
  }
}

TEST(CommandLine, HelpNamesEveryOptionAndWhatSourceMayBe) {
  const std::string help = CommandLineHelp();
  // Each part is matched literally, including the angle brackets of the value names, so rewording
  // the help can break this test even when the options stay the same.
  for (const char* part : {"Usage: kt [options]", "--help", "--version", "--work-dir <DIR>", "KT_WORK_DIR", "XWayland",
                           "QT_QPA_PLATFORM", "--import-table <SOURCE>", "--into <DIR>", "wbx.main.dict"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  // Qt's own options are accepted but not advertised.
  EXPECT_EQ(help.find("stylesheet"), std::string::npos);
}

TEST(CommandLine, SourceMayBeTheFileNameTheImportDialogLists) {
  // The order matters here: two entries share the file name wbx.main.dict, and the lookup is
  // expected to return the earlier one. Sorting this list differently would change the expected
  // path.
  const std::vector<FoundTable> listed = {{"/home/u/.local/share/fcitx5/table/wbx.main.dict", TableFormat::Libime},
                                          {"/usr/share/libime/wbx.main.dict", TableFormat::Libime},
                                          {"/usr/share/rime-data/wubi86.dict.yaml", TableFormat::Rime}};
  // A name has to equal the whole last part of a listed path. "wubi86" fails because the extension
  // is missing, and "libime/wbx.main.dict" fails because it brings a folder along, although a
  // listed path ends in exactly that.
  const struct {
    const char* name;
    const char* path;  // null when none is
  } cases[] = {
      {"wbx.main.dict", "/home/u/.local/share/fcitx5/table/wbx.main.dict"},  // the user's own first
      {"wubi86.dict.yaml", "/usr/share/rime-data/wubi86.dict.yaml"},
      {"wubi86", nullptr},
      {"libime/wbx.main.dict", nullptr},
      {"", nullptr},
      {"..", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<FoundTable> found = ListedTableNamed(c.name, listed);
    // "none" stands for a missing match on both sides, so an empty optional is not dereferenced
    // and a null path is not turned into a string. When the two differ, the failure message shows
    // the path that was found.
    EXPECT_EQ(found ? found->path : std::string("none"), c.path ? c.path : "none") << c.name;
  }
}

TEST(ShownPath, EscapesOnlyWhatIsNotUtf8) {
  // A sequence can have the right shape and still be refused for the value it decodes to: C0 AF
  // gives 2F, which fits in one byte, ED A0 80 gives D800, and F4 90 80 80 gives 110000, one past
  // the last code point. Every byte of a refused sequence is escaped, each as a backslash, an x
  // and two capital hex digits. A NUL is valid UTF-8 and passes through unchanged; its row gives
  // the length 3 so that the string does not end at it.
  const struct {
    std::string path, shown;
  } cases[] = {
      {"/tmp/caf\xc3\xa9", "/tmp/caf\xc3\xa9"},
      {"/tmp/caf\xe9", "/tmp/caf\\xE9"},
      {"\xe7\xbb\x83\xe4\xb9\xa0", "\xe7\xbb\x83\xe4\xb9\xa0"},  // 练习
      {"\xe7\xbb", "\\xE7\\xBB"},                                // a character cut short
      {"\xc0\xaf", "\\xC0\\xAF"},                                // an overlong "/"
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                       // a surrogate
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},              // above U+10FFFF
      {"\xf0\x9f\x98\x80!", "\xf0\x9f\x98\x80!"},                // four bytes
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownPath(c.path), c.shown);
}

}  // namespace
}  // namespace kt
