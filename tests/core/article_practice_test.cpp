// Whole practice runs in the article view, replayed tick by tick with an
// injected clock, in a temporary working folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "core/article/article_practice.h"
#include "core/text/gbk.h"
#include "fakes.h"
#include "recorded_runs.h"
#include "temp_folder.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

std::tm Utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return tm;
}

class ArticlePracticeTest : public InTempFolder {
 protected:
  ArticlePractice& Start(const std::string& manuscriptUtf8, int limitKind = kNoLimit, int minutes = 0,
                         float count = 0) {
    PracticeSettings s;
    s.entryMode = settingsMode_;
    s.limitKind = limitKind;
    s.timeLimitMinutes = minutes;
    s.countLimit = count;
    manuscript_ = gbk::FromUtf8(manuscriptUtf8);
    colours_.assign(manuscript_.size() + 1, CharMark::None);
    practice_ = std::make_unique<ArticlePractice>(s, work(), colours_, host_, panels_, painter_);
    practice_->SetManuscript(manuscript_);
    return *practice_;
  }
  void Type(const std::string& utf8) {
    for (char b : gbk::FromUtf8(utf8)) practice_->OnChar(static_cast<unsigned char>(b));
  }
  void Tick() {
    ++host_.now;
    practice_->OnTimer();
  }
  static std::string ReadFile(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  std::string manuscript_;
  CharMarks colours_;
  FakePracticeHost host_;
  FakePanels panels_;
  FakeArticlePainter painter_;
  std::unique_ptr<ArticlePractice> practice_;
  int settingsMode_ = kComparisonMode;
};

TEST_F(ArticlePracticeTest, FiveMinuteRunWritesTheScoreFileByteForByte) {
  ArticlePractice& p = Start("中文", kTimeLimit, 5);
  // The worked example's figures, reached just before the limit.
  std::tm start = Utc(2000, 9, 30, 8, 5, 3), beforeStop = Utc(2000, 9, 30, 8, 9, 59);
  host_.now = timegm(&start);
  PracticeTestAccess::SetRunState(p, RunState::Running);
  PracticeTestAccess::Stats(p).startTime = host_.now;
  PracticeTestAccess::Stats(p).singleByteTyped = 1;
  PracticeTestAccess::Stats(p).doubleByteTyped = 250;
  PracticeTestAccess::Stats(p).singleByteErrors = 1;
  PracticeTestAccess::Stats(p).doubleByteErrors = 3;
  PracticeTestAccess::Stats(p).elapsedSeconds = 299;
  PracticeTestAccess::Stats(p).maxSpeed = 80;
  PracticeTestAccess::Stats(p).speedHistory.fill(247);  // no new top at the last tick
  PracticeTestAccess::Typed(p).AppendDouble(0xD6, 0xD0);
  PracticeTestAccess::Typed(p).AppendSingle('a');
  host_.now = timegm(&beforeStop);
  Tick();

  EXPECT_TRUE(host_.questions.empty());
  ASSERT_EQ(host_.reports.size(), 1u);
  EXPECT_EQ(host_.reports[0], "成绩报告|测试时间已到，你的测试成绩为：\n\n平均速度 49.4个/分  最高速度 80.0个/分");
  EXPECT_EQ(panels_.Remain(RemainId::Time), "0秒");
  EXPECT_EQ(panels_.Stats(StatsId::Elapsed), "5分0秒");
  const std::string expected = gbk::FromUtf8(
                                   "#开始时间 2000年9月30日8点5分3秒\n"
                                   "#结束时间 2000年9月30日8点10分0秒\n"
                                   "#输入总字数 250.5\n"
                                   "#有效字数 247.0\n"
                                   "#错误字数 3.5\n"
                                   "#输入总时间 300秒\n"
                                   "#平均速度 49.4个/分\n"
                                   "#最高速度 80.0个/分\n") +
                               "\xD6\xD0"
                               "a";
  EXPECT_EQ(ReadFile("score.sco"), expected);
  EXPECT_FALSE(p.run().IsRunning());
  EXPECT_TRUE(p.CanRestart());
  EXPECT_FALSE(p.run().AcceptsInput());
  EXPECT_TRUE(p.enteredText().empty());
  EXPECT_FALSE(host_.timerOn);
}

TEST_F(ArticlePracticeTest, SpeedsAtTheTenthAndEleventhSecond) {
  ArticlePractice& p = Start(std::string(40, 'a'));
  // Letters typed by the end of each second: 3 characters at second 1, 8 at
  // second 9, 20 at second 10, 24 at second 11.
  const std::map<int, int> lettersBy = {{1, 6}, {9, 16}, {10, 40}, {11, 48}};
  int typed = 0;
  for (int e = 1; e <= 10; ++e) {
    if (auto it = lettersBy.find(e); it != lettersBy.end())
      for (; typed < it->second; ++typed) Type("a");
    Tick();
  }
  EXPECT_EQ(panels_.Stats(StatsId::Instant), "120.0个/分");
  EXPECT_EQ(panels_.Stats(StatsId::Top), "120.0个/分");
  // The manuscript of 40 letters was typed through once: a new pass.
  EXPECT_EQ(painter_.fromTop, 1);
  for (; typed < 48; ++typed) Type("a");
  Tick();
  EXPECT_EQ(panels_.Stats(StatsId::Instant), "126.0个/分");
  EXPECT_EQ(panels_.Stats(StatsId::Top), "126.0个/分");
  EXPECT_EQ(p.stats().elapsedSeconds, 11);
}

TEST_F(ArticlePracticeTest, CountLimitStopsAtOnceWithoutAQuestion) {
  ArticlePractice& p = Start("中文字", kCountLimit, 0, 2);
  Type("中");
  EXPECT_EQ(panels_.Remain(RemainId::Count), "1.0");
  EXPECT_TRUE(host_.reports.empty());
  Type("文");
  EXPECT_TRUE(host_.questions.empty());
  ASSERT_EQ(host_.reports.size(), 1u);
  EXPECT_EQ(host_.reports[0].rfind("成绩报告|已测试完规定的字数，", 0), 0u);
  EXPECT_EQ(panels_.Remain(RemainId::Count), "0.0");
  EXPECT_FALSE(p.run().AcceptsInput());
  Type("字");
  EXPECT_EQ(p.stats().doubleByteTyped, 2);
  EXPECT_TRUE(fs::exists("score.sco"));
}

TEST_F(ArticlePracticeTest, RefusedStopGoesOnAndAddsTheSecondsItStoodOpen) {
  ArticlePractice& p = Start("abcdef");
  p.StopPractice();  // not running: the command is disabled
  EXPECT_TRUE(host_.questions.empty());
  Type("a");
  Tick();
  host_.answers = {false};
  host_.secondsQuestionStandsOpen = 7;
  p.StopPractice();
  EXPECT_EQ(host_.questions, std::vector<std::string>{"停止|是否停止当前练习"});
  EXPECT_TRUE(p.run().IsRunning());
  EXPECT_TRUE(host_.timerOn);
  EXPECT_EQ(p.stats().elapsedSeconds, 8);
  EXPECT_TRUE(host_.reports.empty());
  Tick();
  EXPECT_EQ(panels_.Stats(StatsId::Elapsed), "0分9秒");
}

TEST_F(ArticlePracticeTest, RefusedStopCountsTheTimeOpenWhateverTheWallClockDid) {
  struct Case {
    int secondsOpen, wallClockShift, added;
  } cases[] = {
      {0, -1, 0},     // set back by a second: nothing, not a day less a second
      {2, -3600, 2},  // set back by an hour
      {3, 3600, 3},   // set forward by an hour
      {7, 0, 7},
  };
  for (const Case& c : cases) {
    ArticlePractice& p = Start("abcdef", kTimeLimit, 1);
    Type("a");
    Tick();
    host_.answers = {false};
    host_.secondsQuestionStandsOpen = c.secondsOpen;
    host_.wallClockShiftWhileAsking = c.wallClockShift;
    p.StopPractice();
    EXPECT_EQ(p.stats().elapsedSeconds, 1 + c.added) << c.wallClockShift;
    Tick();
    // The next tick of a one-minute run goes on.
    EXPECT_TRUE(p.run().IsRunning()) << c.wallClockShift;
    EXPECT_EQ(panels_.Remain(RemainId::Time), std::to_string(60 - 2 - c.added) + "秒");
  }
}

TEST_F(ArticlePracticeTest, AcceptedStopReportsAndKeepsOnlyTheLastRun) {
  ArticlePractice& p = Start("abcdef");
  Type("ab");
  Tick();
  Tick();
  p.StopPractice();
  ASSERT_EQ(host_.reports.size(), 1u);
  EXPECT_EQ(host_.reports[0], "成绩报告|测试结束，你的测试成绩为：\n\n平均速度 30.0个/分  最高速度 0.0个/分");
  EXPECT_TRUE(p.CanRestart());
  EXPECT_EQ(painter_.cleared, 1);

  p.RestartPractice();
  Type("xyz");
  Tick();
  p.StopPractice();
  const std::string file = ReadFile("score.sco");
  EXPECT_NE(file.find(gbk::FromUtf8("#输入总字数 1.5\n#有效字数 0.0\n#错误字数 1.5\n")), std::string::npos);
  EXPECT_EQ(file.substr(file.size() - 3), "xyz");
}

TEST_F(ArticlePracticeTest, StopBeforeTheFirstTickReportsNoSpeed) {
  ArticlePractice& p = Start("abc");
  Type("a");
  p.StopPractice();
  ASSERT_EQ(host_.reports.size(), 1u);
  EXPECT_NE(host_.reports[0].find("平均速度 0.0个/分"), std::string::npos);
  EXPECT_NE(ReadFile("score.sco").find(gbk::FromUtf8("#平均速度 0.0个/分\n")), std::string::npos);
}

TEST_F(ArticlePracticeTest, RestartResetsFiguresAndPanels) {
  ArticlePractice& p = Start("abc", kCountLimit, 0, 1);
  Type("ab");
  ASSERT_FALSE(p.run().AcceptsInput());
  PracticeTestAccess::Stats(p).keystrokes = 9;
  p.RestartPractice();
  EXPECT_TRUE(p.run().AcceptsInput());
  EXPECT_EQ(p.stats().singleByteTyped, 0);
  EXPECT_EQ(p.stats().keystrokes, 0);
  EXPECT_EQ(p.stats().speedHistoryIndex, 1);
  EXPECT_EQ(panels_.Stats(StatsId::Typed), "0.0个");
  EXPECT_EQ(panels_.Stats(StatsId::Keystrokes), "0个");
  EXPECT_EQ(panels_.Remain(RemainId::Count), "");
  EXPECT_EQ(panels_.Remain(RemainId::Time), "");
  // Restart stays possible until typing starts again.
  EXPECT_TRUE(p.CanRestart());
  Type("a");
  EXPECT_FALSE(p.CanRestart());
}

TEST_F(ArticlePracticeTest, LoweredTimeLimitStopsAtTheNextTick) {
  ArticlePractice& p = Start("abcdef", kTimeLimit, 10);
  Type("a");
  for (int i = 0; i < 65; ++i) Tick();
  EXPECT_TRUE(p.run().IsRunning());
  {
    PracticeLimits l = p.limits();
    l.timeLimitMinutes = 1;
    p.SetLimits(l);
  }
  Tick();
  EXPECT_FALSE(p.run().IsRunning());
  EXPECT_EQ(panels_.Remain(RemainId::Time), "-6秒");
  ASSERT_EQ(host_.reports.size(), 1u);
  EXPECT_EQ(host_.reports[0].rfind("成绩报告|测试时间已到，", 0), 0u);
}

TEST_F(ArticlePracticeTest, IgnoringErrorsChangesThePanelNotTheReport) {
  ArticlePractice& p = Start("abcd");
  p.ToggleIgnoreErrors();
  Type("xy");
  EXPECT_EQ(panels_.Stats(StatsId::Valid), "1.0");
  for (int i = 0; i < 30; ++i) Tick();
  EXPECT_EQ(panels_.Stats(StatsId::Average), "2.0个/分");
  p.StopPractice();
  EXPECT_NE(host_.reports[0].find("平均速度 0.0个/分"), std::string::npos);
}

TEST_F(ArticlePracticeTest, UnwritableScoreFileIsReportedAndLeftAlone) {
  ArticlePractice& p = Start("abc");
  fs::create_directory("score.sco");  // cannot be replaced by a file
  Type("a");
  p.StopPractice();
  ASSERT_EQ(host_.fileErrors.size(), 1u);
  EXPECT_NE(host_.fileErrors[0].find("score.sco"), std::string::npos);
  EXPECT_TRUE(fs::is_directory("score.sco"));
  EXPECT_FALSE(p.run().IsRunning());
  EXPECT_TRUE(p.CanRestart());
  EXPECT_FALSE(p.run().AcceptsInput());
  // No temporary file is left behind.
  int files = 0;
  for (auto& entry : fs::directory_iterator(".")) files += entry.is_regular_file();
  EXPECT_EQ(files, 0);
}

TEST_F(ArticlePracticeTest, FailedScoreWriteKeepsTheTextForRetryOrElsewhere) {
  using Choice = PracticeHost::FailedWriteChoice;
  const std::string text = gbk::FromUtf8("中x");
  struct Case {
    const char* name;
    std::vector<Choice> choices;
    std::vector<std::optional<std::string>> savePaths;
    bool freeTheFolderWhileAsking;
    const char* writtenTo;  // nullptr: nothing written
    size_t boxes;
  } cases[] = {
      {"retry after the folder is freed", {Choice::Retry}, {}, true, "score.sco", 1},
      {"retry that fails again, then discard", {Choice::Retry, Choice::Discard}, {}, false, nullptr, 2},
      {"save dialog cancelled, then elsewhere",
       {Choice::SaveElsewhere, Choice::SaveElsewhere},
       {std::nullopt, "kept.sco"},
       false,
       "kept.sco",
       2},
      {"elsewhere, also unwritable, then elsewhere",
       {Choice::SaveElsewhere, Choice::SaveElsewhere},
       {"missing/x.sco", "kept.sco"},
       false,
       "kept.sco",
       2},
  };
  for (const auto& c : cases) {
    fs::remove_all("score.sco");
    fs::remove_all("kept.sco");
    fs::create_directory("score.sco");  // a folder in its place: the write fails, also for root
    host_ = FakePracticeHost{};
    host_.writeChoices = c.choices;
    host_.savePaths = c.savePaths;
    if (c.freeTheFolderWhileAsking) host_.whenTheBoxStands = [] { fs::remove_all("score.sco"); };
    ArticlePractice& p = Start("中xyz");
    Type("中x");
    p.StopPractice();
    EXPECT_EQ(host_.fileErrors.size(), c.boxes) << c.name;
    EXPECT_NE(host_.fileErrors[0].find("score.sco"), std::string::npos) << c.name;
    if (c.writtenTo) {
      const std::string written = ReadFile(c.writtenTo);
      EXPECT_EQ(written.substr(written.size() - text.size()), text) << c.name;
      EXPECT_EQ(written.rfind(gbk::FromUtf8("#开始时间 "), 0), 0u) << c.name;
    } else {
      EXPECT_FALSE(fs::exists("kept.sco")) << c.name;
    }
    // The run is over whatever became of the file.
    EXPECT_FALSE(p.run().AcceptsInput()) << c.name;
    EXPECT_TRUE(p.enteredText().bytes().empty()) << c.name;
  }
}

TEST_F(ArticlePracticeTest, ScoreFileThatIsALinkIsWrittenThrough) {
  fs::create_directory("scores");
  struct Case {
    const char* name;
    std::string target;  // as the link holds it
    std::string targetFromHere;
    bool targetExists;
  } cases[] = {
      {"relative link to a file", "scores/run.sco", "scores/run.sco", true},
      {"link to a file not there yet", "scores/new.sco", "scores/new.sco", false},
      {"absolute link", (fs::current_path() / "scores/abs.sco").string(), "scores/abs.sco", true},
      {"link to a link", "hop.sco", "scores/end.sco", true},
  };
  for (const auto& c : cases) {
    fs::remove("score.sco");
    fs::remove("hop.sco");
    if (c.targetExists) Write(c.targetFromHere, "old");
    if (c.target == "hop.sco") fs::create_symlink("scores/end.sco", "hop.sco");
    fs::create_symlink(c.target, "score.sco");
    ArticlePractice& p = Start("abc");
    Type("ab");
    p.StopPractice();
    EXPECT_TRUE(host_.fileErrors.empty()) << c.name;
    EXPECT_TRUE(fs::is_symlink("score.sco")) << c.name;
    EXPECT_EQ(fs::read_symlink("score.sco"), c.target) << c.name;
    const std::string written = ReadFile(c.targetFromHere);
    EXPECT_EQ(written.substr(written.size() - 2), "ab") << c.name;
    // The temporary file was made beside the target and renamed over it.
    for (auto& entry : fs::directory_iterator("scores"))
      EXPECT_EQ(entry.path().filename().string().rfind(".score.sco", 0), std::string::npos) << c.name;
  }
}

// A commit of several characters arrives byte by byte: the count limit stops
// the run after the byte that reached it, and the bytes after it are not
// checked. Where that byte also ends the manuscript, the stop comes first:
// the score file keeps the pass, and no new pass begins.
TEST_F(ArticlePracticeTest, ACommitThatCrossesTheCountLimitStopsAtTheCharacterThatReachedIt) {
  const struct {
    const char* manuscript;
    float limit;
    const char* commit;
    const char* scored;  // the typed text in the score file
    int doubleTyped;
  } cases[] = {
      {"中文字", 1, "中文字", "中", 1},
      {"中文字", 2, "中文字", "中文", 2},
      {"中文", 2, "中文中", "中文", 2},
      {"ab中", 1, "ab中", "ab", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commit);
    host_ = FakePracticeHost();
    painter_ = FakeArticlePainter();
    ArticlePractice& p = Start(c.manuscript, kCountLimit, 0, c.limit);
    Type(c.commit);
    EXPECT_TRUE(host_.questions.empty());
    ASSERT_EQ(host_.reports.size(), 1u);
    EXPECT_EQ(p.stats().doubleByteTyped, c.doubleTyped);
    const std::string score = ReadFile("score.sco");
    const std::string scored = gbk::FromUtf8(c.scored);
    EXPECT_EQ(score.substr(score.size() - std::min(score.size(), scored.size() + 1)), "\n" + scored);
    EXPECT_EQ(painter_.fromTop, 0) << "no new pass after the stop";
    EXPECT_TRUE(p.enteredText().empty());
  }
}

TEST_F(ArticlePracticeTest, RepaintsOnlyInComparisonAndManuscriptModes) {
  for (int mode : {kComparisonMode, kManuscriptMode, kFreeMode}) {
    settingsMode_ = mode;
    painter_ = FakeArticlePainter();
    ArticlePractice& p = Start("abc");
    Type("ab\b");
    EXPECT_EQ(painter_.incremental, mode == kFreeMode ? 0 : 2) << "mode " << mode;
    EXPECT_EQ(painter_.backspace, mode == kFreeMode ? 0 : 1) << "mode " << mode;
    EXPECT_EQ(p.stats().singleByteTyped, 1) << "mode " << mode;
  }
}

TEST_F(ArticlePracticeTest, TheScoreFileGoesToTheWorkingFolderWhereverTheProcessStands) {
  fs::create_directory("work");
  PracticeSettings s;
  s.limitKind = kNoLimit;
  colours_.assign(3, CharMark::None);
  ArticlePractice p(s, WorkFolder((fs::current_path() / "work").string()), colours_, host_, panels_, painter_);
  p.SetManuscript(std::string("ab"));
  p.ToggleLoopPractice();
  p.OnChar('a');
  p.OnChar('b');  // the end of the manuscript stops the run
  ASSERT_EQ(host_.reports.size(), 1u);
  EXPECT_TRUE(fs::exists("work/score.sco"));
  EXPECT_FALSE(fs::exists("score.sco"));
  // A write that fails names the file as the user knows it.
  fs::remove("work/score.sco");
  fs::create_directory("work/score.sco");
  p.RestartPractice();
  p.OnChar('a');
  p.OnChar('b');
  ASSERT_FALSE(host_.fileErrors.empty());
  EXPECT_NE(host_.fileErrors[0].find("“score.sco”"), std::string::npos) << host_.fileErrors[0];
}

TEST_F(ArticlePracticeTest, EndOfManuscriptWithoutLoopStopsWithoutQuestion) {
  ArticlePractice& p = Start("ab");
  p.ToggleLoopPractice();
  Type("ab");
  EXPECT_TRUE(host_.questions.empty());
  ASSERT_EQ(host_.reports.size(), 1u);
  EXPECT_EQ(host_.reports[0].rfind("成绩报告|测试结束，", 0), 0u);
  EXPECT_EQ(ReadFile("score.sco").substr(ReadFile("score.sco").size() - 2), "ab");
}

TEST_F(ArticlePracticeTest, FreeModeBoxStartsOnAnyKeyAndCountsItsBytes) {
  settingsMode_ = kFreeMode;
  ArticlePractice& p = Start("");
  // a: starts the run and finds an empty box; b: finds the one byte a.
  p.InputBoxKeyDown('A', 0x1E, 0);
  EXPECT_TRUE(p.run().IsRunning());
  EXPECT_TRUE(host_.timerOn);
  EXPECT_EQ(panels_.Stats(StatsId::Typed), "0.0");
  p.InputBoxKeyDown('B', 0x30, 1);
  EXPECT_EQ(panels_.Stats(StatsId::Typed), "0.5");
  EXPECT_EQ(panels_.Stats(StatsId::Keystrokes), "2");
  // A swallowed key still starts nothing new and counts nothing.
  EXPECT_EQ(p.InputBoxKeyDown(229, 0x71, 1), KeyDownFilter::Outcome::Swallowed);
  EXPECT_EQ(p.stats().keystrokes, 2);
}

TEST_F(ArticlePracticeTest, ViewCountsKeysInEveryState) {
  ArticlePractice& p = Start("ab", kCountLimit, 0, 0.5f);
  p.ViewKeyDown('A', 0x1E);
  Type("a");  // reaches the count limit: stopped
  ASSERT_FALSE(p.run().AcceptsInput());
  p.ViewKeyDown('B', 0x30);
  EXPECT_EQ(panels_.Stats(StatsId::Keystrokes), "2");
}

TEST_F(ArticlePracticeTest, AStopBetweenTheTwoBytesOfACharacterLeavesNoHalfOfItBehind) {
  ArticlePractice& p = Start("中文");
  Type("中");
  p.OnChar(0xCE);  // the first byte of 文; its second is still to come
  p.StopPractice();
  ASSERT_EQ(host_.reports.size(), 1u);
  // A key in the free-mode box starts a new run before any restart; the next
  // byte is a first byte again, not the second half of the stopped one.
  p.InputBoxKeyDown('A', 0x1E, 0);
  p.OnChar(0xC4);
  EXPECT_EQ(p.stats().singleByteTyped, 0);
  EXPECT_EQ(p.stats().singleByteErrors, 0);
  EXPECT_TRUE(p.enteredText().HasPendingLead());
  EXPECT_EQ(p.enteredText().size(), 1u);
}

TEST_F(ArticlePracticeTest, FreeModeClearsTheFigures) {
  ArticlePractice& p = Start("abc");
  Type("ab");
  Tick();
  p.StopPractice();
  p.ClearForFreeMode();
  EXPECT_EQ(p.stats().singleByteTyped, 0);
  EXPECT_EQ(p.stats().elapsedSeconds, 0);
  EXPECT_EQ(panels_.Stats(StatsId::Typed), "0.0个");
  // Free mode leaves the run's flags alone.
  EXPECT_TRUE(p.CanRestart());
}

TEST_F(ArticlePracticeTest, FreeModeCountsKeysFromZeroWithNothingToTakeBack) {
  ArticlePractice& p = Start("abc");
  p.ViewKeyDown(kProcessKey, 0x1C);
  p.ClearForFreeMode();
  // Back in a manuscript mode, the view's next key takes back nothing from
  // before the switch.
  EXPECT_EQ(p.ViewKeyDown(kProcessKey, ','), KeyDownFilter::Outcome::Counted);
  EXPECT_EQ(p.stats().keystrokes, 1);
  EXPECT_EQ(panels_.Stats(StatsId::Keystrokes), "1");
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

// A finished run as its observer is told of it.
class ArticleRunRecordTest : public ArticlePracticeTest {
 protected:
  ArticlePractice& StartRecorded(const std::string& manuscriptUtf8, int limitKind = kNoLimit, float count = 0) {
    ArticlePractice& p = Start(manuscriptUtf8, limitKind, 0, count);
    p.SetRunObserver(&recorded_);
    return p;
  }
  RecordedRuns recorded_;
};

struct MissCase {
  const char* name;
  const char* manuscript;
  const char* typed;  // \b is a Backspace
  const char* item;
  int asked, missed;
  const char* wrongText;  // the most frequent; "" when none
  float typedChars;
};

TEST_F(ArticleRunRecordTest, CountsAskedAndMissedCharactersOncePerPosition) {
  const MissCase cases[] = {
      {"double-byte miss", "中文", "中又", "文", 1, 1, "又", 2},
      {"double-byte right", "中文", "中又", "中", 1, 0, "", 2},
      {"single-byte miss", "ab", "ax", "b", 1, 1, "x", 1},
      {"letter for a Chinese character", "中文", "中a", "文", 1, 1, "ａ", 2},
      {"Chinese character for a letter", "abc", "a中", "b", 1, 1, "X", 1},
      {"miss taken back stays one miss", "中文字", "中又\b文", "文", 1, 1, "又", 2},
      {"missed twice at one place is one miss", "中文字", "中又\b久\b文", "文", 1, 1, "又", 2},
      {"single-byte miss taken back", "abc", "ax\bb", "b", 1, 1, "x", 1},
      {"right, taken back, then wrong", "abc", "ab\bx", "b", 1, 1, "x", 1},
      {"each pass asks again", "ab", "axabab", "b", 3, 1, "x", 3},
      {"misses in two passes", "ab", "axay", "b", 2, 2, "x", 2},
  };
  for (const MissCase& c : cases) {
    SCOPED_TRACE(c.name);
    recorded_.runs.clear();
    ArticlePractice& p = StartRecorded(c.manuscript);
    Type(c.typed);
    p.StopPractice();
    ASSERT_EQ(recorded_.runs.size(), 1u);
    const RunRecord& run = recorded_.runs[0];
    EXPECT_FLOAT_EQ(run.typedChars, c.typedChars);
    const MissTally* t = RecordedRuns::Find(run, c.item);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->asked, c.asked);
    EXPECT_EQ(t->missed, c.missed);
    if (*c.wrongText) {
      ASSERT_FALSE(t->wrongTexts.empty());
      EXPECT_EQ(t->wrongTexts[0].first, gbk::FromUtf8(c.wrongText));
    } else {
      EXPECT_TRUE(t->wrongTexts.empty());
    }
  }
}

TEST_F(ArticleRunRecordTest, AMissKeepsItsPlaceWithTheCharactersAroundIt) {
  // Four characters either side where the manuscript has them; one place a
  // miss, and a miss taken back and typed wrong again keeps its first place.
  ArticlePractice& p = StartRecorded("我们在Qt里练习打字的速度和正确率");
  Type("我们在Qt里练刁\b刁打字的速度和正确半");
  p.StopPractice();
  ASSERT_EQ(recorded_.runs.size(), 1u);
  const MissTally* middle = RecordedRuns::Find(recorded_.runs[0], "习");
  ASSERT_NE(middle, nullptr);
  EXPECT_EQ(middle->contexts, std::vector<std::string>{gbk::FromUtf8("Qt里练习打字的速")});
  const MissTally* last = RecordedRuns::Find(recorded_.runs[0], "率");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->contexts, std::vector<std::string>{gbk::FromUtf8("度和正确率")});
  // A right character keeps no place.
  EXPECT_TRUE(RecordedRuns::Find(recorded_.runs[0], "打")->contexts.empty());
}

