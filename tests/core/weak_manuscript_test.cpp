// The places kept of a miss, the manuscript and entry pool built from the
// most-missed items, and the weighted draw of the drill.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>

#include "core/drill/weighted_draw.h"
#include "core/history/weak_manuscript.h"
#include "core/text/gbk.h"

namespace kt {
namespace {

std::string G(const char* utf8) { return gbk::FromUtf8(utf8); }

// Character starts of text walked from its first byte, and its end.
std::vector<std::size_t> Boundaries(std::string_view text) {
  std::vector<std::size_t> b;
  std::size_t i = 0;
  for (; i < text.size(); i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1) b.push_back(i);
  b.push_back(std::min(i, text.size()));
  return b;
}

struct ContextCase {
  const char* name;
  std::string manuscript;  // GBK
  std::size_t pos;
  std::string context;  // GBK
};

TEST(MissContext, KeepsWholeCharactersAroundTheMiss) {
  const std::string longRun(600, '\xD6');  // 300 double-byte characters
  const ContextCase cases[] = {
      {"double-byte, both sides", G("一二三四五六七八九"), 8, G("一二三四五六七八九")},
      {"double-byte, near the start", G("一二三四五六七八九"), 2, G("一二三四五六")},
      {"double-byte, at the end", G("一二三四五六七八九"), 16, G("五六七八九")},
      {"single-byte", "abcdefghijk", 5, "bcdefghij"},
      {"letters among Chinese", G("中a文b字c"), 3, G("中a文b字c")},
      // 0x81 0x40: a character whose second byte is below 0x80.
      {"second byte below 0x80", "\x81\x40\x81\x40x\x81\x40", 4, "\x81\x40\x81\x40x\x81\x40"},
      {"second byte below 0x80 before an odd run",
       "a\xB0\x81\x40"
       "b",
       4,
       "a\xB0\x81\x40"
       "b"},
      {"a first byte at the end is left out", "ab\xB0", 1, "ab"},
      // Whether 'b' stands alone or ends the character before it cannot
      // be told without reading the whole run: the place starts at the miss.
      {"too long to tell", "a" + longRun + "b" + G("文字"), 602, G("文字")},
      {"long but told", "a" + longRun.substr(0, 300) + "b" + G("文字"), 302, longRun.substr(0, 6) + "b" + G("文字")},
  };
  for (const ContextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MissContext(c.manuscript, c.pos), c.context);
  }
  EXPECT_EQ(MissContext("abc", 3), "");
}

TEST(MissContext, MatchesAWalkFromTheStartEverywhere) {
  // Mixed texts of single bytes, GB2312 characters and characters whose
  // second byte is below 0x80 or is 0x80 itself: at every character the
  // place is the same as the one a walk from the first byte finds.
  const std::string pieces[] = {"a", "1", G("中"), G("文"), "\x81\x40", "\x81\x7E", "\xFE\x80", "\xB0\x41"};
  std::mt19937 random(12);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int n = 1 + static_cast<int>(random() % 30);
    for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
    const std::vector<std::size_t> b = Boundaries(text);
    for (std::size_t j = 0; j + 1 < b.size(); ++j) {
      const std::size_t begin = b[j >= kContextChars ? j - kContextChars : 0];
      const std::size_t end = b[std::min(b.size() - 1, j + kContextChars + 1)];
      ASSERT_EQ(MissContext(text, b[j]), text.substr(begin, end - begin)) << "round " << round << " at " << b[j];
    }
  }
}

WeakItem Missed(const char* utf8, int missed, std::vector<std::string> contextsUtf8 = {}, const char* code = "") {
  WeakItem w{G(utf8), code, missed, {}};
  for (const std::string& c : contextsUtf8) w.contexts.push_back(G(c.c_str()));
  return w;
}

TEST(WeakManuscript, MostMissedFirstInTheirPlacesUpToTheLimit) {
  const std::vector<WeakItem> items = {
      Missed("甲", 1, {"一甲一"}),
      Missed("乙", 5, {"二乙二", "三乙三"}),
      Missed("丙", 3, {"四丙四"}),
      Missed("丁", 0, {"五丁五"}),
  };
  const std::string spaceBreak = "\xA1\xA1\r\n";
  EXPECT_EQ(WeakManuscript(items, 200), G("二乙二") + spaceBreak + G("四丙四") + spaceBreak + G("一甲一"));
  EXPECT_EQ(WeakManuscript(items, 2), G("二乙二") + spaceBreak + G("四丙四"));
  EXPECT_EQ(WeakManuscript(items, 0), "");
  EXPECT_EQ(WeakManuscript({}, 200), "");
}

