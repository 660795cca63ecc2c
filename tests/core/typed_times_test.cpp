#include "core/record/typed_times.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kt {
namespace {

TypedTime T(std::string text, std::int32_t ms, std::string code = "", bool takenBack = false) {
  return {std::move(text), ms, std::move(code), takenBack};
}

bool Same(const TypedTime& a, const TypedTime& b) {
  return a.text == b.text && a.ms == b.ms && a.code == b.code && a.takenBack == b.takenBack;
}

TEST(TypedTimesTest, ASequenceComesBackFromItsBytesToTheHundredthOfASecond) {
  struct Case {
    const char* name;
    std::vector<TypedTime> typed;
    std::vector<std::int32_t> keptMs;  // the times after the round trip
    std::size_t bytesEach;             // at most, a character or entry
  };
  const std::vector<Case> cases = {
      {"an article's characters: 3 bytes a Chinese character under 630 ms",
       {T("\xD6\xD0", -1), T("\xB9\xFA", 404), T("a", 5000), T("\xC8\xCB", 615, "", true), T("\xC3\xF1", 0)},
       {-1, 400, 5000, 620, 0},
       4},
      {"a drill's entries with their codes",
       {T("\xD6\xD0\xB9\xFA", 1234, "khl"), T("\xC8\xCB", -1, "w"), T("\xC3\xF1", 86, "n", true)},
       {1230, -1, 90},
       9},
      // A lead byte alone would take the next byte with it as characters.
      {"a lone lead byte", {T("\xB9", 100), T("\xD6\xD0", 200)}, {100, 200}, 5},
      {"an empty text", {T("", 100), T("\xD6\xD0", 200)}, {100, 200}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = EncodeTypedTimes(c.typed);
    EXPECT_LE(bytes.size(), 1 + c.typed.size() * c.bytesEach);
    const std::vector<TypedTime> back = DecodeTypedTimes(bytes);
    ASSERT_EQ(back.size(), c.typed.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
      TypedTime want = c.typed[i];
      want.ms = c.keptMs[i];
      EXPECT_TRUE(Same(back[i], want)) << i;
    }
  }
  EXPECT_TRUE(EncodeTypedTimes({}).empty());
  EXPECT_TRUE(DecodeTypedTimes("").empty());
}

TEST(TypedTimesTest, BytesThatAreNotASequenceGiveWhatCameBeforeTheFault) {
  const std::string good = EncodeTypedTimes({T("\xD6\xD0", 100, "k"), T("\xB9\xFA", 200, "l")});
  const std::string firstOnly = good.substr(0, 1 + (good.size() - 1) / 2);
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t kept;
  };
  const std::vector<Case> cases = {
      {"an unknown form", "\x07\x03\xD6\xD0", 0},
      {"cut inside the second entry", good.substr(0, good.size() - 2), 1},
      {"cut after the first entry", firstOnly, 1},
      {"a text longer than the bytes", std::string("\x02\x03\x7F", 3) + "ab", 0},
      {"a number that never ends", std::string("\x02") + std::string(8, '\xFF'), 0},
      {"a time beyond a day", std::string("\x01\xFF\xFF\xFF\x7F\xD6\xD0", 7), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeTypedTimes(c.bytes).size(), c.kept);
  }
}

TEST(TypedTimesTest, ItemTimesCountEveryTimedTypingTakenBackOrNot) {
  const std::vector<TypedTime> typed = {
      T("\xC8\xCB", -1), T("\xC3\xF1", 300), T("\xC8\xCB", 500, "", true), T("\xC8\xCB", 700), T("\xC3\xF1", 100),
      T("\xC3\xF1", 200), T("\xD6\xD0", 700),
  };
  const std::vector<ItemTime> items = ItemTimesOf(typed);
  // 人: 500 and 700 (its first has no time); 中: 700 once; 民: 100, 200, 300.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "\xD6\xD0");
  EXPECT_EQ(items[0].medianMs, 700);
  EXPECT_EQ(items[1].text, "\xC8\xCB");
  EXPECT_EQ(items[1].count, 2);
  EXPECT_EQ(items[1].medianMs, 600);
  EXPECT_EQ(items[2].text, "\xC3\xF1");
  EXPECT_EQ(items[2].count, 3);
  EXPECT_EQ(items[2].medianMs, 200);
}

TEST(TypedTimesTest, MedianOfOddAndEvenCounts) {
  EXPECT_EQ(MedianMs({}), -1);
  EXPECT_EQ(MedianMs({7}), 7);
  EXPECT_EQ(MedianMs({9, 1, 5}), 5);
  EXPECT_EQ(MedianMs({300, 100, 200, 1000}), 250);
}

}  // namespace
}  // namespace kt