TEST_F(ArticleRunRecordTest, RecordHoldsTheRunsFiguresAndTenSecondSpeeds) {
  settingsMode_ = kManuscriptMode;
  ArticlePractice& p = StartRecorded(std::string(200, 'a'));
  const std::time_t start = host_.now;
  // 10 characters in the first 10 seconds, 5 in the next 10, then 5 seconds.
  for (int e = 1; e <= 25; ++e) {
    if (e <= 10)
      Type("aa");
    else if (e <= 20)
      Type("a");
    Tick();
  }
  Type("ab");
  p.ViewKeyDown('A', 0x1E);
  p.ViewKeyDown('B', 0x30);
  p.StopPractice();
  ASSERT_EQ(recorded_.runs.size(), 1u);
  const RunRecord& run = recorded_.runs[0];
  EXPECT_EQ(run.practiceKind, kArticlePractice);
  EXPECT_EQ(run.entryMode, kManuscriptMode);
  EXPECT_EQ(run.startUtc, start);
  EXPECT_EQ(run.endUtc, start + 25);
  EXPECT_EQ(run.elapsedSeconds, 25);
  EXPECT_FLOAT_EQ(run.typedChars, 16.0f);
  EXPECT_FLOAT_EQ(run.errorChars, 0.5f);
  EXPECT_FLOAT_EQ(run.scoredChars, 15.5f);
  EXPECT_DOUBLE_EQ(run.averageSpeed, 15.5 * 60 / 25);
  EXPECT_EQ(run.speedSamples, (std::vector<float>{60, 30}));
  EXPECT_EQ(run.keystrokes, 2);
  EXPECT_DOUBLE_EQ(run.keysPerChar, 2 / 16.0);
  EXPECT_EQ(run.materialHash, MaterialHash(std::string(200, 'a')));
  EXPECT_NE(run.materialHash, MaterialHash(std::string(199, 'a')));
  // The most missed character comes first.
  ASSERT_EQ(run.tallies.size(), 1u);
  EXPECT_EQ(run.tallies[0].item, "a");
  EXPECT_EQ(run.tallies[0].asked, 32);
  EXPECT_EQ(run.tallies[0].missed, 1);
}

