// The teacher's command line of the class database and the learner's and
// the teacher's window options: every step with its values, and each
// mistake named before any server is reached.
#include "core/setup/class_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/setup/command_line.h"

namespace kt {
namespace {

// Local times as if the machine were on UTC, so that the cases hold anywhere.
std::time_t AsUtc(std::tm& tm) { return timegm(&tm); }

// Good lines and mistakes share one table and one loop. A good row has an empty error and goes on
// to the values the command must hold; a mistake's row ends after its message, which is compared
// word for word.
TEST(ClassAdminLine, ReadsEveryStepAndNamesWhatIsWrong) {
  using S = ClassAdminCommand;
  // Rows fill these members by position and trailing ones keep their defaults, so a member added
  // in the middle would shift the values of the rows below. The results row with out.csv has to
  // spell out an empty file and empty passwords to reach csv.
  const struct {
    std::vector<std::string> arguments;
    std::string error{};  // empty: the line is good
    S::Step step = S::Init;
    // Without --passwords the expected passwords file is derived from the students' list: 班/学生.csv
    // gives 班/学生-初始密码.csv in the same folder. The leading dot of .hidden does not count as the
    // start of an extension, so that name is kept whole.
    std::string file{}, title{}, passwords{}, csv{};
    // In the rows below mode is 0 for comparison, 1 for manuscript and 2 for free; limitKind is 0
    // for --time and 1 for --count.
    int mode = 0, limitKind = 0;
    // A double because --count accepts fractions such as 1.5, while --time 2.5 is refused.
    double limit = 0;
    // Seconds since 1970, with 0 for a line without --from. 2027-03-01 alone means midnight,
    // 1803859200; 08:00 adds 8 * 3600 and gives 1803888000.
    std::time_t from = 0, until = 0;
  } cases[] = {
      {{"--class-admin", "kt", "init"}, ""},
      {{"init", "--class-admin=service=kt sslmode=require"}, ""},
      {{"--class-admin", "kt", "add-students", "班/学生.csv"},
       "",
       S::AddStudents,
       "班/学生.csv",
       "",
       "班/学生-初始密码.csv"},
      {{"--class-admin", "kt", "add-students", "list", "--passwords", "/root/p.csv"},
       "",
       S::AddStudents,
       "list",
       "",
       "/root/p.csv"},
      {{"--class-admin", "kt", "add-students", ".hidden"}, "", S::AddStudents, ".hidden", "", ".hidden-初始密码.csv"},
      {{"--class-admin", "kt", "publish", "期中测验", "a.txt", "--mode", "free", "--time", "10"},
       "",
       S::Publish,
       "a.txt",
       "期中测验",
       "",
       "",
       2,
       0,
       10},
      {{"--class-admin", "kt", "publish", "T", "a.txt", "--mode=comparison", "--count=500", "--from",
        "2027-03-01 08:00", "--until", "2027-03-01T09:30"},
       "",
       S::Publish,
       "a.txt",
       "T",
       "",
       "",
       0,
       1,
       500,
       1803888000,
       1803893400},
      {{"--class-admin", "kt", "publish", "T", "a.txt", "--mode", "manuscript", "--count", "1.5", "--from",
        "2027-03-01"},
       "",
       S::Publish,
       "a.txt",
       "T",
       "",
       "",
       1,
       1,
       1.5,
       1803859200,
       1803859200 + kDefaultOpenSeconds},
      {{"--class-admin", "kt", "results", "期中测验"}, "", S::Results, "", "期中测验"},
      {{"--class-admin", "kt", "results", "T", "--csv", "out.csv"}, "", S::Results, "", "T", "", "out.csv"},
      // Mistakes.
      {{"--class-admin", "kt"}, "--class-admin needs a step: init, add-students, publish or results."},
      {{"--class-admin"}, "Missing value after '--class-admin'."},
      {{"--class-admin=", "init"}, "--class-admin needs the class's connection."},
      {{"--class-admin", "kt", "drop"}, "Unknown step 'drop': init, add-students, publish or results."},
      {{"--class-admin", "kt", "init", "extra"}, "Unexpected argument 'extra'."},
      {{"--class-admin", "kt", "add-students"}, "add-students needs the students' CSV file."},
      {{"--class-admin", "kt", "publish", "T"}, "publish needs a title and a manuscript file."},
      {{"--class-admin", "kt", "publish", "T", "a.txt", "--time", "5"},
       "publish needs --mode comparison, manuscript or free."},
      {{"--class-admin", "kt", "publish", "T", "a.txt", "--mode", "fast", "--time", "5"},
       "Unknown mode 'fast': comparison, manuscript or free."},
      {{"--class-admin", "kt", "publish", "T", "a.txt", "--mode", "free"},
       "publish needs one limit: --time MINUTES or --count CHARACTERS."},
      {{"--class-admin", "kt", "publish", "T", "a.txt", "--mode", "free", "--time", "5", "--count", "9"},
       "publish needs one limit: --time MINUTES or --count CHARACTERS."},
      {{"--class-admin", "kt", "publish", "T", "a.txt", "--mode", "free", "--time", "2.5"},
       "--time needs whole minutes above 0."},
      {{"--class-admin", "kt", "publish", "T", "a.txt", "--mode", "free", "--count", "-3"},
       "--count needs a number of characters above 0."},
      {{"--class-admin", "kt", "publish", "T", "a.txt", "--mode", "free", "--time", "5", "--from", "2027-02-30"},
       "--from needs a time as YYYY-MM-DD HH:MM."},
      {{"--class-admin", "kt", "publish", "T", "a.txt", "--mode", "free", "--time", "5", "--until", "tomorrow"},
       "--until needs a time as YYYY-MM-DD HH:MM."},
      {{"--class-admin", "kt", "publish", "T", "a.txt", "--mode", "free", "--time", "5", "--from", "2027-03-02",
        "--until", "2027-03-01 23:00"},
       "--until must come after --from."},
      {{"--class-admin", "kt", "publish", "T", "a.txt", "--mode", "free", "--time", "5", "--until", "2020-01-01"},
       "--until is past already."},
      {{"--class-admin", "kt", "publish", "", "a.txt", "--mode", "free", "--time", "5"},
       "A test's title may not be empty."},
      {{"--class-admin", "kt", "init", "--csv", "x"}, "--csv goes with results."},
      {{"--class-admin", "kt", "results", "T", "--csv", "a", "--csv", "b"}, "--csv is given twice."},
      {{"--class-admin", "kt", "init", "--work-dir", "/tmp"}, "Unknown option '--work-dir'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    // The conversion is handed in here; timegm on its own would turn 2027-02-30 into 2 March, so
    // the row with that date shows that the parser refuses it instead of letting it roll over.
    const ClassAdminLine line = ParseClassAdminLine(c.arguments, AsUtc);
    EXPECT_EQ(line.error, c.error);
    // A line yields either a command or an error, not both. A failed ASSERT leaves the whole test,
    // so the rows after it are not run.
    ASSERT_EQ(line.command.has_value(), c.error.empty());
    // Rows of mistakes end here, as there is no command to dereference.
    if (!line.command) continue;
    const ClassAdminCommand& got = *line.command;
    // These five are compared for every step, so a value that a step does not use must stay empty,
    // such as passwordsFile after publish.
    EXPECT_EQ(got.step, c.step);
    EXPECT_EQ(got.file, c.file);
    EXPECT_EQ(got.title, c.title);
    EXPECT_EQ(got.passwordsFile, c.passwords);
    EXPECT_EQ(got.csvFile, c.csv);
    if (c.step != S::Publish) continue;
    EXPECT_EQ(got.entryMode, c.mode);
    EXPECT_EQ(got.limitKind, c.limitKind);
    EXPECT_DOUBLE_EQ(got.limitValue, c.limit);
    EXPECT_EQ(got.openFrom, c.from);
    // Without --from the default end depends on the clock and has no fixed value to compare with;
    // the next test covers that case. A row giving --until alone would not have its end checked
    // here.
    if (c.from) {
      EXPECT_EQ(got.openUntil, c.until);
    }
  }
}

TEST(ClassAdminLine, ATestOpenFromNowIsOpenForADay) {
  // Read before the parse, so that it and the second reading below enclose the moment at which the
  // parser looks at the clock. Comparing with a single reading would fail whenever a second ticks
  // over in between.
  const std::time_t before = std::time(nullptr);
  const ClassAdminLine line =
      ParseClassAdminLine({"--class-admin", "kt", "publish", "T", "a", "--mode", "free", "--time", "1"});
  ASSERT_TRUE(line.command);
  // An open start stays 0 and is not replaced by the present time, although the end is counted
  // from now.
  EXPECT_EQ(line.command->openFrom, 0);
  EXPECT_GE(line.command->openUntil, before + kDefaultOpenSeconds);
  EXPECT_LE(line.command->openUntil, std::time(nullptr) + kDefaultOpenSeconds);
}

// An option is not taken as the value of --class: in --class --class kt the second one counts as a
// repeat, not as a connection.
TEST(CommandLine, TheClassOptionsChooseWhatKtDoes) {
  using A = CommandLine;
  const struct {
    std::vector<std::string> arguments;
    A::Action action;
    // The connection of an admin line is expected to be empty here, while --help after
    // --class-teacher kt still leaves kt in place.
    std::string connection{}, error{};
  } cases[] = {
      {{"--class", "kt"}, A::Run, "kt"},
      {{"--class=host=/tmp dbname=kt", "--work-dir", "/tmp/w"}, A::Run, "host=/tmp dbname=kt"},
      {{"--class-teacher", "postgresql://t@db/kt"}, A::ClassTeacher, "postgresql://t@db/kt"},
      {{"--class-teacher", "kt", "--help"}, A::ShowHelp, "kt"},
      {{"--class-admin", "kt", "init", "--help"}, A::ShowHelp, ""},
      {{"--class-admin", "kt", "init"}, A::ClassAdmin, ""},
      {{"--class", "a", "--class-teacher", "b"}, A::Error, "", "--class and --class-teacher are not given together."},
      {{"--class", "a", "--class", "b"}, A::Error, "", "--class is given twice."},
      {{"--class="}, A::Error, "", "--class needs the class's connection."},
      {{"--class", "--class"}, A::Error, "", "--class is given twice."},
      {{"--class", "--class", "kt"}, A::Error, "", "--class is given twice."},
      {{"--class", "--class-teacher", "kt"}, A::Error, "", "--class and --class-teacher are not given together."},
      {{"--class-admin", "kt"}, A::Error, "", "--class-admin needs a step: init, add-students, publish or results."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.error, c.error);
    // Holds for errors too: with --class a --class-teacher b the connection must be empty,
    // although a was given first.
    EXPECT_EQ(parsed.classConnection, c.connection);
  }
  // The table checks only the action of an admin line; this shows that the values of its step come
  // through as well.
  EXPECT_EQ(ParseCommandLine({"--class-admin", "kt", "results", "T"}).classAdmin.title, "T");
  // A bare --class takes the class kept from the last test.
  for (const std::vector<std::string>& bare :
       {std::vector<std::string>{"--class"}, {"--class", "--work-dir", "/w"}, {"--work-dir=/w", "-class"}}) {
    const CommandLine parsed = ParseCommandLine(bare);
    EXPECT_EQ(parsed.action, A::Run) << parsed.error;
    // This flag tells a bare --class from a line without the option, since the connection is empty
    // in both. Writing --class= with nothing after it is an error instead.
    EXPECT_TRUE(parsed.keptClass);
    EXPECT_EQ(parsed.classConnection, "");
  }
  // The option after a bare --class is still read with its own value and not swallowed as the
  // connection.
  EXPECT_EQ(ParseCommandLine({"--class", "--work-dir", "/w"}).workDir, "/w");
  EXPECT_FALSE(ParseCommandLine({"--class", "kt"}).keptClass);
}

// Looks for fragments only, so the text around them can change freely.
TEST(CommandLine, HelpNamesTheClassOptions) {
  const std::string help = CommandLineHelp();
  for (const char* part :
       {"--class <CONNECTION>", "--class-teacher <CONNECTION>", "--class-admin <CONNECTION> STEP", "init",
        "add-students FILE.csv", "publish TITLE MANUSCRIPT", "results TITLE [--csv FILE]", "~/.pgpass", "待上传成绩"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace kt
