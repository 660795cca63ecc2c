#pragma once
// How a test's speeds spread over the class: the counts of students in bins
// of equal width, for the teacher's window's chart.

#include <vector>

namespace kt {

// The students whose speed s lies in from <= s < to.
struct SpeedBin {
  double from = 0;
  double to = 0;
  int count = 0;

  friend bool operator==(const SpeedBin&, const SpeedBin&) = default;
};

inline constexpr int kMostSpeedBins = 12;

// The bins from the one of the slowest speed to the one of the fastest,
// every bin between them too (empty ones count 0), 10 字/分 wide or wider
// (20, 25, 50, 100, ... as many as kMostSpeedBins need), their edges whole
// multiples of the width. A speed that is no number or infinite (a hostile
// result) is left out; below 0 it counts as 0, beyond kTopSpeed as
// kTopSpeed. No speed gives no bin.
inline constexpr double kTopSpeed = 100000;
std::vector<SpeedBin> SpeedBins(const std::vector<double>& speeds);

}  // namespace kt
