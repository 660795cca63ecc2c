#include "core/course/course_schedule.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kt {

int TargetMs(int targetSpeed, std::size_t codeLetters) {
  const double character = 60000.0 / std::max(1, targetSpeed);
  const std::size_t keys = codeLetters < 4 ? codeLetters + 1 : 4;
  return static_cast<int>(std::lround(character * (0.6 + 0.1 * static_cast<double>(keys))));
}

Grade GradeOf(bool right, bool codeShown, std::optional<int> ms, int targetMs) {
  if (!right || codeShown) return Grade::Again;
  if (!ms) return Grade::Good;  // not measured: taken as within the target
  if (*ms > targetMs) return Grade::Hard;
  if (*ms <= kEasyShare * targetMs) return Grade::Easy;
  return Grade::Good;
}

double Confidence(const CourseItemState& state, int targetMs) {
  return state.averageMs > 0 ? targetMs / static_cast<double>(state.averageMs) : 0.0;
}

bool IsLearnt(const CourseItemState& state, int targetMs) {
  const unsigned last = state.recent & ((1u << kRecentAnswers) - 1);
  return Confidence(state, targetMs) >= 1.0 && std::popcount(last) >= kRightToLearn;
}

CourseSchedule::CourseSchedule(Course& course, int today, int targetSpeed)
    : course_(course), today_(today), targetSpeed_(targetSpeed), isChanged_(course.states.size(), false) {
  course_.retired.resize(course_.states.size(), false);
  for (std::uint32_t i = 0; i < course_.states.size(); ++i) {
    if (course_.retired[i]) continue;
    const CourseItemState& s = course_.states[i];
    if (s.stage == CourseStage::Review) reviews_.insert({s.dueDay, i});
    if (s.stage == CourseStage::Learning) learning_.push_back({i, 0});
  }
}

void CourseSchedule::AdvanceTo(int day) {
  if (day <= today_) return;
  today_ = day;
  learntToday_ = 0;
}

int CourseSchedule::TargetMsOf(std::uint32_t item) const {
  return TargetMs(targetSpeed_, course_.entries[item].code.size());
}

bool CourseSchedule::CodeShown(std::uint32_t item) const {
  const CourseItemState& s = course_.states[item];
  return s.stage != CourseStage::Review && s.shownRight < 2;
}

void CourseSchedule::Changed(std::uint32_t item) {
  if (isChanged_[item]) return;
  isChanged_[item] = true;
  changed_.push_back(item);
}

std::vector<std::uint32_t> CourseSchedule::TakeChanged() {
  for (std::uint32_t i : changed_) isChanged_[i] = false;
  return std::exchange(changed_, {});
}

std::uint32_t CourseSchedule::NextNew() {
  while (nextNew_ < course_.states.size() &&
         (course_.retired[nextNew_] || course_.states[nextNew_].stage != CourseStage::New))
    ++nextNew_;
  return nextNew_ < course_.states.size() ? nextNew_ : kNone;
}

void CourseSchedule::Admit(std::uint32_t item) {
  course_.states[item].stage = CourseStage::Learning;
  learning_.push_back({item, 0});
  Changed(item);
}

std::uint32_t CourseSchedule::PickLearning() const {
  const Learning* best = nullptr;
  const Learning* wrong = nullptr;
  const Learning* stalest = nullptr;
  // Every item of the set comes round at least once in twice its size.
  const std::uint64_t staleAfter = 2 * learning_.size();
  for (const Learning& l : learning_) {
    if (l.item == last_) continue;
    const CourseItemState& s = course_.states[l.item];
    if (s.lastWrong && (!wrong || l.askedAt < wrong->askedAt)) wrong = &l;
    if (l.askedAt > 0 && picks_ - l.askedAt >= staleAfter && (!stalest || l.askedAt < stalest->askedAt)) stalest = &l;
    const double c = Confidence(s, TargetMsOf(l.item));
    if (!best) {
      best = &l;
      continue;
    }
    const double b = Confidence(course_.states[best->item], TargetMsOf(best->item));
    if (c < b || (c == b && l.item < best->item)) best = &l;
  }
  if (wrong) return wrong->item;
  if (stalest) return stalest->item;
  return best ? best->item : kNone;
}

