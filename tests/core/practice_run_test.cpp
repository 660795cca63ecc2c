// The practice lifecycle as a table: from each state, each event gives the
// next state, whether the stop question was asked, whether the report was
// shown and whether the score file was written, for the article and the
// drill alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "fakes.h"
#include "temp_folder.h"

namespace kt {
namespace {

enum class Kind { Article, Drill };
// Where a row starts: a new run, a going run, a finished one, and a new run
// right after a restart (where the two practices differ).
enum class From { Ready, Running, Stopped, Restarted };
// ExitYes and ExitNo: the program is to end, and the question is answered so.
enum class Event { FirstCharacter, Tick, LimitReached, StopYes, StopNo, Restart, SetLimits, ExitYes, ExitNo };

struct Row {
  Kind kind;
  From from;
  Event event;
  bool commandEnabled;  // stop and restart: whether the command may be carried out
  RunState next;
  bool asked, reported, written;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << (r.kind == Kind::Article ? "article" : "drill") << " from " << static_cast<int>(r.from) << " event "
            << static_cast<int>(r.event);
}

// One practice of either kind behind the same few steps.
class AnyPractice {
 public:
  AnyPractice(Kind kind, FakePracticeHost& host, FakePanels& panels, const WorkFolder& folder) : kind_(kind) {
    PracticeSettings s;
    s.limitKind = kNoLimit;
    if (kind == Kind::Article) {
      article_ = std::make_unique<ArticlePractice>(s, folder, colours_, host, panels, articlePainter_);
      article_->SetManuscript("abcdefgh");
      colours_.assign(9, CharMark::None);
    } else {
      drill_ = std::make_unique<DrillPractice>(s, entries_, host, panels, drillPainter_);
      std::mt19937_64 random(1);
      drill_->NewSequence(random);
    }
  }
  void Type(char c) { article_ ? article_->OnChar(c) : drill_->OnChar(c, drillPainter_.visible()); }
  void Tick() { article_ ? article_->OnTimer() : drill_->OnTimer(); }
  void Stop() { article_ ? article_->StopPractice() : drill_->StopPractice(); }
  bool StopForExit() { return article_ ? article_->StopForExit() : drill_->StopForExit(); }
  void Restart() { article_ ? article_->RestartPractice() : drill_->RestartPractice(); }
  void SetLimits(const PracticeLimits& l) { article_ ? article_->SetLimits(l) : drill_->SetLimits(l); }
  // A key-down in one of the practice's windows (the drill has only its view).
  KeyDownFilter::Outcome KeyDown(KeyWindow window, unsigned vk, unsigned scan) {
    if (!article_) return drill_->OnKeyDown(vk, scan);
    return window == KeyWindow::View ? article_->ViewKeyDown(vk, scan) : article_->InputBoxKeyDown(vk, scan, 0);
  }
  const PracticeRun& run() const { return article_ ? article_->run() : drill_->run(); }
  bool CanStop() const { return article_ ? article_->CanStop() : drill_->CanStop(); }
  bool CanRestart() const { return article_ ? article_->CanRestart() : drill_->CanRestart(); }

