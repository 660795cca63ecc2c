/*
 * Checks the byte form of a class result from both sides: a written result must read back with
 * equal fields, and damaged bytes must read back as no result. One sample feeds both checks, its
 * written form being the good text that the bad inputs are made from, apart from the empty one.
 * Run ids are tested separately, for their form and for not repeating.
 */
#include "core/classroom/class_result.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kt {
namespace {

ClassResult Sample() {
  ClassResult r;
  r.runId = "0123456789abcdef0123456789abcdef";
  r.testId = 7;
  r.startUtc = 1'800'000'000;
  r.endUtc = 1'800'000'300;
  r.elapsedSeconds = 300;
  r.typedChars = 250.5f;
  r.scoredChars = 247;
  r.errorChars = 3.5f;
  r.maxSpeed = 80.1f;
  r.averageSpeed = 49.4;
  r.keystrokes = 612;
  // The length is passed because a string built from the bare literal would end at the NUL.
  r.typedText = std::string("\xD6\xD0\n\0text 9\n\xB9\xFA", 12);  // lines, a NUL, a line like a field
  return r;
}

TEST(ClassResultTest, AResultComesBackFromItsFileExactly) {
  const ClassResult r = Sample();
  const std::optional<ClassResult> back = ParseClassResult(ClassResultBytes(r));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->runId, r.runId);
  EXPECT_EQ(back->testId, r.testId);
  EXPECT_EQ(back->startUtc, r.startUtc);
  EXPECT_EQ(back->endUtc, r.endUtc);
  EXPECT_EQ(back->elapsedSeconds, r.elapsedSeconds);
  EXPECT_EQ(back->typedChars, r.typedChars);
  EXPECT_EQ(back->scoredChars, r.scoredChars);
  EXPECT_EQ(back->errorChars, r.errorChars);
  // Compared without tolerance: neither 80.1f nor 49.4 has an exact binary form, so the written
  // digits must be enough to restore the same value.
  EXPECT_EQ(back->maxSpeed, r.maxSpeed);
  EXPECT_EQ(back->averageSpeed, r.averageSpeed);
  EXPECT_EQ(back->keystrokes, r.keystrokes);
  EXPECT_EQ(back->typedText, r.typedText);
}

TEST(ClassResultTest, BytesThatAreNotAResultFileGiveNone) {
  const std::string good = ClassResultBytes(Sample());
  // Edits a fresh copy at the first match. If the field is not there, the expectation records it
  // and replace then throws std::out_of_range, so a case cannot pass on unaltered bytes.
  const auto with = [&good](const std::string& from, const std::string& to) {
    std::string bytes = good;
    const std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return bytes.replace(at, from.size(), to);
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"another version", with("kt-result 1", "kt-result 2")},
      {"a figure missing", with("keys 612\n", "")},
      {"a figure twice", with("keys 612\n", "keys 612\nkeys 613\n")},
      {"an unknown figure", with("keys 612\n", "keys 612\nmood 1\n")},
      {"a figure that is no number", with("keys 612", "keys 6x2")},
      {"a negative count", with("typed 250.5", "typed -1")},
      {"an infinite speed", with("top 80.", "top inf")},
      {"not a number", with("average 49.4", "average nan")},
      {"an end before the start", with("end 1800000300", "end 1799999999")},
      {"no test", with("test 7", "test 0")},
      {"a run id of other characters", with("run 0123456789abcdef", "run 0123456789ABCDEF")},
      {"a run id too short", with("run 0123456789abcdef0123456789abcdef", "run 0123")},
      {"the text cut short", good.substr(0, good.size() - 1)},
      {"more after the text", good + "x"},
      {"a text length beyond the bytes", with("text 12", "text 99999999999999999999")},
      {"nothing", ""},
  };
  for (const Case& c : cases) EXPECT_FALSE(ParseClassResult(c.bytes)) << c.name;
}

TEST(ClassResultTest, RunIdsAreNewEachTime) {
  std::set<std::string> ids;
  for (int i = 0; i < 100; ++i) {
    const std::string id = NewRunId();
    EXPECT_TRUE(IsRunId(id)) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 100u);
  // This is 32 characters long, the same as a real id, so it has to be refused for its characters
  // and not its length.
  EXPECT_FALSE(IsRunId("../../etc/passwd0123456789abcdef"));
}

}  // namespace
}  // namespace kt
