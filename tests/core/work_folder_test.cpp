// The choice of the working folder, its filling with the shipped material,
// and the start-up decisions that depend on the desktop session.
#include "core/setup/work_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "core/material/sample_tables.h"
#include "core/setup/shown_path.h"
#include "temp_folder.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// The first non-empty source wins: the option, then the environment, then the user data folder. An
// environment value of "" counts as unset, just like nullptr. The last case fixes the clean-up of
// the path: "/opt/a/../c/" loses "a/.." and keeps its closing slash, giving "/opt/c/".
TEST(WorkFolder, OptionThenEnvironmentThenUserDataFolder) {
  struct Case {
    const char* option;
    const char* environment;
    const char* expected;
  } cases[] = {
      {"/opt/a", "/env/b", "/opt/a"},       {"", "/env/b", "/env/b"},
      {"", "", "/home/u/.local/share/kt"},  {"", nullptr, "/home/u/.local/share/kt"},
      {"/opt/a/../c/", nullptr, "/opt/c/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseWorkFolder(c.option, c.environment, "/home/u/.local/share/kt"), c.expected)
        << "option '" << c.option << "'";
  }
}

// Both the option and the environment value are made absolute against the current directory;
// "/data" plays no part in either result.
TEST(WorkFolder, RelativeFolderIsTakenFromTheCurrentDirectory) {
  EXPECT_EQ(ChooseWorkFolder("practice", nullptr, "/data"), (fs::current_path() / "practice").string());
  EXPECT_EQ(ChooseWorkFolder("", "here/there", "/data"), (fs::current_path() / "here/there").string());
}

// The last component of the bin folder is replaced by share/kt/material. A closing slash must not
// count as a component of its own: "/opt/kt/bin/" has to lead to /opt/kt/share, not to
// /opt/kt/bin/share.
TEST(WorkFolder, MaterialLiesInShareBesideTheBinFolder) {
  EXPECT_EQ(MaterialFolderFor("/usr/bin"), "/usr/share/kt/material");
  EXPECT_EQ(MaterialFolderFor("/opt/kt/bin/"), "/opt/kt/share/kt/material");
  EXPECT_EQ(MaterialFolderFor("/work/build/dev/bin"), "/work/build/dev/share/kt/material");
}

// Each test starts in a fresh current directory holding only material/, so the relative paths
// below stay inside the temporary folder.
class FillTest : public InTempFolder {
 protected:
  // A file that cannot be opened reads as "", the same as an empty one, so tests that care whether
  // a file exists also ask Names or fs::exists.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A bare name such as "blocked" has an empty parent path, which is no folder to create. An
  // existing file is replaced.
  static void Put(const fs::path& p, const std::string& bytes) {
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  void SetUp() override {
    // Must come first: the relative paths after it are resolved in the temporary folder that the
    // base class sets up.
    InTempFolder::SetUp();
    Put("material/test.txt", "shipped text");
    // The bytes b0 a1 are not valid UTF-8, so a copy that went through a text conversion would not
    // compare equal.
    Put("material/1jm.uuu", "a\xb0\xa1\n");
    // A subfolder of the material is not copied; the exact name lists in the tests would show it
    // if it were.
    fs::create_directories("material/sub");
    Put("material/sub/ignored.txt", "x");
  }
  // Lists folders as well as files, so a left-over ".part" of either sort shows up. Sorted because
  // directory_iterator gives no fixed order.
  static std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// None of the parents of the target exist yet, so the whole chain from "home" down has to be made.
// The copied names are expected in name order.
TEST_F(FillTest, FirstStartMakesTheFolderAndCopiesEveryFile) {
  FillResult r = FillWorkFolder("material", "home/.local/share/kt");
  EXPECT_TRUE(r.folderReady);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(r.copied, (std::vector<std::string>{"1jm.uuu", "test.txt"}));
  EXPECT_EQ(Names("home/.local/share/kt"), (std::vector<std::string>{"1jm.uuu", "test.txt"}));
  EXPECT_EQ(Read("home/.local/share/kt/test.txt"), "shipped text");
  EXPECT_EQ(Read("home/.local/share/kt/1jm.uuu"), "a\xb0\xa1\n");
}

TEST_F(FillTest, TheUsersFilesAreNeverOverwritten) {
  Put("work/test.txt", "my own manuscript");
  // A dangling link: fs::exists follows it and says false, yet the name is taken. A check by
  // exists alone would treat the file as missing.
  fs::create_symlink("nowhere", "work/1jm.uuu");
  FillResult r = FillWorkFolder("material", "work");
  EXPECT_TRUE(r.folderReady);
  EXPECT_TRUE(r.copied.empty());
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(Read("work/test.txt"), "my own manuscript");
  EXPECT_TRUE(fs::is_symlink("work/1jm.uuu"));
  EXPECT_EQ(Names("work"), (std::vector<std::string>{"1jm.uuu", "test.txt"}));
}

TEST_F(FillTest, OnlyTheMissingFilesAreCopiedAndALeftOverPartIsCleared) {
  Put("work/test.txt", "kept");
  // What an interrupted copy leaves behind. It must neither stop the new copy nor remain beside
  // it, which the name list at the end checks.
  Put("work/1jm.uuu.part", "half");
  FillResult r = FillWorkFolder("material", "work");
  EXPECT_EQ(r.copied, (std::vector<std::string>{"1jm.uuu"}));
  EXPECT_EQ(Read("work/1jm.uuu"), "a\xb0\xa1\n");
  EXPECT_EQ(Read("work/test.txt"), "kept");
  EXPECT_EQ(Names("work"), (std::vector<std::string>{"1jm.uuu", "test.txt"}));
}

TEST_F(FillTest, AFailedCopyIsNamedAndTheOtherFilesStillCome) {
  // A folder where the copy would be written makes that one copy fail.
  fs::create_directories("work/test.txt.part");
  FillResult r = FillWorkFolder("material", "work");
  EXPECT_TRUE(r.folderReady);
  EXPECT_EQ(r.copied, (std::vector<std::string>{"1jm.uuu"}));
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].find("work/test.txt"), std::string::npos) << r.errors[0];
  // A failed copy may leave nothing under the final name: a later fill skips names that are taken,
  // so a partial file would stay for good.
  EXPECT_FALSE(fs::exists("work/test.txt"));
  EXPECT_TRUE(fs::is_directory("work/test.txt.part"));
}

TEST_F(FillTest, EveryFailedCopyIsNamedInOneReport) {
  // As on a full disk: every copy fails, and one report names them all.
  Put("material/2jm.uuu", "b");
  // The / binds tighter than +=, so ".part" is appended to the joined path without a separator:
  // "work/1jm.uuu.part".
  for (const char* name : {"1jm.uuu", "2jm.uuu", "test.txt"})
    fs::create_directories(fs::path("work") / name += ".part");
  FillResult r = FillWorkFolder("material", "work");
  EXPECT_TRUE(r.folderReady);
  EXPECT_TRUE(r.copied.empty());
  EXPECT_EQ(r.errors.size(), 3u);
  const std::string report = FillReport(r);
  // rfind with position 0 can only match at the very start, so this is a prefix test; the 3 in the
  // text is the count of errors.
  EXPECT_EQ(report.rfind("有 3 个练习材料文件没能复制到工作文件夹：", 0), 0u) << report;
  for (const char* name : {"work/1jm.uuu", "work/2jm.uuu", "work/test.txt"})
    EXPECT_NE(report.find(name), std::string::npos) << name << " in " << report;
  // One failure is told as it is; none, not at all.
  r.errors.resize(1);
  // With one error left there is no counting heading, just the error's own text.
  EXPECT_EQ(FillReport(r), r.errors[0]);
  EXPECT_EQ(FillReport(FillResult{}), "");
}

TEST_F(FillTest, FoldersNamedInAnyEncodingAreUsedAsTheirBytes) {
  const struct {
    const char* option;
    const char* environment;
    const char* folder;  // relative to the current directory
  } cases[] = {
      {"caf\xe9", nullptr, "caf\xe9"},                      // Latin-1
      {"", "caf\xe9/env", "caf\xe9/env"},                   // from KT_WORK_DIR
      {"\xb2\xe2\xca\xd4", "ignored", "\xb2\xe2\xca\xd4"},  // GBK 测试
      {"caf\xc3\xa9", nullptr, "caf\xc3\xa9"},              // UTF-8
      {"a\xff\xfe/b", nullptr, "a\xff\xfe/b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ShownPath(c.folder));
    const std::string chosen = ChooseWorkFolder(c.option, c.environment, "/home/u/.local/share/kt");
    // Compared as raw bytes: a conversion of the name to another encoding on the way would change
    // them.
    EXPECT_EQ(chosen, (fs::current_path() / c.folder).string());
    const FillResult r = FillWorkFolder("material", chosen);
    EXPECT_TRUE(r.folderReady);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(Read(fs::path(c.folder) / "test.txt"), "shipped text");
    // Removes from the first component down: for "caf\xe9/env" that is "caf\xe9", not just "env".
    // Otherwise the parent would remain and fail the check after the loop.
    fs::remove_all(fs::path(c.folder).begin()->string());
  }
  // No other folder was made beside them (a name mangled to U+FFFD).
  EXPECT_EQ(Names("."), (std::vector<std::string>{"material"}));
}

TEST_F(FillTest, AFailureNamesTheFolderWithItsOddBytesShown) {
  // A plain file where the parent folder should be, so "caf\xe9/kt" cannot be made.
  Put("caf\xe9", "a file in the way");
  const FillResult r = FillWorkFolder("material", "caf\xe9/kt");
  ASSERT_EQ(r.errors.size(), 1u);
  // The single byte E9 appears in the message as the four characters \xE9.
  EXPECT_NE(r.errors[0].find("“caf\\xE9/kt”"), std::string::npos) << r.errors[0];
}

// Missing material is no error. The result looks the same as when every file was already there:
// folder ready, nothing copied, no errors.
TEST_F(FillTest, WithoutMaterialTheFolderIsStillMade) {
  FillResult r = FillWorkFolder("no-such-material", "work");
  EXPECT_TRUE(r.folderReady);
  EXPECT_TRUE(r.copied.empty());
  EXPECT_TRUE(r.errors.empty());
  EXPECT_TRUE(fs::is_directory("work"));
}

// When the folder itself cannot be made there is one error, not one for each material file, and
// the file in the way is left intact.
TEST_F(FillTest, AFileInTheWayOfTheFolderIsReportedByName) {
  Put("blocked", "a file");
  FillResult r = FillWorkFolder("material", "blocked/kt");
  EXPECT_FALSE(r.folderReady);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].find("blocked/kt"), std::string::npos) << r.errors[0];
  EXPECT_EQ(Read("blocked"), "a file");
}

