/*
 * Checks how a list of speeds becomes the bars of a histogram: bins side by side without gaps,
 * each holding its lower edge but not its upper one. The width steps up through round numbers
 * until the bins number at most kMostSpeedBins.
 */
#include "core/classroom/speed_bins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kt {
namespace {

TEST(SpeedBinsTest, SpeedsFallInBinsOfRoundWidth) {
  struct Case {
    const char* what;
    std::vector<double> speeds;
    std::vector<SpeedBin> bins;
  };
  const std::vector<Case> cases = {
      {"no speed", {}, {}},
      {"one", {42.5}, {{40, 50, 1}}},
      {"an edge belongs to the bin above", {40, 49.9, 50}, {{40, 50, 2}, {50, 60, 1}}},
      {"empty bins between count 0", {12, 38}, {{10, 20, 1}, {20, 30, 0}, {30, 40, 1}}},
      {"one more bin than twelve of 10: width 20",
       {0, 120},
       {{0, 20, 1}, {20, 40, 0}, {40, 60, 0}, {60, 80, 0}, {80, 100, 0}, {100, 120, 0}, {120, 140, 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(SpeedBins(c.speeds), c.bins) << c.what;
  // 119 still fits the twelfth bin of 10; the 120 above is what forces a width of 20.
  const std::vector<SpeedBin> tens = SpeedBins({0, 119});
  ASSERT_EQ(tens.size(), 12u);
  EXPECT_EQ(tens.front(), (SpeedBin{0, 10, 1}));
  EXPECT_EQ(tens.back(), (SpeedBin{110, 120, 1}));
}

TEST(SpeedBinsTest, WidthsStepThroughRoundNumbers) {
  struct Case {
    double low, high, width;
  };
  // 0 to 299 would take 15 bins of 20 but takes just 12 of 25. 1e9 is first brought down to
  // kTopSpeed; otherwise it would need far more bins of 10000 than allowed.
  const Case cases[] = {{0, 119, 10}, {0, 239, 20}, {0, 299, 25}, {0, 599, 50}, {5, 1100, 100}, {0, 1e9, 10000}};
  for (const Case& c : cases) {
    const std::vector<SpeedBin> bins = SpeedBins({c.low, c.high});
    ASSERT_FALSE(bins.empty());
    EXPECT_LE(bins.size(), static_cast<std::size_t>(kMostSpeedBins));
    EXPECT_EQ(bins.front().to - bins.front().from, c.width) << c.high;
    int total = 0;
    for (const SpeedBin& b : bins) total += b.count;
    EXPECT_EQ(total, 2);
  }
}

TEST(SpeedBinsTest, WhatIsNoSpeedStaysOutOrAtTheEdges) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(SpeedBins({std::nan(""), inf, -inf}), std::vector<SpeedBin>{});
  EXPECT_EQ(SpeedBins({-5, 3, std::nan("")}), (std::vector<SpeedBin>{{0, 10, 2}}));
  // A huge but finite speed counts in the bin that starts at kTopSpeed, while the infinities above
  // are dropped.
  const std::vector<SpeedBin> far = SpeedBins({1e300, 5});
  ASSERT_FALSE(far.empty());
  EXPECT_EQ(far.back().from, kTopSpeed);
  EXPECT_EQ(far.back().count, 1);
}

}  // namespace
}  // namespace kt
