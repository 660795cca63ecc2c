/*
 * Feeds short runs of key-downs to a new filter and checks the keystroke count and the outcome of
 * the last key. The test owns the count and passes it to each call, and the filter can lower it as
 * well as raise it. What a key does can depend on the key before it, so the order within a run
 * matters.
 */
#include <gtest/gtest.h>

#include "core/practice/key_down_filter.h"

namespace kt {
namespace {

struct Key {
  unsigned vk, scan;
};

struct FilterCase {
  const char* name;
  std::vector<Key> keys;
  int keystrokes;
  KeyDownFilter::Outcome last;
};

TEST(KeyDownFilter, Sequences) {
  using O = KeyDownFilter::Outcome;
  const unsigned kShift = 0x10, kA = 0x41;
  const FilterCase cases[] = {
      {"ordinaryKeysCount", {{kA, 0x1E}, {0x42, 0x30}}, 2, O::Counted},
      {"shiftThenLetterCountsTwice", {{kShift, 0x2A}, {kA, 0x1E}}, 2, O::Counted},
      {"takeBackPair", {{229, 0x1C}, {229, 0x2C}}, 0, O::TakenBack},  // 0x2C is ','
      {"scanNotInSetCounts", {{229, 0x1C}, {229, 0x1E}}, 2, O::Counted},
      {"zeroScanCountsAsFound", {{229, 0x1C}, {229, 0x00}}, 0, O::TakenBack},
      {"swallowed", {{229, 0x71}}, 0, O::Swallowed},
      {"swallowedAfterALetter", {{kA, 0x1E}, {229, 0x71}}, 1, O::Swallowed},
      // 0x71 is 'q', in the set: after (229, 0x1C) the take-back comes first.
      {"takeBackBeforeSwallow", {{229, 0x1C}, {229, 0x71}}, 0, O::TakenBack},
      {"countedAfterSwallow", {{kA, 0x1E}, {229, 0x71}, {229, 0x2C}}, 2, O::Counted},
      {"onlyAfterProcessKeyWith1C", {{kA, 0x1C}, {229, 0x2C}}, 2, O::Counted},
      {"letterJIsNotInTheSet", {{229, 0x1C}, {229, 'j'}}, 2, O::Counted},
      {"letterGIsInTheSet", {{229, 0x1C}, {229, 'g'}}, 0, O::TakenBack},
  };
  for (const auto& c : cases) {
    KeyDownFilter filter;
    std::int32_t keystrokes = 0;
    O outcome = O::Counted;
    // Bit 16 is set beside the scan, so 0x2C arrives as 0x0001002C. In takeBackPair the count goes
    // from 0 to 1 and back to 0.
    for (Key k : c.keys) outcome = filter.OnKeyDown(k.vk, 0x00010000u | k.scan, keystrokes);
    EXPECT_EQ(keystrokes, c.keystrokes) << c.name;
    EXPECT_EQ(outcome, c.last) << c.name;
  }
}

TEST(KeyDownFilter, TheSetHoldsExactlyItsCharacters) {
  KeyDownFilter filter;
  // The size catches an added or lost character that the two lookups below would miss.
  EXPECT_EQ(filter.keySet.size(), 31u);
  EXPECT_EQ(filter.keySet.find('j'), std::string::npos);
  EXPECT_EQ(filter.keySet.find('r'), std::string::npos);
}

}  // namespace
}  // namespace kt
