#pragma once
// A course: every character and phrase of an input method's table once,
// with the code a learner should type for it, most frequent first, and what
// the learner has made of each.

#include <cstdint>
#include <string>
#include <vector>

#include "core/course/fsrs.h"
#include "core/material/code_tables.h"

namespace kt {

enum class CourseStage : std::uint8_t {
  New,       // not asked yet
  Learning,  // in the learning set: asked within the day until learnt
  Review,    // learnt: asked again on the days its memory says
};

// What the learner has made of one item.
struct CourseItemState {
  CourseStage stage = CourseStage::New;
  // Right answers while the code was shown; at 2 the code is no longer shown.
  std::uint8_t shownRight = 0;
  // The last answers, newest in bit 0 (1 right), and how many there are (at
  // most 10).
  std::uint16_t recent = 0;
  std::uint8_t recentCount = 0;
  bool lastWrong = false;
  // The moving average of the right answers' times, ms; 0 before the first.
  float averageMs = 0;
  FsrsMemory memory;      // stability 0 until the item is first learnt
  int lastReviewDay = 0;  // the day of the last graded answer
  int dueDay = 0;         // the day of the next review
  int learntDay = -1;     // the day it was first learnt; -1 not yet
  int gradedDay = -1;     // the day of the last graded answer; -1 never

  bool operator==(const CourseItemState&) const = default;
};

struct Course {
  std::int64_t id = 0;  // in the history; 0 before it is stored
  std::string name;     // UTF-8, as the import names the table
  std::string source;   // the path of the table it was made from
  // By rank, most frequent first: the entries (GBK), the ids the history
  // knows them by (kept across imports) and their states.
  CodeEntryArray entries;
  std::vector<std::int64_t> itemIds;
  std::vector<CourseItemState> states;
  // Entries that left the table: kept with their progress, never asked.
  std::vector<bool> retired;
};

}  // namespace kt
