/*
 * Carries a course run between the schedule, which picks items and grades answers, and a store
 * that keeps the outcome. RunBegins empties the run's tallies, NextEntry and Answered work through
 * the items, and RunFinished hands answers and changed items to the store and a result line to a
 * callback. Changed items stay listed until the store reports success, so a failed save goes along
 * with the next one.
 */
#include "core/course/course_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/text/gbk.h"

namespace kt {

CourseRunSummary SummariseCourseRun(const std::vector<CourseAnswer>& answers, int learnt, int reviewed) {
  CourseRunSummary s;
  s.answered = static_cast<int>(answers.size());
  s.learnt = learnt;
  s.reviewed = reviewed;
  std::vector<int> times;
  for (const CourseAnswer& a : answers) {
    if (a.right) ++s.right;
    if (a.ms >= 0) times.push_back(a.ms);
  }
  if (!times.empty()) {
    const std::size_t mid = times.size() / 2;
    // nth_element puts the upper middle at mid with nothing greater before it, so the largest of
    // those before is the lower middle: 900, 400, 700, 600 gives 700 and 600, hence 650.
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(mid), times.end());
    s.medianMs = times[mid];
    if (times.size() % 2 == 0) {
      const int below = *std::max_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(mid));
      s.medianMs = (below + times[mid]) / 2;
    }
  }
  return s;
}

std::string CourseRunLine(const CourseRunSummary& s) {
  char line[256];
  const int accuracy = s.answered > 0 ? static_cast<int>(std::lround(100.0 * s.right / s.answered)) : 0;
  std::snprintf(line, sizeof line, "学码：答 %d 条，新学会 %d 条，复习 %d 条，正确率 %d%%", s.answered, s.learnt,
                s.reviewed, accuracy);
  std::string text = line;
  if (s.medianMs >= 0) {
    std::snprintf(line, sizeof line, "，答题时间中位数 %.1f 秒", s.medianMs / 1000.0);
    text += line;
  }
  return text;
}

std::string NewCodeNotice(const CodeEntry& entry) { return "新码：" + gbk::ToUtf8(entry.text) + " " + entry.code; }

CourseSession::CourseSession(Course course, int today, int targetSpeed, CourseStore* store,
                             std::function<void(const std::string&)> afterRun)
    : course_(std::move(course)),
      schedule_(course_, today, targetSpeed),
      store_(store),
      afterRun_(std::move(afterRun)) {}

std::uint32_t CourseSession::NextEntry() {
  const std::uint32_t next = schedule_.Next();
  return next == CourseSchedule::kNone ? 0 : next;
}

void CourseSession::Answered(std::uint32_t entry, bool right, std::optional<int> ms) {
  // This and review are read before Answer, which can change both: a second right answer with the
  // code shown takes shownRight to 2, and CodeShown then says no.
  const bool shown = schedule_.CodeShown(entry);
  const bool review =
      course_.states[entry].stage == CourseStage::Review && course_.states[entry].gradedDay != schedule_.today();
  const std::size_t learntBefore = schedule_.learntToday();
  schedule_.Answer(entry, right, ms);
  answers_.push_back({entry, ms.value_or(-1), right, shown});
  if (review) ++reviewed_;
  // Only a first learning moves the schedule's count; learning an item again after a lapse adds
  // nothing here.
  learnt_ += static_cast<int>(schedule_.learntToday() - learntBefore);
}

void CourseSession::RunBegins() {
  if (clockDay_) schedule_.AdvanceTo(clockDay_());
  answers_.clear();
  learnt_ = reviewed_ = 0;
}

void CourseSession::TakeChanged() {
  // Items a run that could not be kept changed go with the next one.
  const std::vector<std::uint32_t> changed = schedule_.TakeChanged();
  changed_.insert(changed_.end(), changed.begin(), changed.end());
  // unique drops only equal neighbours, hence the sort: 5 and 2 held over plus a new 2 become 2,
  // 5.
  std::sort(changed_.begin(), changed_.end());
  changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
}

void CourseSession::KeepProgress() {
  TakeChanged();
  if (store_ && !changed_.empty() && store_->RecordCourseProgress(course_, schedule_.today(), changed_))
    changed_.clear();
}

void CourseSession::RunFinished(const RunRecord& run) {
  TakeChanged();
  // Called even when no item changed, unlike in KeepProgress, since the run and its answers are to
  // be recorded too.
  if (store_ && store_->RecordCourseRun(run, course_, schedule_.today(), answers_, changed_)) changed_.clear();
  if (afterRun_) afterRun_(CourseRunLine(SummariseCourseRun(answers_, learnt_, reviewed_)));
}

}  // namespace kt