std::uint32_t CourseSchedule::Next() {
  ++picks_;
  auto chosen = [this](std::uint32_t item) {
    last_ = item;
    for (Learning& l : learning_)
      if (l.item == item) l.askedAt = picks_;
    return item;
  };
  // A learning item answered wrong comes back before anything else.
  for (const Learning& l : learning_)
    if (l.item != last_ && course_.states[l.item].lastWrong) return chosen(PickLearning());
  // Then the reviews due, most overdue first.
  for (auto it = reviews_.begin(); it != reviews_.end() && it->first <= today_; ++it)
    if (it->second != last_) return chosen(it->second);
  // Then the learning set, filled with new items while it has room.
  while (static_cast<int>(learning_.size()) < kLearningSetSize) {
    const std::uint32_t item = NextNew();
    if (item == kNone) break;
    Admit(item);
  }
  if (const std::uint32_t item = PickLearning(); item != kNone) return chosen(item);
  // Everything is learnt and nothing is due: the reviews nearest their day.
  for (const auto& [due, item] : reviews_)
    if (item != last_) return chosen(item);
  // Only the item just asked is left.
  return last_;
}

void CourseSchedule::Learnt(std::uint32_t item) {
  CourseItemState& s = course_.states[item];
  std::erase_if(learning_, [item](const Learning& l) { return l.item == item; });
  if (s.memory.stability <= 0) {
    // Learnt for the first time: the learning counts as the first grade, and
    // the first review is the next day.
    const int target = TargetMsOf(item);
    s.memory = FirstMemory(s.averageMs <= kEasyShare * target ? Grade::Easy : Grade::Good);
    s.lastReviewDay = today_;
    s.gradedDay = today_;
    s.dueDay = today_ + 1;
    s.learntDay = today_;
    ++learntToday_;
  } else {
    // Learnt again after a lapse: the lapse set its memory.
    s.dueDay = std::max(s.dueDay, today_ + 1);
  }
  s.stage = CourseStage::Review;
  reviews_.insert({s.dueDay, item});
}

void CourseSchedule::Grade(std::uint32_t item, bool right, bool shown, std::optional<int> ms) {
  CourseItemState& s = course_.states[item];
  // Only the first answer of a day counts, and only once the item is due:
  // an early review (nothing else left to ask) is practice.
  if (s.gradedDay == today_ || s.dueDay > today_) return;
  const kt::Grade grade = GradeOf(right, shown, ms, TargetMsOf(item));
  reviews_.erase({s.dueDay, item});
  s.memory = NextMemory(s.memory, grade, std::max(0, today_ - s.lastReviewDay));
  s.lastReviewDay = today_;
  s.gradedDay = today_;
  s.dueDay = today_ + IntervalDays(s.memory.stability);
  if (grade == Grade::Again) {
    // A lapse: learnt again within the day before it is spaced once more.
    s.stage = CourseStage::Learning;
    s.recent = 0;
    s.recentCount = 0;
    learning_.push_back({item, picks_});
  } else {
    reviews_.insert({s.dueDay, item});
  }
}

void CourseSchedule::Answer(std::uint32_t item, bool right, std::optional<int> ms) {
  if (item >= course_.states.size()) return;
  CourseItemState& s = course_.states[item];
  const bool shown = CodeShown(item);
  if (s.stage == CourseStage::New) Admit(item);
  s.recent = static_cast<std::uint16_t>(((s.recent << 1) | (right ? 1 : 0)) & ((1u << kRecentAnswers) - 1));
  s.recentCount = static_cast<std::uint8_t>(std::min(kRecentAnswers, s.recentCount + 1));
  s.lastWrong = !right;
  if (right && shown) ++s.shownRight;
  // The speed is of recall: an answer read off the page does not count.
  if (right && !shown && ms && *ms >= 0 && *ms <= kSlowestCountedMs) {
    // A time is at least 1 ms, so that an average of 0 always means none.
    const double t = std::max(1, *ms);
    s.averageMs = static_cast<float>(s.averageMs > 0 ? (1 - kSpeedSmoothing) * s.averageMs + kSpeedSmoothing * t : t);
  }
  Changed(item);
  if (s.stage == CourseStage::Review) {
    Grade(item, right, shown, ms);
  } else if (IsLearnt(s, TargetMsOf(item))) {
    Learnt(item);
  }
}

bool CourseSchedule::AllLearnt() const {
  if (!learning_.empty()) return false;
  for (std::uint32_t i = nextNew_; i < course_.states.size(); ++i)
    if (!course_.retired[i] && course_.states[i].stage == CourseStage::New) return false;
  return true;
}

CourseCounts CourseSchedule::Counts() const {
  CourseCounts c;
  for (std::uint32_t i = 0; i < course_.states.size(); ++i) {
    if (course_.retired[i]) continue;
    const CourseItemState& s = course_.states[i];
    switch (s.stage) {
      case CourseStage::New: ++c.notStarted; break;
      case CourseStage::Learning: ++c.learning; break;
      case CourseStage::Review:
        ++c.learnt;
        if (s.dueDay <= today_) ++c.dueToday;
        break;
    }
    if (s.gradedDay == today_ && s.learntDay != today_) ++c.reviewedToday;
  }
  return c;
}

}  // namespace kt
