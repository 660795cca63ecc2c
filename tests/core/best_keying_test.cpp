// The best keying of a text over small made-up tables.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/coach/best_keying.h"
#include "core/text/gbk.h"

namespace kt {
namespace {

CodeEntryArray Entries(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  CodeEntryArray entries;
  for (auto [code, text] : pairs) entries.push_back({code, gbk::FromUtf8(text)});
  return entries;
}

struct Step {
  std::string text;  // UTF-8
  std::string how;   // the code, "direct" or "none"
};

std::vector<Step> Steps(const KeyingTable& table, const BestKeying& best, const std::string& gbkText) {
  std::vector<Step> steps;
  for (std::size_t pos = 0; pos < gbkText.size();) {
    const std::optional<KeyingStep> s = best.StepAt(pos);
    if (!s) break;
    std::string how = s->kind == KeyingStep::Entry    ? table.entry(s->entry).code
                      : s->kind == KeyingStep::Direct ? "direct"
                                                      : "none";
    steps.push_back({gbk::ToUtf8(gbkText.substr(pos, s->bytes)), how});
    pos += s->bytes;
  }
  return steps;
}

bool operator==(const Step& a, const Step& b) { return a.text == b.text && a.how == b.how; }
void PrintTo(const Step& s, std::ostream* os) { *os << s.text << "=" << s.how; }

struct Case {
  const char* name;
  CodeEntryArray entries;
  const char* text;
  std::int64_t keys;
  std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BestKeyingCases : public ::testing::TestWithParam<Case> {};

TEST_P(BestKeyingCases, FewestKeysAndTheStepsTheyTake) {
  const Case& c = GetParam();
  const KeyingTable table(c.entries);
  const std::string text = gbk::FromUtf8(c.text);
  const BestKeying best(table, text);
  EXPECT_EQ(best.totalKeys(), c.keys);
  EXPECT_EQ(Steps(table, best, text), c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BestKeyingCases,
    // clang-format off
    ::testing::Values(
        Case{"PhraseCheaperThanItsCharacters",
             Entries({{"abcd", "山"}, {"efgh", "水"}, {"ijkl", "山水"}}), "山水", 4, {{"山水", "ijkl"}}},
        Case{"ShortCodeCheaperThanFullCode",
             Entries({{"abcd", "山"}, {"a", "山"}, {"efgh", "水"}}), "山水山", 2 + 4 + 2,
             {{"山", "a"}, {"水", "efgh"}, {"山", "a"}}},
        Case{"CharacterWithoutCode", Entries({{"abcd", "山"}}), "山猫", 4 + kNoCodeKeys, {{"山", "abcd"}, {"猫", "none"}}},
        Case{"PunctuationAndHalfWidthAreOneKey", Entries({{"abcd", "山"}}), "山，a", 4 + 1 + 1,
             {{"山", "abcd"}, {"，", "direct"}, {"a", "direct"}}},
        // Two keyings of five keys: the one of fewer entries.
        Case{"TieGoesToFewerEntries", Entries({{"p", "山"}, {"q", "水"}, {"xyz", "山水"}, {"wxyz", "人"}}), "山水",
             4, {{"山水", "xyz"}}},
        // Two keyings of two entries each: the longer first entry.
        Case{"TieGoesToTheLongerFirstEntry",
             Entries({{"ab", "大"}, {"cd", "小"}, {"efgh", "大小"}, {"ijkl", "小人"}, {"mn", "人"}}), "大小人",
             4 + 3, {{"大小", "efgh"}, {"人", "mn"}}},
        Case{"PhraseLongerThanTheTextLeft", Entries({{"abcd", "山"}, {"efgh", "山水画"}}), "山水",
             4 + kNoCodeKeys, {{"山", "abcd"}, {"水", "none"}}},
        Case{"EmptyText", Entries({{"abcd", "山"}}), "", 0, {}}),
    // clang-format on
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(BestKeying, HintFollowsTheCaretAndCountsKeysPerCharacter) {
  const KeyingTable table(Entries({{"abcd", "山"}, {"efgh", "水"}, {"ijkl", "山水"}, {"a", "人"}}));
  EXPECT_EQ(table.fullCodeLength(), 4);
  EXPECT_EQ(table.longestPhrase(), 2);
  const std::string text = gbk::FromUtf8("山水人猫");
  const BestKeying best(table, text);
  ASSERT_EQ(best.characters(), 4u);
  EXPECT_EQ(best.totalKeys(), 4 + 2 + kNoCodeKeys);
  EXPECT_DOUBLE_EQ(best.KeysPerCharacter(), (4 + 2 + kNoCodeKeys) / 4.0);
  // The caret at each character: the best entry that starts there.
  EXPECT_EQ(KeyingHint(table, text, *best.StepAt(0), 0), "下一词：山水 ijkl");
  EXPECT_EQ(KeyingHint(table, text, *best.StepAt(2), 2), "下一字：水 efgh");
  EXPECT_EQ(KeyingHint(table, text, *best.StepAt(4), 4), "下一字：人 a");
  EXPECT_EQ(KeyingHint(table, text, *best.StepAt(6), 6), "下一字：猫 无编码");
  EXPECT_EQ(best.StepAt(1), std::nullopt);  // inside a character
  EXPECT_EQ(best.StepAt(8), std::nullopt);  // past the end
  EXPECT_EQ(best.KeysBetween(0, 4), 4);
  EXPECT_EQ(best.KeysBetween(2, 6), 4 + 2);
  // A run's figure: the text typed so far, or all of it after a pass.
  EXPECT_DOUBLE_EQ(BestKeysPerCharacter(best, 4, false), 4 / 2.0);
  EXPECT_DOUBLE_EQ(BestKeysPerCharacter(best, 6, false), (4 + 2) / 3.0);
  EXPECT_DOUBLE_EQ(BestKeysPerCharacter(best, 2, true), best.KeysPerCharacter());
  EXPECT_EQ(BestKeysPerCharacter(best, 0, false), 0.0);
  EXPECT_EQ(best.CharactersBefore(6), 3u);
  EXPECT_EQ(best.CharactersBefore(100), 4u);
}

// Texts of hundreds of bytes with half-width letters among the characters,
// so that characters straddle the 64-byte blocks of the start index and the
// ring of the figures ahead wraps many times: the fewest keys agree with a
// plain dynamic programme over the whole text, and the steps cover the text
// exactly and add up to them.
TEST(BestKeying, AgreesWithAPlainDynamicProgrammeOnLongTexts) {
  const std::vector<std::string> chars = {"山", "水", "人", "大", "小", "猫"};
  const CodeEntryArray entries = Entries({{"abcd", "山"},
                                          {"a", "山"},
                                          {"efgh", "水"},
                                          {"ij", "人"},
                                          {"klmn", "大"},
                                          {"opqr", "小"},
                                          {"stuv", "山水"},
                                          {"wxy", "大小人"},
                                          {"zzzz", "水人大小"},
                                          {"yyyy", "小人"}});
  std::map<std::string, int> cheapest;  // GBK text -> keys
  const KeyingTable table(entries);
  for (const CodeEntry& e : entries) {
    auto [it, added] = cheapest.try_emplace(e.text, table.Cost(e.code));
    if (!added) it->second = std::min(it->second, table.Cost(e.code));
  }
  std::mt19937 random(3);
  for (int round = 0; round < 20; ++round) {
    std::vector<std::string> text;  // GBK, one character each
    for (int i = 0; i < 150 + round * 7; ++i)
      text.push_back(random() % 5 == 0 ? std::string(1, static_cast<char>('a' + random() % 26))
                                       : gbk::FromUtf8(chars[random() % chars.size()]));
    std::string joined;
    for (const std::string& ch : text) joined += ch;
    std::vector<std::int64_t> fewest(text.size() + 1, 0);
    for (std::size_t c = text.size(); c-- > 0;) {
      const bool direct = static_cast<unsigned char>(text[c][0]) < 0x80;
      fewest[c] = (direct ? 1 : kNoCodeKeys) + fewest[c + 1];
      std::string phrase;
      for (std::size_t end = c; end < text.size() && end < c + 4; ++end) {
        phrase += text[end];
        if (auto it = cheapest.find(phrase); it != cheapest.end())
          fewest[c] = std::min(fewest[c], it->second + fewest[end + 1]);
      }
    }
    const BestKeying best(table, joined);
    ASSERT_EQ(best.characters(), text.size());
    EXPECT_EQ(best.totalKeys(), fewest[0]) << "round " << round;
    std::int64_t keys = 0;
    std::size_t pos = 0, c = 0;
    while (pos < joined.size()) {
      const std::optional<KeyingStep> step = best.StepAt(pos);
      ASSERT_TRUE(step) << "no step at byte " << pos;
      EXPECT_EQ(step->keys + fewest[c + step->chars], fewest[c]) << "byte " << pos;
      if (pos + 1 < joined.size() && static_cast<unsigned char>(joined[pos]) >= 0x80) {
        EXPECT_EQ(best.StepAt(pos + 1), std::nullopt);
      }
      keys += step->keys;
      pos += step->bytes;
      c += step->chars;
    }
    EXPECT_EQ(pos, joined.size());
    EXPECT_EQ(keys, best.totalKeys());
    EXPECT_EQ(best.KeysBetween(0, joined.size()), best.totalKeys());
  }
}

// A step keeps its length in a byte: a phrase longer than that is left out,
// and the rest of the keying stands.
TEST(BestKeying, PhrasesLongerThanAStepHoldsAreNotChosen) {
  std::string longPhrase;  // UTF-8
  for (std::size_t i = 0; i <= BestKeying::kLongestStep; ++i) longPhrase += "山";
  const KeyingTable table(Entries({{"abcd", "山"}, {"efgh", longPhrase.c_str()}}));
  const std::string text = gbk::FromUtf8(longPhrase);
  const BestKeying best(table, text);
  // Each 山 by its own code.
  EXPECT_EQ(best.totalKeys(), static_cast<std::int64_t>(4 * (BestKeying::kLongestStep + 1)));
  ASSERT_TRUE(best.StepAt(0));
  EXPECT_EQ(best.StepAt(0)->chars, 1u);
  EXPECT_EQ(table.entry(best.StepAt(0)->entry).code, "abcd");
}

TEST(BestKeying, CostliestStepsAreWhereTheMostKeysAboveTheBestWent) {
  const KeyingTable table(Entries({{"abcd", "山"}, {"efgh", "水"}, {"ijkl", "山水"}, {"a", "人"}}));
  const std::string text = gbk::FromUtf8("山水人人猫");
  const BestKeying best(table, text);
  // 山 and 水 typed one by one with their full codes (5 keys each with the
  // space), 人 twice with its short code, 猫 with 3 keys.
  std::vector<std::uint16_t> keys(text.size(), 0);
  keys[0] = 5, keys[2] = 5, keys[4] = 2, keys[6] = 2, keys[8] = 3;
  const std::vector<Overspend> spends = CostliestSteps(table, best, text, keys, 20);
  ASSERT_EQ(spends.size(), 1u);  // 山水: 10 keys where 4 do
  EXPECT_EQ(gbk::ToUtf8(spends[0].text), "山水");
  EXPECT_EQ(spends[0].code, "ijkl");
  EXPECT_EQ(spends[0].keysSpent, 10);
  EXPECT_EQ(spends[0].keysBest, 4);
  // Only what was typed counts, and the list is cut at the limit.
  keys[4] = 9;  // 7 keys too many on the first 人, 6 on 山水
  EXPECT_EQ(CostliestSteps(table, best, text, keys, 1).size(), 1u);
  EXPECT_EQ(gbk::ToUtf8(CostliestSteps(table, best, text, keys, 20)[0].text), "人");
  EXPECT_EQ(gbk::ToUtf8(CostliestSteps(table, best, text, keys, 20)[1].text), "山水");
  keys.resize(4);
  EXPECT_EQ(CostliestSteps(table, best, text, keys, 20).size(), 1u);
}

}  // namespace
}  // namespace kt