TEST_F(ArticleRunRecordTest, NoRecordWithoutACountedCharacterOrARefusedStop) {
  ArticlePractice& p = StartRecorded("abc");
  p.InputBoxKeyDown('A', 0x1E, 0);  // started, nothing counted
  p.StopPractice();
  EXPECT_EQ(host_.reports.size(), 1u);
  EXPECT_TRUE(recorded_.runs.empty());

  p.RestartPractice();
  Type("ab");
  host_.answers = {false};
  p.StopPractice();
  EXPECT_TRUE(recorded_.runs.empty());
  p.StopPractice();
  EXPECT_EQ(recorded_.runs.size(), 1u);
}

TEST_F(ArticleRunRecordTest, RecordedWhenTheScoreFileCannotBeWritten) {
  ArticlePractice& p = StartRecorded("abc", kCountLimit, 1);
  fs::create_directory("score.sco");
  Type("ab");
  EXPECT_EQ(host_.fileErrors.size(), 1u);
  ASSERT_EQ(recorded_.runs.size(), 1u);
  EXPECT_FLOAT_EQ(recorded_.runs[0].typedChars, 1.0f);
  EXPECT_EQ(recorded_.runs[0].limits.limitKind, kCountLimit);
  EXPECT_FLOAT_EQ(recorded_.runs[0].limits.countLimit, 1.0f);
  EXPECT_EQ(p.run().AcceptsInput(), false);
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

// The run's key and character times, fed by the practice: key-downs through
// the view's filter, an input method's commits (two characters as a word),
// a Backspace taking a character back.
TEST_F(ArticlePracticeTest, TheRunsTimesFollowItsKeysCommitsAndTakeBacks) {
  ArticlePractice& p = Start("中国人人");
  const std::int64_t t0 = host_.steadyMs;
  const auto key = [&](std::int64_t ms, unsigned vk, unsigned scan) {
    host_.steadyMs = t0 + ms;
    p.ViewKeyDown(vk, scan);
  };
  const auto commit = [&](std::int64_t ms, const std::string& utf8, int chars) {
    host_.steadyMs = t0 + ms;
    p.CommitArrives(chars);
    Type(utf8);
    p.CommitEnded();
  };
  key(0, 'A', 0x1E);
  key(100, 'B', 0x30);
  key(200, 0x20, 0x39);
  commit(210, "中国", 2);  // the run's first: no time
  key(400, 'C', 0x2E);
  key(600, 0x20, 0x39);
  commit(610, "人", 1);  // 400 ms
  key(700, 0x08, 0x0E);
  host_.steadyMs = t0 + 700;
  p.OnChar(0x08);  // 人 taken back
  key(900, 'D', 0x20);
  key(1000, 0x20, 0x39);
  commit(1010, "人", 1);  // 400 ms again
  key(1100, 'E', 0x12);
  host_.steadyMs = t0 + 1110;
  Type("人");  // a key typed straight in: no word, 100 ms

  const TypingFigures f = p.run().times().Figures(2, 4, -1);
  EXPECT_DOUBLE_EQ(*f.keysPerSecond, 9.0 / 2);
  EXPECT_DOUBLE_EQ(*f.keysPerChar, 9.0 / 4);
  EXPECT_EQ(f.backspaces, 1);
  EXPECT_EQ(f.takenBack, 1);
  EXPECT_DOUBLE_EQ(*f.keyAccuracy, 100.0 * (9 - 1 - 9.0 / 4) / 9);
  // 2 of the 4 characters the input method committed came as a word.
  EXPECT_DOUBLE_EQ(*f.wordRate, 50.0);
  const std::vector<ItemTime> items = p.run().times().ItemTimes();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, gbk::FromUtf8("人"));
  EXPECT_EQ(items[0].count, 3);
  EXPECT_EQ(items[0].medianMs, 400);
  // The keys by the characters they type, Backspace first.
  const std::vector<KeyTime> keys = p.run().times().KeyTimes();
  ASSERT_EQ(keys.size(), 7u);
  EXPECT_EQ(keys[0].key, U'\b');
  EXPECT_EQ(keys[1].key, U' ');
  EXPECT_EQ(keys[1].count, 3);
  EXPECT_EQ(keys[2].key, U'a');

  // The run's record carries them.
  RecordedRuns recorded;
  p.SetRunObserver(&recorded);
  p.StopPractice();
  ASSERT_EQ(recorded.runs.size(), 1u);
  const RunRecord& run = recorded.runs[0];
  EXPECT_EQ(run.typing.backspaces, 1);
  EXPECT_EQ(run.typing.takenBack, 1);
  EXPECT_DOUBLE_EQ(*run.typing.wordRate, 50.0);
  ASSERT_EQ(run.itemTimes.size(), 1u);
  EXPECT_EQ(run.itemTimes[0].medianMs, 400);
  EXPECT_EQ(run.keyTimes.size(), 7u);

  // The restart starts the times again with the keystrokes.
  p.RestartPractice();
  EXPECT_TRUE(p.run().times().KeyTimes().empty());
  EXPECT_TRUE(p.run().times().ItemTimes().empty());
}

}  // namespace
}  // namespace kt
