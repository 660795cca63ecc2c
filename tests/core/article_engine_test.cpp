// The article typing check, replayed byte by byte against small manuscripts.
#include <gtest/gtest.h>

#include <random>

#include "core/article/article_engine.h"
#include "core/text/gbk.h"

namespace kt {
namespace {

// "中" and "文" in GBK.
#define ZHONG "\xD6\xD0"
#define WEN "\xCE\xC4"

// The practice around the check, as flags and counts: it acts on each step
// the check returns as a practice run does, starting once, showing the counts
// after each typed byte or take-back, and at the end of the manuscript
// beginning a new pass or stopping without a question (which empties the
// typed text and takes no more input).
struct Typist {
  ArticleTypingState state;
  PracticeStats stats;
  CharMarks colours;
  bool running = false, accepting = true;
  int starts = 0, refreshes = 0, newPasses = 0, stops = 0;

  Typist(const std::string& manuscript, bool loop, int entryMode = 0)
      : state(manuscript, loop, entryMode), colours(manuscript.size() + 1, CharMark::None) {}
  void Type(const std::string& bytes) {
    for (char b : bytes) {
      if (!accepting) continue;
      const ArticleStep step = state.OnChar(static_cast<unsigned char>(b), stats, colours);
      if (step.typed) {
        if (!running) ++starts, running = true;
        ++refreshes;
      }
      if (step.passEnded && state.loopPractice()) {
        state.BeginNewPass();
        ++newPasses;
      } else if (step.passEnded) {
        ++stops;
        running = accepting = false;
        state.ResetPass();
      }
      if (step.takenBack) ++refreshes;
    }
  }
  // One letter per mark slot: G right, R wrong, . never written.
  std::string Marks() const {
    std::string marks;
    for (auto c : colours) marks += c == CharMark::Right ? 'G' : c == CharMark::Wrong ? 'R' : '.';
    return marks;
  }
};

struct EngineCase {
  const char* name;
  std::string manuscript;
  std::string input;
  bool loop;
  std::string entered;
  int singleTyped, doubleTyped, singleErrors, doubleErrors;
  std::string marks;
  int starts, refreshes, newPasses, stops;
  friend void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.name; }
};

class ArticleEngineTable : public ::testing::TestWithParam<EngineCase> {};

TEST_P(ArticleEngineTable, TypedTextCountersAndMarks) {
  const EngineCase& c = GetParam();
  Typist run(c.manuscript, c.loop);
  run.Type(c.input);
  EXPECT_EQ(run.state.enteredText().bytes(), c.entered);
  EXPECT_EQ(run.stats.singleByteTyped, c.singleTyped);
  EXPECT_EQ(run.stats.doubleByteTyped, c.doubleTyped);
  EXPECT_EQ(run.stats.singleByteErrors, c.singleErrors);
  EXPECT_EQ(run.stats.doubleByteErrors, c.doubleErrors);
  EXPECT_EQ(run.Marks(), c.marks);
  EXPECT_EQ(run.starts, c.starts);
  EXPECT_EQ(run.refreshes, c.refreshes);
  EXPECT_EQ(run.newPasses, c.newPasses);
  EXPECT_EQ(run.stops, c.stops);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArticleEngineTable,
    ::testing::Values(
        EngineCase{"AsciiCommaAnswersFullWidthComma",
                   "\xA3\xAC"
                   "z",
                   ",", false, "\xA3\xAC", 0, 1, 0, 0, "GG..", 1, 1, 0, 0},
        EngineCase{"SpaceAnswersIdeographicSpace",
                   "\xA1\xA1"
                   "z",
                   " ", false, "\xA1\xA1", 0, 1, 0, 0, "GG..", 1, 1, 0, 0},
        EngineCase{"LetterAgainstChineseIsFullWidthAndWrong", ZHONG "z", "a", false, "\xA3\xE1", 0, 1, 0, 1, "RR..", 1,
                   1, 0, 0},
        EngineCase{"ChineseAgainstLetterBecomesX", "az", ZHONG, false, "X", 1, 0, 1, 0, "R..", 1, 2, 0, 0},
        EngineCase{"FirstByteAloneCountsNothing", ZHONG "z", "\xD6", false, "\xD6", 0, 0, 0, 0, "....", 1, 1, 0, 0},
        EngineCase{"RightChinese", ZHONG "z", ZHONG, false, ZHONG, 0, 1, 0, 0, "GG..", 1, 2, 0, 0},
        EngineCase{"WrongChinese", ZHONG "z", WEN, false, WEN, 0, 1, 0, 1, "RR..", 1, 2, 0, 0},
        EngineCase{"RightAndWrongLetters", "abc", "ax", false, "ax", 2, 0, 1, 0, "GR..", 1, 2, 0, 0},
        EngineCase{"BackspaceOverWrongLetterTakesErrorBack", "abc", "ax\b", false, "a", 1, 0, 0, 0, "GR..", 1, 3, 0, 0},
        EngineCase{"BackspaceOverRightLetter", "abc", "a\b", false, "", 0, 0, 0, 0, "G...", 1, 2, 0, 0},
        EngineCase{"BackspaceRemovesBothBytesOfChinese", ZHONG WEN "z", ZHONG "\b", false, "", 0, 0, 0, 0, "GG....", 1,
                   3, 0, 0},
        EngineCase{"BackspaceOverWrongChinese", ZHONG WEN "z", WEN "\b", false, "", 0, 0, 0, 0, "RR....", 1, 3, 0, 0},
        EngineCase{"BackspaceWalksMixedText", "a" ZHONG "z", "a" ZHONG "\b\b", false, "", 0, 0, 0, 0, "GGG..", 1, 5, 0,
                   0},
        // The X stands for a wrong Chinese character even where the
        // manuscript holds an X: the backspace takes the error back.
        EngineCase{"BackspaceOverXThatStandsForChinese", "Xb", ZHONG "\b", false, "", 0, 0, 0, 0, "R..", 1, 3, 0, 0},
        EngineCase{"BackspaceOnEmptyDoesNothing", "abc", "\b", false, "", 0, 0, 0, 0, "....", 0, 0, 0, 0},
        EngineCase{"ControlCharactersDoNothing", "abc", "\r\t\x1b", false, "", 0, 0, 0, 0, "....", 0, 0, 0, 0},
        EngineCase{"EndWithLoopStartsNewPass", "ab", "ab", true, "", 2, 0, 0, 0, "GG.", 1, 2, 1, 0},
        EngineCase{"NewPassKeepsCounting", "ab", "abax", true, "", 4, 0, 1, 0, "GR.", 1, 4, 2, 0},
        EngineCase{"EndWithoutLoopStops", "ab", "ab", false, "", 2, 0, 0, 0, "GG.", 1, 2, 0, 1},
        EngineCase{"NothingCountsAfterStop", "ab", "abcd\b", false, "", 2, 0, 0, 0, "GG.", 1, 2, 0, 1},
        EngineCase{"BackspaceAfterNewPassFindsEmptyText", "ab", "ab\b", true, "", 2, 0, 0, 0, "GG.", 1, 2, 1, 0},
        // A damaged file ending in a lone first byte: the check reads the
        // extra colour slot and the pass ends one byte long.
        EngineCase{"LoneFirstByteAtManuscriptEnd", "a\xD6", "ab", true, "", 1, 1, 0, 1, "GRR", 1, 2, 1, 0},
        // A double-byte character whose first byte fills the last position:
        // its second byte is not taken as the start of a new character.
        EngineCase{"SecondByteAfterPassEndIsDropped", "ab", "a" ZHONG "a", true, "a", 2, 0, 0, 0, "G..", 1, 3, 1, 0},
        EngineCase{"EmptyManuscriptLoopsAtOnce", "", "x", true, "", 0, 0, 0, 0, ".", 0, 0, 1, 0},
        EngineCase{"EmptyManuscriptStopsAtOnceWithoutLoop", "", "x", false, "", 0, 0, 0, 0, ".", 0, 0, 0, 1},
        EngineCase{"ControlCharacterBetweenBytesAbandonsFirstByte", ZHONG "z", "\xD6\b", false, "", 0, 0, 0, 0, "....",
                   1, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArticleEngine, StartsOnceAndNotWhenAlreadyRunning) {
  Typist run("abcd", true);
  run.Type("ab");
  EXPECT_EQ(run.starts, 1);
  EXPECT_TRUE(run.running);
}

TEST(ArticleEngine, RestartedTypingAfterStopIsAccepted) {
  Typist run("ab", false);
  run.Type("ab");
  ASSERT_FALSE(run.accepting);
  run.accepting = true;  // what the restart does
  run.Type("a");
  EXPECT_EQ(run.state.enteredText().bytes(), "a");
}

// Typed text keeps character widths so that a backspace does not walk the
// whole text; its answer must agree with the walk from the first byte.
TEST(ArticleEngine, BackspaceWidthAgreesWithWalkOnRandomTyping) {
  std::mt19937 random(12345);
  std::string manuscript;
  const char* pieces[] = {"a", "b", ZHONG, WEN, "\xA3\xAC", "\xA1\xA1"};
  for (int i = 0; i < 400; ++i) manuscript += pieces[random() % 6];
  Typist run(manuscript, true);
  const char* typed[] = {"a", "q", ZHONG, WEN, ",", " ", "\b", "\b"};
  for (int i = 0; i < 3000; ++i) {
    run.Type(typed[random() % 8]);
    const std::string& bytes = run.state.enteredText().bytes();
    ASSERT_EQ(run.state.enteredText().EndsWithDoubleByte(), gbk::EndsWithDoubleByte(bytes)) << "step " << i;
    // Counts always describe the typed text.
    int singles = 0, doubles = 0;
    for (std::size_t p = 0; p < bytes.size(); p += gbk::IsLeadByte(bytes[p]) ? 2 : 1)
      (gbk::IsLeadByte(bytes[p]) ? doubles : singles)++;
    ASSERT_GE(run.stats.singleByteTyped, singles);
    ASSERT_GE(run.stats.doubleByteTyped, doubles);
  }
}

}  // namespace
}  // namespace kt