// A display counts as present when an X11 or Wayland display is named or a platform was chosen.
// XCB is preferred only if the session shows a sign of Wayland, an X11 display is named and the
// user chose no platform.
TEST(Session, DisplayAndXWaylandChoice) {
  struct Case {
    SessionEnvironment env;
    bool display, xcb;
  } cases[] = {
      {{"", "x11", "", ":0", false}, true, false},
      {{"", "wayland", "wayland-0", ":0", false}, true, true},
      // Some sessions set only WAYLAND_DISPLAY, not the session type.
      {{"", "", "wayland-0", ":1", false}, true, true},
      {{"", "wayland", "", ":0", false}, true, true},
      // No XWayland: stay on Wayland rather than fail.
      {{"", "wayland", "wayland-0", "", false}, true, false},
      // The user's own choice stands, in the environment or as -platform.
      {{"wayland", "wayland", "wayland-0", ":0", false}, true, false},
      {{"", "wayland", "wayland-0", ":0", true}, true, false},
      {{"offscreen", "", "", "", false}, true, false},
      {{"", "tty", "", "", false}, false, false},
      {{"", "", "", "", true}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("session '" + c.env.sessionType + "' wayland '" + c.env.waylandDisplay + "' x11 '" + c.env.x11Display +
                 "' platform '" + c.env.qpaPlatform + "'");
    EXPECT_EQ(HasDisplay(c.env), c.display);
    EXPECT_EQ(PreferXcb(c.env), c.xcb);
  }
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

// The shipped sample tables are told from tables of the user's own: the
// working folder must hold at least one table, each the shipped one.
class SampleTablesTest : public InTempFolder {};

TEST_F(SampleTablesTest, OnlyTheShippedSamplesCount) {
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> work;  // table files in the working folder
    bool materialKnown;
    bool samples;
  } cases[] = {
      {"the six samples",
       {{"1jm.uuu", "a   A"},
        {"2jm.uuu", "ab  B"},
        {"Qmz.uuu", "abcdC"},
        {"2zc.uuu", "abcdCC"},
        {"3zc.uuu", "abcdCCC"},
        {"4zc.uuu", "abcdCCCC"}},
       true,
       true},
      {"two samples, the rest deleted", {{"1jm.uuu", "a   A"}, {"Qmz.uuu", "abcdC"}}, true, true},
      {"one table the user's own", {{"1jm.uuu", "a   A"}, {"Qmz.uuu", "abcdX"}}, true, false},
      {"no table at all", {}, true, false},
      {"the shipped material not known", {{"1jm.uuu", "a   A"}}, false, false},
  };
  const fs::path material = fs::current_path() / "material";
  const fs::path work = fs::current_path() / "work";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one temporary folder. Without this, tables of the first case would still lie
    // there when "no table at all" is tried.
    fs::remove_all(material);
    fs::remove_all(work);
    fs::create_directories(material);
    fs::create_directories(work);
    const std::pair<const char*, const char*> shipped[] = {{"1jm.uuu", "a   A"},   {"2jm.uuu", "ab  B"},
                                                           {"Qmz.uuu", "abcdC"},   {"2zc.uuu", "abcdCC"},
                                                           {"3zc.uuu", "abcdCCC"}, {"4zc.uuu", "abcdCCCC"}};
    for (const auto& [name, bytes] : shipped) Write((material / name).string(), bytes);
    for (const auto& [name, bytes] : c.work) Write((work / name).string(), bytes);
    // The material files are on disk in every case; in the last one the WorkFolder is merely not
    // told where, and a matching table alone is then not enough.
    const WorkFolder folder(work.string(), c.materialKnown ? material.string() : std::string());
    EXPECT_EQ(UsesSampleTables(folder), c.samples);
  }
}

}  // namespace
}  // namespace kt
