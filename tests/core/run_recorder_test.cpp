// The recorder on its own: ordering of the tallies and the kept wrong texts.
#include <gtest/gtest.h>

#include "core/practice/run_recorder.h"

namespace kt {
namespace {

TEST(RunRecorder, SortsByMissesAndKeepsTheMostFrequentWrongTexts) {
  RunRecorder r;
  r.Begin();
  // "q" is missed in four passes with four different wrong texts, "w" once.
  const char* wrong[] = {"1", "2", "2", "3", "4", "2", "3"};
  for (const char* t : wrong) {
    r.Checked(0, "q", "", t, false);
    r.Checked(1, "w", "", "w", true);
    r.NewPass();
  }
  r.Checked(1, "w", "", "e", false);
  RunRecord run = r.Figures(PracticeStats{}, 1, 1, 1, 0);
  ASSERT_EQ(run.tallies.size(), 2u);
  EXPECT_EQ(run.tallies[0].item, "q");
  EXPECT_EQ(run.tallies[0].asked, 7);
  EXPECT_EQ(run.tallies[0].missed, 7);
  EXPECT_EQ(run.tallies[0].wrongTexts, (std::vector<std::pair<std::string, int>>{{"2", 3}, {"3", 2}, {"1", 1}}));
  EXPECT_EQ(run.tallies[1].item, "w");
  EXPECT_EQ(run.tallies[1].asked, 8);
  EXPECT_EQ(run.tallies[1].missed, 1);

  // A new run forgets the last.
  r.Begin();
  EXPECT_FALSE(r.AnyChecked());
  EXPECT_TRUE(r.Figures(PracticeStats{}, 0, 0, 0, 0).tallies.empty());
}

TEST(RunRecorder, SameTextWithAnotherCodeIsAnotherItem) {
  RunRecorder r;
  r.Begin();
  r.Checked(0, "a", "x", "", false);
  r.Checked(1, "a", "y", "", true);
  EXPECT_EQ(r.Figures(PracticeStats{}, 1, 1, 1, 0).tallies.size(), 2u);
}

}  // namespace
}  // namespace kt
