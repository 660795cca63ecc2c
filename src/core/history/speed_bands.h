#pragma once
// The colour bands of a run's speed strip: each character or entry of a run
// falls in one of five bands from fast to slow by its time, the limits set
// against the run's own median time, so that a learner sees which
// characters held them up compared with their own pace that run, whatever
// that pace was.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/record/typing_figures.h"

namespace kt {

inline constexpr int kSpeedBands = 5;
// The band of an entry without a time (the run's first, one after a pause).
inline constexpr int kNoBand = -1;

// The bands of one run. A time up to upperMs[0] is band 0 (the fastest), a
// time above upperMs[b - 1] and up to upperMs[b] is band b, a time above
// upperMs[3] band 4 (the slowest). The limits are 60 %, 85 %, 120 % and
// 170 % of the run's median time, each at least 1 ms above the one before,
// so that every band but the first covers a time or more.
struct SpeedBands {
  std::int64_t medianMs = -1;  // -1: no entry of the run has a time
  std::array<std::int64_t, kSpeedBands - 1> upperMs{};
};

// The bands of a run's entries.
SpeedBands BandsOf(const std::vector<TypedTime>& times);

// The band of a time: 0 (fast) to kSpeedBands - 1 (slow), kNoBand for a
// time below 0 or a run without bands.
int BandOf(const SpeedBands& bands, std::int32_t ms);

// The bands' limits for the legend, in ms: "≤240", "241–340", "341–480",
// "481–680", ">680"; empty for a run without bands.
std::vector<std::string> BandLimitTexts(const SpeedBands& bands);

// The tooltip of an entry, its text as UTF-8: "人 420 毫秒", "人 —" for none.
std::string EntryTimeTip(std::string_view text, std::int32_t ms);

}  // namespace kt
