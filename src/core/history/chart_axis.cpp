#include "core/history/chart_axis.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kt {
namespace {

constexpr int kMostIntervals = 6;

// m * 10^exponent, divided rather than multiplied for negative exponents so
// that 0.1 and 0.3 come out as the nearest doubles to them.
double Scaled(double m, int exponent) {
  return exponent >= 0 ? m * std::pow(10.0, exponent) : m / std::pow(10.0, -exponent);
}

}  // namespace

ChartAxis AxisFor(double largest, AxisScale scale) {
  if (scale == AxisScale::Percent) return {100, 20, 5, 0};
  if (!(largest > 0) || !std::isfinite(largest)) largest = 1;
  // Far beyond any figure kept, and the top stays a finite double.
  largest = std::min(largest, 1e300);
  // The steps tried are 1, 2 and 5 times 10^exponent, from the power of ten
  // just below largest / kMostIntervals up.
  int exponent = static_cast<int>(std::floor(std::log10(largest / kMostIntervals)));
  if (scale == AxisScale::WholeAmount && exponent < 0) exponent = 0;
  for (;; ++exponent) {
    for (int m : {1, 2, 5}) {
      const double step = Scaled(m, exponent);
      // A largest value on a tick (0.3 of steps of 0.1) is not one more
      // interval for the rounding of its division.
      const double intervals = std::ceil(largest / step - 1e-9);
      if (intervals > kMostIntervals) continue;
      const int n = std::max(1, static_cast<int>(intervals));
      return {Scaled(static_cast<double>(n) * m, exponent), step, n, exponent < 0 ? -exponent : 0};
    }
  }
}

std::vector<std::string> AxisLabels(const ChartAxis& axis) {
  std::vector<std::string> labels;
  for (int i = 0; i <= axis.intervals; ++i) {
    // From the top rather than by adding steps, so that no error adds up.
    const double value = axis.top * i / axis.intervals;
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, axis.decimals);
    labels.emplace_back(buffer, ec == std::errc() ? ptr : buffer);
  }
  return labels;
}

}  // namespace kt