TEST(WeakManuscript, ACharacterInAnEarlierPlaceTakesNoLine) {
  // "乙" is in the place of "甲"; it still counts toward the limit.
  const std::vector<WeakItem> items = {Missed("甲", 4, {"甲乙"}), Missed("乙", 3, {"乙丙"}), Missed("丙", 2, {"丙丁"})};
  EXPECT_EQ(WeakManuscript(items, 2), G("甲乙"));
  EXPECT_EQ(WeakManuscript(items, 3), G("甲乙") + "\xA1\xA1\r\n" + G("丙丁"));
  // The bytes of "中" (D6 D0) across two characters are not "中".
  const std::vector<WeakItem> across = {{"\xB0\xD6\xD0\xA1", "", 2, {}}, Missed("中", 1, {"中"})};
  EXPECT_EQ(WeakManuscript(across, 5), "\xB0\xD6\xD0\xA1\xA1\xA1\r\n" + G("中"));
}

TEST(SlowManuscript, TheSlowestOneAfterAnotherWithoutBlanksUpToTheLimit) {
  const auto item = [](const char* utf8, int meanMs) { return WeakItem{gbk::FromUtf8(utf8), "", meanMs, {}}; };
  const std::vector<WeakItem> slowest = {item("慢", 2000), item("　", 1900), item(" ", 1800), item("中", 900),
                                         item("人", 500)};
  EXPECT_EQ(SlowManuscript(slowest, 10), gbk::FromUtf8("慢中人"));
  EXPECT_EQ(SlowManuscript(slowest, 2), gbk::FromUtf8("慢中"));
  EXPECT_EQ(SlowManuscript({}, 10), "");
}

TEST(WeakManuscript, ItemsWithoutAPlaceStandAlone) {
  // Runs recorded before places were kept, and single-byte characters.
  const std::vector<WeakItem> items = {{"x", "", 2, {}}, Missed("字", 2, {}), Missed("打", 1, {"打字"})};
  EXPECT_EQ(WeakManuscript(items, 3), "x\xA1\xA1\r\n" + G("字") + "\xA1\xA1\r\n" + G("打字"));
}

