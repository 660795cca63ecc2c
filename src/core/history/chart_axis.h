#pragma once
// The value axes of the record window's charts: from 0 to a round number at
// or above the largest value, with ticks at round steps, so that the labels
// read 0, 20, 40 ... rather than 0, 28, 56.

#include <cstddef>
#include <string>
#include <vector>

namespace kt {

enum class AxisScale {
  Amount,       // any value from 0, fractions too (speeds)
  WholeAmount,  // counted things (runs, seconds): the step is never below 1
  Percent,      // always 0 to 100
};

struct ChartAxis {
  double top = 1;     // the axis runs from 0 to top
  double step = 1;    // 1, 2 or 5 times a power of ten
  int intervals = 1;  // top = intervals * step; the ticks are intervals + 1
  int decimals = 0;   // of the tick labels: 0 when every tick is whole
};

// The axis for values up to largest: the smallest round step that covers
// largest in at most six intervals (so three to six of them). Nothing to
// show (largest 0, below 0 or not a number) gives the axis of 1.
ChartAxis AxisFor(double largest, AxisScale scale);

// The ticks' labels from 0 to top, numbers with a decimal point whatever the
// locale: "0", "20", ... or "0.0", "0.2", ...
std::vector<std::string> AxisLabels(const ChartAxis& axis);

// Series of at most this many points show a marker at each point, so that a
// single run is seen; more would run together into a thick line.
inline constexpr std::size_t kPointsMarkedUpTo = 30;

}  // namespace kt
