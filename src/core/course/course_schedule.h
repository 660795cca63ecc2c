#pragma once
// What a course asks next and what an answer does to an item.
//
// Within a day an item is learnt from its timed answers: its speed is a
// moving average of its right answers' times (not those given while its code
// was shown, which are reading, not recall), its confidence the target time
// over that average; it is learnt at a confidence of 1 or more with at least
// 9 of its last 10 answers right. At most 8 items are learnt at once; a new
// item comes in, by rank, when the learning set has room. Across days a
// learnt item's first answer of a day is graded and spaced by its memory.
// The order: a learning item answered wrong just before comes back at once
// (never twice in a row), then due reviews, most overdue first, then the
// learning set, the weakest most often, new items filling it as it empties.

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/course/course_item.h"

namespace kt {

inline constexpr int kLearningSetSize = 8;
inline constexpr int kRecentAnswers = 10;
inline constexpr int kRightToLearn = 9;
inline constexpr double kSpeedSmoothing = 0.1;
inline constexpr int kSlowestCountedMs = 12000;
inline constexpr double kEasyShare = 0.6;
inline constexpr int kDefaultTargetSpeed = 40;  // characters a minute

// The time an item's answer is allowed, ms: at the target speed a character
// typed by its full four-letter code takes 60000 / speed; of that, 60 % is
// the time to see the item and recall its code, the rest is shared by the
// keys, one a letter and one for the space that ends a shorter code. So a
// one-letter code is allowed 80 % of a full code's time: a beginner at the
// default speed has 1.2 s for it.
int TargetMs(int targetSpeed, std::size_t codeLetters);

// The grade of a learnt item's first answer of a day.
Grade GradeOf(bool right, bool codeShown, std::optional<int> ms, int targetMs);

// Whether an item is learnt: confident, and 9 of its last 10 answers right.
bool IsLearnt(const CourseItemState& state, int targetMs);
double Confidence(const CourseItemState& state, int targetMs);

// One answer as the course keeps it.
struct CourseAnswer {
  std::uint32_t item = 0;
  int ms = -1;  // -1: not measured (the run's first answer)
  bool right = false;
  bool codeShown = false;
};

struct CourseCounts {
  std::size_t learnt = 0, learning = 0, notStarted = 0;
  std::size_t reviewedToday = 0, dueToday = 0;
};

class CourseSchedule {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  // The course's states are changed in place; today is its day number.
  CourseSchedule(Course& course, int today, int targetSpeed);

  int today() const { return today_; }
  // A later day has come (the window stayed open past 04:00); an earlier
  // one is ignored.
  void AdvanceTo(int day);
  int targetSpeed() const { return targetSpeed_; }
  void SetTargetSpeed(int speed) { targetSpeed_ = speed; }
  int TargetMsOf(std::uint32_t item) const;

  // The item to ask next, kNone when the course has nothing to ask.
  std::uint32_t Next();
  // Whether the item's code is shown with it: until answered right twice.
  bool CodeShown(std::uint32_t item) const;
  // An answer to the item asked; ms is nullopt when not measured.
  void Answer(std::uint32_t item, bool right, std::optional<int> ms);

  // Whether every item that is asked has been learnt: only reviews are left.
  bool AllLearnt() const;
  CourseCounts Counts() const;
  // The items whose state changed since the last call.
  std::vector<std::uint32_t> TakeChanged();
  // Items learnt on this day so far, reviews graded this day.
  std::size_t learntToday() const { return learntToday_; }

 private:
  void Admit(std::uint32_t item);
  void Learnt(std::uint32_t item);
  void Grade(std::uint32_t item, bool right, bool shown, std::optional<int> ms);
  void Changed(std::uint32_t item);
  std::uint32_t PickLearning() const;
  std::uint32_t NextNew();

  Course& course_;
  int today_;
  int targetSpeed_;
  // Review items by (due day, rank); those due today and not graded today
  // are asked first.
  std::set<std::pair<int, std::uint32_t>> reviews_;
  struct Learning {
    std::uint32_t item;
    std::uint64_t askedAt;  // the pick it was last asked at; 0 never
  };
  std::vector<Learning> learning_;
  std::uint32_t nextNew_ = 0;  // no new item below this rank
  std::uint32_t last_ = kNone;
  std::uint64_t picks_ = 0;
  std::vector<std::uint32_t> changed_;
  std::vector<bool> isChanged_;
  std::size_t learntToday_ = 0;
};

}  // namespace kt
