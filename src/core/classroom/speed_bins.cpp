/*
 * Counts a class's speeds into a row of equally wide bins, widening them from 10 until no more
 * than kMostSpeedBins are needed.
 */
#include "core/classroom/speed_bins.h"

#include <algorithm>
#include <cmath>

namespace kt {

std::vector<SpeedBin> SpeedBins(const std::vector<double>& speeds) {
  std::vector<double> shown;
  for (double s : speeds)
    if (std::isfinite(s)) shown.push_back(std::clamp(s, 0.0, kTopSpeed));
  if (shown.empty()) return {};
  const auto [low, high] = std::minmax_element(shown.begin(), shown.end());
  // 10, 20, 25, 50, 100, 200, 250, 500, ...: widths whose edges read well.
  constexpr double kSteps[] = {1.0, 2.0, 2.5, 5.0};
  double width = 10;
  // Speeds from 0 to 130 would need 14 bins of 10, so i = 1 tries 20, which needs 7; i = 4 reaches
  // 100.
  for (int i = 1; std::floor(*high / width) - std::floor(*low / width) + 1 > kMostSpeedBins; ++i)
    width = 10 * kSteps[i % 4] * std::pow(10.0, i / 4);
  const double first = std::floor(*low / width), last = std::floor(*high / width);
  std::vector<SpeedBin> bins;
  for (double b = first; b <= last; ++b) bins.push_back({b * width, (b + 1) * width, 0});
  for (double s : shown) ++bins[static_cast<std::size_t>(std::floor(s / width) - first)].count;
  return bins;
}

}  // namespace kt