TEST(WeakEntryPool, MostMissedEntriesOfTheTables) {
  const CodeEntryArray entries = {{"a", G("中")}, {"b", G("文")}, {"c", G("字")}, {"b", G("文")}};
  const std::vector<WeakItem> items = {
      Missed("字", 2, {}, "c"), Missed("文", 5, {}, "b"), Missed("词", 9, {}, "d"),  // not in the tables
      Missed("中", 3, {}, "x"),                                                      // another code
      Missed("中", 0, {}, "a"),
  };
  EXPECT_EQ(WeakEntryPool(entries, items, 100), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(WeakEntryPool(entries, items, 1), (std::vector<std::uint32_t>{1}));
  EXPECT_TRUE(WeakEntryPool(entries, {}, 100).empty());
}

TEST(WeightedDraw, WeightIsOnePlusMissesCapped) {
  const std::pair<int, int> cases[] = {{-1, 1}, {0, 1}, {1, 2}, {6, 7}, {7, 8}, {8, 8}, {1000, 8}};
  for (auto [misses, weight] : cases) EXPECT_EQ(DrawWeight(misses), weight) << misses;

  const CodeEntryArray entries = {{"a", G("中")}, {"b", G("文")}, {"c", G("文")}};
  // Misses of one entry in several items add up; text and code both match.
  const std::vector<WeakItem> missed = {Missed("文", 2, {}, "b"), Missed("文", 1, {}, "b"), Missed("中", 9, {}, "z")};
  EXPECT_EQ(PoolWeights(entries, WholePool(3), missed), (std::vector<int>{1, 4, 1}));
  EXPECT_EQ(PoolWeights(entries, {2, 1}, missed), (std::vector<int>{1, 4}));
  EXPECT_EQ(PoolWeights(entries, WholePool(3), {}), (std::vector<int>{1, 1, 1}));
}

// Pearson's chi-square of the draw's counts against the weights.
double ChiSquare(const std::vector<DrillItem>& items, const std::vector<std::uint32_t>& pool,
                 const std::vector<int>& weights) {
  std::map<std::uint32_t, int> counts;
  for (const DrillItem& item : items) ++counts[item.entryIndex];
  double total = 0;
  for (int w : weights) total += w;
  double chi = 0;
  for (std::size_t i = 0; i < pool.size(); ++i) {
    const double expected = items.size() * weights[i] / total;
    const double d = counts[pool[i]] - expected;
    chi += d * d / expected;
  }
  return chi;
}

TEST(WeightedDraw, DrawsEachEntryAsOftenAsItsWeight) {
  // Critical values of chi-square at p = 0.001: 16.27 for 3 degrees of
  // freedom, 27.88 for 9.
  std::mt19937_64 random(20261214);
  const std::vector<std::uint32_t> pool = {7, 3, 11, 5};
  const std::vector<int> weights = {1, 2, 4, 8};
  const std::vector<DrillItem> items = BuildWeightedDrillSequence(pool, weights, random);
  ASSERT_EQ(items.size(), static_cast<std::size_t>(kDrillItemCount));
  EXPECT_LT(ChiSquare(items, pool, weights), 16.27);
  // Against a uniform draw the same counts are far off.
  EXPECT_GT(ChiSquare(items, pool, {1, 1, 1, 1}), 1000);

  // With no misses every entry has weight 1: uniform.
  const CodeEntryArray entries(10, CodeEntry{"a", G("中")});
  const std::vector<std::uint32_t> whole = WholePool(entries.size());
  const std::vector<int> flat = PoolWeights(entries, whole, {});
  const std::vector<DrillItem> uniform = BuildWeightedDrillSequence(whole, flat, random);
  EXPECT_LT(ChiSquare(uniform, whole, flat), 27.88);

  // A pool entry of weight 0 is never drawn; nothing to draw gives nothing.
  for (const DrillItem& item : BuildWeightedDrillSequence({1, 2}, {0, 1}, random)) ASSERT_EQ(item.entryIndex, 2u);
  EXPECT_TRUE(BuildWeightedDrillSequence({}, {}, random).empty());
  EXPECT_TRUE(BuildWeightedDrillSequence({1}, {0}, random).empty());
}

// Few missed entries are mixed with others of the tables: about half the
// pool is missed entries, the others are different entries the user did
// not miss; from kWeakPoolAlone missed entries on, the pool is theirs alone.
TEST(WeightedDraw, FewMissedEntriesAreMixedWithOthers) {
  const struct {
    const char* name;
    std::vector<std::uint32_t> weak;
    std::size_t entryCount;
    std::size_t others;  // different entries added
    std::size_t copies;  // of each missed entry
  } cases[] = {
      {"one missed of many", {42}, 1000, 19, 19},
      {"three missed", {5, 9, 700}, 1000, 17, 5},
      {"ten missed", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1000, 10, 1},
      {"nineteen missed", std::vector<std::uint32_t>(19), 1000, 1, 1},
      {"tables of two entries", {1}, 2, 1, 1},
      {"tables of the missed entry only", {0}, 1, 0, 1},
      {"twenty missed: alone", std::vector<std::uint32_t>(20), 1000, 0, 1},
      {"none missed", {}, 1000, 0, 0},
  };
  std::mt19937_64 random(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> weak = c.weak;
    if (weak.size() >= 19) std::iota(weak.begin(), weak.end(), 100u);
    const std::vector<std::uint32_t> pool = MixedWeakPool(weak, c.entryCount, random);
    std::map<std::uint32_t, std::size_t> counts;
    for (std::uint32_t i : pool) ++counts[i];
    std::size_t others = 0;
    for (const auto& [entry, n] : counts) {
      ASSERT_LT(entry, c.entryCount);
      if (std::find(weak.begin(), weak.end(), entry) != weak.end()) {
        EXPECT_EQ(n, c.copies) << entry;
      } else {
        EXPECT_EQ(n, 1u) << entry;
        ++others;
      }
    }
    EXPECT_EQ(others, c.others);
    EXPECT_EQ(pool.size(), weak.size() * c.copies + c.others);
  }
}

}  // namespace
}  // namespace kt
