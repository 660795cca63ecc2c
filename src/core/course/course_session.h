#pragma once
// A course practised in the drill: the schedule chooses each item, every
// answer is timed and kept, and at the end of a run the answers and the
// items' new states go to the history with the run.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/course/course_schedule.h"
#include "core/drill/drill_order.h"
#include "core/record/run_record.h"

namespace kt {

// Where a course run is kept: the run, the course's answers of the run and
// the states of the items they changed, in one transaction. False when they
// were not kept; the session then hands the changed items over again with
// the next run. A store that writes later on a thread of its own copies
// them, returns true and keeps what it fails to write for the next itself.
class CourseStore {
 public:
  virtual ~CourseStore() = default;
  virtual bool RecordCourseRun(const RunRecord& run, const Course& course, int today,
                               const std::vector<CourseAnswer>& answers, const std::vector<std::uint32_t>& changed) = 0;
  // The states of the changed items alone, for a run that ends unrecorded.
  virtual bool RecordCourseProgress(const Course& course, int today, const std::vector<std::uint32_t>& changed) = 0;
};

// What one run of a course did, for the status bar's line after it.
struct CourseRunSummary {
  int answered = 0;
  int right = 0;
  int learnt = 0;     // items learnt in the run
  int reviewed = 0;   // reviews graded in the run
  int medianMs = -1;  // of the timed answers; -1 when none was timed
};

CourseRunSummary SummariseCourseRun(const std::vector<CourseAnswer>& answers, int learnt, int reviewed);
// "学码：答 40 条，新学会 3 条，复习 5 条，正确率 92%，答题时间中位数 1.4 秒"
std::string CourseRunLine(const CourseRunSummary& summary);
// "新码：工 a" for an item whose code is shown (text in GBK, line in UTF-8).
std::string NewCodeNotice(const CodeEntry& entry);

class CourseSession : public DrillOrder, public RunObserver {
 public:
  // store may be null (nothing is kept); afterRun is given the line after
  // each recorded run.
  CourseSession(Course course, int today, int targetSpeed, CourseStore* store,
                std::function<void(const std::string&)> afterRun);

  const Course& course() const { return course_; }
  void SetAfterRun(std::function<void(const std::string&)> afterRun) { afterRun_ = std::move(afterRun); }
  // The day by the clock, asked as each run begins; none by default.
  void SetClock(std::function<int()> clockDay) { clockDay_ = std::move(clockDay); }
  CourseSchedule& schedule() { return schedule_; }
  const CourseSchedule& schedule() const { return schedule_; }
  // The answers of the run going on.
  const std::vector<CourseAnswer>& answers() const { return answers_; }

  // DrillOrder
  std::uint32_t NextEntry() override;
  void Answered(std::uint32_t entry, bool right, std::optional<int> ms) override;
  bool ShowsCode(std::uint32_t entry) const override { return schedule_.CodeShown(entry); }
  void RunBegins() override;

  // RunObserver: the run is recorded with the course's answers.
  void RunFinished(const RunRecord& run) override;
  // Keeps what the learner made of the items when the course is left
  // without a recorded run (the window closed, new material).
  void KeepProgress();

 private:
  // The schedule's changed items into changed_.
  void TakeChanged();

  Course course_;
  CourseSchedule schedule_;
  CourseStore* store_;
  std::function<void(const std::string&)> afterRun_;
  std::function<int()> clockDay_;
  std::vector<CourseAnswer> answers_;
  std::vector<std::uint32_t> changed_;  // items changed and not yet kept
  int learnt_ = 0, reviewed_ = 0;       // in the run going on
};

}  // namespace kt
