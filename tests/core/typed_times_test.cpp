/*
 * Checks the bytes a typed sequence is kept in, and the medians taken from such a sequence. Text,
 * code and taken-back mark must survive EncodeTypedTimes and DecodeTypedTimes exactly, while times
 * from 100 ms up may come back slightly changed. Bytes that break off or make no sense still give
 * the entries ahead of the fault. ItemTimesOf then groups the typings by text, slowest first.
 */
#include "core/record/typed_times.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kt {
namespace {

// A time of -1 marks a typing that has none; it survives the coding and stays out of the medians.
TypedTime T(std::string text, std::int32_t ms, std::string code = "", bool takenBack = false) {
  return {std::move(text), ms, std::move(code), takenBack};
}

bool Same(const TypedTime& a, const TypedTime& b) {
  return a.text == b.text && a.ms == b.ms && a.code == b.code && a.takenBack == b.takenBack;
}

TEST(TypedTimesTest, ASequenceComesBackFromItsBytesWithItsTimesWithinAFewPercent) {
  struct Case {
    const char* name;
    std::vector<TypedTime> typed;
    std::size_t bytesEach;  // at most, a character or entry (besides the head and the taken back)
  };
  const std::vector<Case> cases = {
      {"an article's characters: 3 bytes a Chinese character",
       {T("\xD6\xD0", -1), T("\xB9\xFA", 404), T("a", 5000), T("\xC8\xCB", 615, "", true), T("\xC3\xF1", 0),
        T("\xC3\xF1", 99), T("\xC3\xF1", 100), T("\xC3\xF1", 2345, "", true)},
       3},
      {"a drill's entries with their codes",
       {T("\xD6\xD0\xB9\xFA", 1234, "khl"), T("\xC8\xCB", -1, "w"), T("\xC3\xF1", 86, "n", true)},
       9},
      // A lead byte alone would take the next byte with it as characters.
      {"a lone lead byte", {T("\xB9", 100), T("\xD6\xD0", 200)}, 5},
      {"an empty text", {T("", 100), T("\xD6\xD0", 200)}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = EncodeTypedTimes(c.typed);
    // For the first case this allows 4 + 8 × 3 = 28 bytes, so a two-byte character has one byte
    // left for its time.
    EXPECT_LE(bytes.size(), 4 + c.typed.size() * c.bytesEach);
    const std::vector<TypedTime> back = DecodeTypedTimes(bytes);
    ASSERT_EQ(back.size(), c.typed.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(back[i].text, c.typed[i].text);
      EXPECT_EQ(back[i].code, c.typed[i].code);
      EXPECT_EQ(back[i].takenBack, c.typed[i].takenBack);
      // Short times, -1 and 0 among them, come back exactly; from 100 ms the error may grow with
      // the time: 5.75 ms at 404, 65.5 ms at 5000.
      if (c.typed[i].ms < 100) {
        EXPECT_EQ(back[i].ms, c.typed[i].ms);
      } else {
        EXPECT_NEAR(back[i].ms, c.typed[i].ms, c.typed[i].ms * 0.013 + 0.5);
      }
    }
  }
  // No entries means no bytes at all, not a head with a count of zero.
  EXPECT_TRUE(EncodeTypedTimes({}).empty());
  EXPECT_TRUE(DecodeTypedTimes("").empty());
}

// Every kept time is a time of its own: kept again, it keeps its value.
TEST(TypedTimesTest, KeptTimesKeepTheirValue) {
  std::vector<TypedTime> typed;
  for (std::int32_t ms = -1; ms <= 5200; ++ms) typed.push_back(T("a", ms));
  const std::vector<TypedTime> once = DecodeTypedTimes(EncodeTypedTimes(typed));
  const std::vector<TypedTime> twice = DecodeTypedTimes(EncodeTypedTimes(once));
  ASSERT_EQ(twice.size(), typed.size());
  // Compared with the first decoding, not the original, because the first coding may already round
  // a time. A second one must not move it again, or times would drift with each rewrite.
  for (std::size_t i = 0; i < typed.size(); ++i) ASSERT_EQ(twice[i].ms, once[i].ms) << typed[i].ms;
  EXPECT_NEAR(once.back().ms, 5000, 70);  // longer than any a run gives: the longest kept
}

TEST(TypedTimesTest, BytesThatAreNotASequenceGiveWhatCameBeforeTheFault) {
  const std::string good = EncodeTypedTimes({T("\xD6\xD0", 100, "k"), T("\xB9\xFA", 200, "l")});
  // Both entries have a two-byte text and a one-byte code and so are equally long: half of what
  // follows the two head bytes is the first entry.
  const std::string firstOnly = good.substr(0, 2 + (good.size() - 2) / 2);
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t kept;
  };
  // The text "ab" is joined on separately because a and b are hex digits and would be read as part
  // of the \x7F escape.
  const std::vector<Case> cases = {
      {"an unknown form", "\x07\x01\x03\xD6\xD0", 0},
      {"a count beyond the bytes", "\x01\x7F\x03\xD6\xD0", 1},
      {"cut inside the second entry", good.substr(0, good.size() - 2), 1},
      {"cut after the first entry", firstOnly, 1},
      {"a text longer than the bytes", std::string("\x02\x01\x03\x7F", 4) + "ab", 0},
      {"a count that never ends", std::string("\x02") + std::string(8, '\xFF'), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeTypedTimes(c.bytes).size(), c.kept);
  }
}

TEST(TypedTimesTest, ItemTimesCountEveryTimedTypingTakenBackOrNot) {
  const std::vector<TypedTime> typed = {
      T("\xC8\xCB", -1),  T("\xC3\xF1", 300), T("\xC8\xCB", 500, "", true), T("\xC8\xCB", 700),
      T("\xC3\xF1", 100), T("\xC3\xF1", 200), T("\xD6\xD0", 700),
  };
  const std::vector<ItemTime> items = ItemTimesOf(typed);
  // 人: 500 and 700 (its first has no time); 中: 700 once; 民: 100, 200, 300.
  ASSERT_EQ(items.size(), 3u);
  // Ordered by median, not by first appearance: this one was typed last.
  EXPECT_EQ(items[0].text, "\xD6\xD0");
  EXPECT_EQ(items[0].medianMs, 700);
  EXPECT_EQ(items[1].text, "\xC8\xCB");
  // Three typings but a count of 2: the one without a time is not counted, the one taken back is.
  EXPECT_EQ(items[1].count, 2);
  EXPECT_EQ(items[1].medianMs, 600);
  EXPECT_EQ(items[2].text, "\xC3\xF1");
  EXPECT_EQ(items[2].count, 3);
  EXPECT_EQ(items[2].medianMs, 200);
}

// The input need not be sorted. An even count gives the mean of the middle two, (200 + 300) / 2 =
// 250, and no times give -1.
TEST(TypedTimesTest, MedianOfOddAndEvenCounts) {
  EXPECT_EQ(MedianMs({}), -1);
  EXPECT_EQ(MedianMs({7}), 7);
  EXPECT_EQ(MedianMs({9, 1, 5}), 5);
  EXPECT_EQ(MedianMs({300, 100, 200, 1000}), 250);
}

}  // namespace
}  // namespace kt
