// A course practised in the drill: the items come one at a time from the
// schedule, each answer is timed from its item becoming current, the code of
// a new item is shown beside it, and a finished run hands the answers to the
// store with the run.

#include <gtest/gtest.h>

#include "core/course/course_session.h"
#include "core/drill/drill_practice.h"
#include "core/text/gbk.h"
#include "fakes.h"

using namespace kt;

namespace {

CodeEntry Entry(const std::string& code, const std::string& utf8Text) { return {code, gbk::FromUtf8(utf8Text)}; }

struct FakeCourseStore : CourseStore {
  int runs = 0;
  std::vector<CourseAnswer> answers;
  std::vector<std::uint32_t> changed;
  std::string material;
  bool RecordCourseRun(const RunRecord& run, const Course&, int, const std::vector<CourseAnswer>& a,
                       const std::vector<std::uint32_t>& c) override {
    ++runs;
    answers = a;
    changed = c;
    material = run.material;
    return true;
  }
  int progressWrites = 0;
  bool RecordCourseProgress(const Course&, int, const std::vector<std::uint32_t>& c) override {
    ++progressWrites;
    changed = c;
    return true;
  }
};

class CourseDrillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Course course;
    const char* texts[] = {"的", "一", "是", "不", "了", "在", "人", "有", "我", "他"};
    for (int i = 0; i < 10; ++i) {
      course.entries.push_back(Entry(std::string(1, static_cast<char>('a' + i)), texts[i]));
      course.itemIds.push_back(i + 1);
    }
    course.name = "示例";
    course.states.resize(10);
    session_ = std::make_unique<CourseSession>(std::move(course), 100, kDefaultTargetSpeed, &store_,
                                               [this](const std::string& line) { afterRun_ = line; });
    PracticeSettings s;
    s.imeChoice = kOrvelIme;
    drill_ = std::make_unique<DrillPractice>(s, tables_, host_, panels_, painter_);
    painter_.layOut = [this] { LayOutDrillItems(PracticeTestAccess::State(*drill_).items, drill_->entries(), 35); };
    drill_->UseOrder(session_->course().entries, *session_, "学码：示例");
    drill_->SetRunObserver(session_.get());
  }
  // Types the current item's code (right) or "zz" (wrong), ms after it became current.
  std::uint32_t Answer(bool right, int ms) {
    const std::uint32_t entry = drill_->items()[drill_->currentItem()].entryIndex;
    host_.steadyMs += ms;
    const std::string code = right ? drill_->entries()[entry].code : "zz";
    for (char b : code + " ") drill_->OnChar(static_cast<unsigned char>(b), painter_.visible());
    return entry;
  }

  CodeEntryArray tables_ = {Entry("xyz", "表")};
  FakePracticeHost host_;
  FakePanels panels_;
  FakeDrillPainter painter_;
  FakeCourseStore store_;
  std::string afterRun_;
  std::unique_ptr<CourseSession> session_;
  std::unique_ptr<DrillPractice> drill_;
};

}  // namespace

TEST_F(CourseDrillTest, ItemsComeOneAtATimeMostFrequentFirstWithTheNewCodeShown) {
  ASSERT_EQ(drill_->items().size(), 1u);
  EXPECT_EQ(drill_->items()[0].entryIndex, 0u);
  EXPECT_EQ(drill_->CurrentHint(), "a");
  EXPECT_EQ(NewCodeNotice(drill_->entries()[0]), "新码：的 a");
  Answer(true, 700);
  ASSERT_EQ(drill_->items().size(), 2u);  // the answered one and the next
  EXPECT_EQ(drill_->currentItem(), 1);
  EXPECT_EQ(drill_->items()[1].entryIndex, 1u);
  EXPECT_GE(painter_.layouts, 2);  // laid out anew for each
}

TEST_F(CourseDrillTest, AnswersAreTimedFromTheItemBecomingCurrentTheRunsFirstNot) {
  Answer(true, 700);
  Answer(true, 850);
  Answer(false, 1200);
  const auto& answers = session_->answers();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].ms, -1);
  EXPECT_EQ(answers[1].ms, 850);
  EXPECT_EQ(answers[2].ms, 1200);
  EXPECT_FALSE(answers[2].right);
  EXPECT_TRUE(answers[1].codeShown);
  // A step back to the answered item times its new answer from the step.
  host_.steadyMs += 5000;
  drill_->OnChar('\b', painter_.visible());
  Answer(true, 400);
  EXPECT_EQ(session_->answers().back().ms, 400);
}

TEST_F(CourseDrillTest, AWrongAnswersItemComesBackWithinTheNextThree) {
  for (int i = 0; i < 12; ++i) Answer(true, 600);
  const std::uint32_t missed = Answer(false, 600);
  bool back = false;
  for (int i = 0; i < 3 && !back; ++i) back = Answer(true, 600) == missed;
  EXPECT_TRUE(back);
}

TEST_F(CourseDrillTest, AStoppedRunGoesToTheStoreWithItsAnswersAndTheLineAfterIt) {
  Answer(true, 700);
  Answer(true, 800);
  Answer(false, 900);
  drill_->StopPractice();
  ASSERT_EQ(store_.runs, 1);
  EXPECT_EQ(store_.material, "学码：示例");
  EXPECT_EQ(store_.answers.size(), 3u);
  EXPECT_FALSE(store_.changed.empty());
  EXPECT_EQ(afterRun_, "学码：答 3 条，新学会 0 条，复习 0 条，正确率 67%，答题时间中位数 0.8 秒");
  // The next run starts afresh on one item, its first answer untimed.
  EXPECT_EQ(drill_->items().size(), 1u);
  EXPECT_TRUE(session_->answers().empty());
}

TEST_F(CourseDrillTest, ProgressIsKeptWhenTheCourseIsLeftMidRun) {
  Answer(true, 700);
  Answer(true, 800);
  session_->KeepProgress();  // the window closes, or new material comes
  EXPECT_EQ(store_.progressWrites, 1);
  // The eight let into learning, two of them answered.
  EXPECT_EQ(store_.changed, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  session_->KeepProgress();  // nothing changed since: nothing written
  EXPECT_EQ(store_.progressWrites, 1);
}
