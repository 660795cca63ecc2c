// The speed strip's bands: the limits a run's times give, the band of each
// time (on a limit, just above it, without a time), the legend's limits and
// an entry's tooltip.
#include "core/history/speed_bands.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kt {
namespace {

// A row gives a run's times and what must come of them; ms and bands run in parallel, one band for
// each time in the same order.
struct BandsCase {
  const char* what;
  std::vector<std::int32_t> ms;  // the run's times, -1 for none
  std::int64_t median;
  // The inclusive upper limits of bands 0 to 3; band 4 has none. They lie at 60, 85, 120 and 170
  // percent of the median, in whole milliseconds: 400 gives 240, 340, 480 and 680. At a median of
  // 1 rounding would make them meet, so each stays at least one above the limit before it.
  std::array<std::int64_t, 4> limits;
  std::vector<int> bands;  // of each time
  std::vector<std::string> legend;
};

TEST(SpeedBands, LimitsAroundTheMedianAndEachTimesBand) {
  const BandsCase cases[] = {
      {"on each limit and one above it",
       {400, 240, 241, 340, 341, 480, 481, 680, 681, 400, 400},
       400,
       {240, 340, 480, 680},
       {2, 0, 1, 1, 2, 2, 3, 3, 4, 2, 2},
       {"≤240", "241–340", "341–480", "481–680", ">680"}},
      {"the times without one are left out of the median and have no band",
       {-1, 100, 300, -1, 5000},
       300,
       {180, 255, 360, 510},
       {kNoBand, 0, 2, kNoBand, 4},
       {"≤180", "181–255", "256–360", "361–510", ">510"}},
      {"an even count's median is the mean of the middle two",
       {100, 200, 300, 1000},
       250,
       {150, 213, 300, 425},
       {0, 1, 2, 4},
       {"≤150", "151–213", "214–300", "301–425", ">425"}},
      {"a very fast run's limits stay apart",
       {1, 1, 0, 3},
       1,
       {1, 2, 3, 4},
       {0, 0, 0, 2},
       {"≤1", "2–2", "3–3", "4–4", ">4"}},
      {"every time equal: all in the middle band",
       {300, 300, 300},
       300,
       {180, 255, 360, 510},
       {2, 2, 2},
       {"≤180", "181–255", "256–360", "361–510", ">510"}},
      {"no time at all: no bands", {-1, -1}, -1, {0, 0, 0, 0}, {kNoBand, kNoBand}, {}},
      {"an empty run", {}, -1, {0, 0, 0, 0}, {}, {}},
  };
  for (const BandsCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TypedTime> times;
    for (std::int32_t ms : c.ms) times.push_back({"\xC8\xCB", ms});
    const SpeedBands bands = BandsOf(times);
    EXPECT_EQ(bands.medianMs, c.median);
    // Without a median the limits mean nothing, so the zeros in those rows are not compared.
    if (c.median >= 0) {
      EXPECT_EQ(bands.upperMs, c.limits);
    }
    std::vector<int> got;
    for (std::int32_t ms : c.ms) got.push_back(BandOf(bands, ms));
    EXPECT_EQ(got, c.bands);
    EXPECT_EQ(BandLimitTexts(bands), c.legend);
  }
}

TEST(SpeedBands, EveryTimeFallsInTheBandWhoseLimitsHoldIt) {
  // The median is 517, so the loop runs well past the top limit, about 879, and into the open last
  // band.
  const SpeedBands bands = BandsOf({{"a", 517}, {"b", 90}, {"c", 2600}});
  for (std::int32_t ms = 0; ms < 3000; ++ms) {
    const int band = BandOf(bands, ms);
    ASSERT_GE(band, 0);
    ASSERT_LT(band, kSpeedBands);
    if (band > 0) {
      EXPECT_GT(ms, bands.upperMs[band - 1]) << ms;
    }
    // The last band has no limit above it, and upperMs no element for it.
    if (band < kSpeedBands - 1) {
      EXPECT_LE(ms, bands.upperMs[band]) << ms;
    }
  }
}

TEST(SpeedBands, TooltipNamesTheEntryAndItsTime) {
  EXPECT_EQ(EntryTimeTip("人", 420), "人 420 毫秒");
  // 0 is a time like others; -1 stands for none and shows a dash.
  EXPECT_EQ(EntryTimeTip("中国", 0), "中国 0 毫秒");
  EXPECT_EQ(EntryTimeTip("人", -1), "人 —");
}

}  // namespace
}  // namespace kt