 private:
  Kind kind_;
  CharMarks colours_;
  CodeEntryArray entries_ = {{"ab", "\xB6\xFE\xD7\xD6"}};
  FakeArticlePainter articlePainter_;
  FakeDrillPainter drillPainter_;
  std::unique_ptr<ArticlePractice> article_;
  std::unique_ptr<DrillPractice> drill_;
};

class PracticeLifecycle : public InTempFolder, public ::testing::WithParamInterface<Row> {};

TEST_P(PracticeLifecycle, EventMovesTheRunOn) {
  const Row& row = GetParam();
  FakePracticeHost host;
  FakePanels panels;
  AnyPractice p(row.kind, host, panels, work());
  if (row.from != From::Ready) p.Type('a');
  if (row.from == From::Stopped || row.from == From::Restarted) p.Stop();
  if (row.from == From::Restarted) p.Restart();
  const RunState before = p.run().state();
  ASSERT_EQ(before, row.from == From::Running   ? RunState::Running
                    : row.from == From::Stopped ? RunState::Stopped
                                                : RunState::Ready);
  host.questions.clear();
  host.reports.clear();
  std::filesystem::remove("score.sco");
  RunState whileAsking = before;
  host.whileAsking = [&] { whileAsking = p.run().state(); };

  switch (row.event) {
    case Event::FirstCharacter: p.Type('a'); break;
    case Event::Tick: p.Tick(); break;
    case Event::LimitReached:
      // A time limit already passed: the next tick stops the run.
      p.SetLimits({0, 0, kTimeLimit});
      p.Tick();
      break;
    case Event::StopYes:
    case Event::StopNo:
      EXPECT_EQ(p.CanStop(), row.commandEnabled);
      host.answers = {row.event == Event::StopYes};
      // A disabled command is not carried out.
      if (p.CanStop()) p.Stop();
      break;
    case Event::Restart:
      EXPECT_EQ(p.CanRestart(), row.commandEnabled);
      if (p.CanRestart()) p.Restart();
      break;
    case Event::SetLimits: p.SetLimits({5, 0, kTimeLimit}); break;
    case Event::ExitYes:
    case Event::ExitNo: {
      host.answers = {row.event == Event::ExitYes};
      const bool mayEnd = p.StopForExit();
      // The program ends only with no run going on.
      EXPECT_EQ(mayEnd, p.run().state() != RunState::Running);
      if (row.asked) {
        EXPECT_EQ(host.questions, std::vector<std::string>{"退出|练习还没有结束，确定要退出吗？"});
      }
      break;
    }
  }

  EXPECT_EQ(p.run().state(), row.next);
  EXPECT_EQ(!host.questions.empty(), row.asked);
  if (row.asked) {
    EXPECT_EQ(whileAsking, RunState::Asking);
  }
  EXPECT_EQ(!host.reports.empty(), row.reported);
  EXPECT_EQ(std::filesystem::exists("score.sco"), row.written);
  EXPECT_EQ(host.timerOn, p.run().state() == RunState::Running);
}

constexpr bool kNo = false, kYes = true;
using enum Kind;
using enum Event;
using R = RunState;

const Row kRows[] = {
    // kind, from, event, command enabled, next, asked, reported, written
    {Article, From::Ready, FirstCharacter, kYes, R::Running, kNo, kNo, kNo},
    {Article, From::Ready, Tick, kYes, R::Ready, kNo, kNo, kNo},
    {Article, From::Ready, StopYes, kNo, R::Ready, kNo, kNo, kNo},
    {Article, From::Ready, Restart, kNo, R::Ready, kNo, kNo, kNo},
    {Article, From::Ready, SetLimits, kYes, R::Ready, kNo, kNo, kNo},
    {Article, From::Running, FirstCharacter, kYes, R::Running, kNo, kNo, kNo},
    {Article, From::Running, Tick, kYes, R::Running, kNo, kNo, kNo},
    {Article, From::Running, LimitReached, kYes, R::Stopped, kNo, kYes, kYes},
    {Article, From::Running, StopYes, kYes, R::Stopped, kYes, kYes, kYes},
    {Article, From::Running, StopNo, kYes, R::Running, kYes, kNo, kNo},
    {Article, From::Running, Restart, kNo, R::Running, kNo, kNo, kNo},
    {Article, From::Running, SetLimits, kYes, R::Running, kNo, kNo, kNo},
    // Ending the program during a run asks; a yes ends the run as the stop does.
    {Article, From::Running, ExitYes, kYes, R::Stopped, kYes, kYes, kYes},
    {Article, From::Running, ExitNo, kYes, R::Running, kYes, kNo, kNo},
    {Article, From::Ready, ExitYes, kYes, R::Ready, kNo, kNo, kNo},
    {Article, From::Stopped, ExitYes, kYes, R::Stopped, kNo, kNo, kNo},
    {Article, From::Stopped, FirstCharacter, kYes, R::Stopped, kNo, kNo, kNo},
    {Article, From::Stopped, StopYes, kNo, R::Stopped, kNo, kNo, kNo},
    {Article, From::Stopped, Restart, kYes, R::Ready, kNo, kNo, kNo},
    {Article, From::Stopped, SetLimits, kYes, R::Stopped, kNo, kNo, kNo},
    // The article's restart stays enabled until the next start.
    {Article, From::Restarted, Restart, kYes, R::Ready, kNo, kNo, kNo},
    {Article, From::Restarted, FirstCharacter, kYes, R::Running, kNo, kNo, kNo},

    {Drill, From::Ready, FirstCharacter, kYes, R::Running, kNo, kNo, kNo},
    {Drill, From::Ready, Tick, kYes, R::Ready, kNo, kNo, kNo},
    {Drill, From::Ready, StopYes, kNo, R::Ready, kNo, kNo, kNo},
    {Drill, From::Ready, Restart, kNo, R::Ready, kNo, kNo, kNo},
    {Drill, From::Ready, SetLimits, kYes, R::Ready, kNo, kNo, kNo},
    {Drill, From::Running, FirstCharacter, kYes, R::Running, kNo, kNo, kNo},
    {Drill, From::Running, Tick, kYes, R::Running, kNo, kNo, kNo},
    {Drill, From::Running, LimitReached, kYes, R::Stopped, kNo, kYes, kNo},
    {Drill, From::Running, StopYes, kYes, R::Stopped, kYes, kYes, kNo},
    {Drill, From::Running, StopNo, kYes, R::Running, kYes, kNo, kNo},
    {Drill, From::Running, Restart, kNo, R::Running, kNo, kNo, kNo},
    {Drill, From::Running, SetLimits, kYes, R::Running, kNo, kNo, kNo},
    {Drill, From::Running, ExitYes, kYes, R::Stopped, kYes, kYes, kNo},
    {Drill, From::Running, ExitNo, kYes, R::Running, kYes, kNo, kNo},
    {Drill, From::Stopped, FirstCharacter, kYes, R::Stopped, kNo, kNo, kNo},
    {Drill, From::Stopped, StopYes, kNo, R::Stopped, kNo, kNo, kNo},
    {Drill, From::Stopped, Restart, kYes, R::Ready, kNo, kNo, kNo},
    {Drill, From::Stopped, SetLimits, kYes, R::Stopped, kNo, kNo, kNo},
    // The drill's restart is disabled right after a restart.
    {Drill, From::Restarted, Restart, kNo, R::Ready, kNo, kNo, kNo},
    {Drill, From::Restarted, FirstCharacter, kYes, R::Running, kNo, kNo, kNo},
};

INSTANTIATE_TEST_SUITE_P(BothPractices, PracticeLifecycle, ::testing::ValuesIn(kRows));

// After a restart the keystrokes count from 0, and the key-down filter with
// them: a key that would take back the key before the restart is a key of
// its own, and the count never goes below 0.
struct KeyWindowCase {
  Kind kind;
  KeyWindow window;
};

class KeysAfterRestart : public InTempFolder, public ::testing::WithParamInterface<KeyWindowCase> {};

TEST_P(KeysAfterRestart, CountFromZeroWithNothingToTakeBack) {
  const auto [kind, window] = GetParam();
  FakePracticeHost host;
  FakePanels panels;
  AnyPractice p(kind, host, panels, work());
  // The input method's key with scan code 0x1C, then a run stopped and restarted.
  ASSERT_EQ(p.KeyDown(window, kProcessKey, 0x1C), KeyDownFilter::Outcome::Counted);
  p.Type('a');
  p.Stop();
  p.Restart();
  ASSERT_EQ(p.run().stats().keystrokes, 0);
  EXPECT_EQ(p.KeyDown(window, kProcessKey, ','), KeyDownFilter::Outcome::Counted);
  EXPECT_EQ(p.run().stats().keystrokes, 1);
  EXPECT_EQ(panels.Stats(StatsId::Keystrokes), "1");
  // The pair still works within the new run.
  p.KeyDown(window, kProcessKey, 0x1C);
  EXPECT_EQ(p.KeyDown(window, kProcessKey, ','), KeyDownFilter::Outcome::TakenBack);
  EXPECT_EQ(p.run().stats().keystrokes, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryCountingWindow, KeysAfterRestart,
                         ::testing::Values(KeyWindowCase{Kind::Article, KeyWindow::View},
                                           KeyWindowCase{Kind::Article, KeyWindow::InputBox},
                                           KeyWindowCase{Kind::Drill, KeyWindow::View}));

}  // namespace
}  // namespace kt
