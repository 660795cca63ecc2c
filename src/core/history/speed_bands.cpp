#include "core/history/speed_bands.h"

#include <algorithm>

#include "core/practice/typing_times.h"

namespace kt {
namespace {

// The limits in percent of the median: around it lies the middle band, the
// run's usual pace; the slow end is wider, since a slow character can take
// many times the median and a fast one no less than nothing.
constexpr std::array<std::int64_t, kSpeedBands - 1> kLimitPercents = {60, 85, 120, 170};

}  // namespace

SpeedBands BandsOf(const std::vector<TypedTime>& times) {
  std::vector<std::int64_t> timed;
  timed.reserve(times.size());
  for (const TypedTime& t : times)
    if (t.ms >= 0) timed.push_back(t.ms);
  SpeedBands bands;
  bands.medianMs = MedianMs(std::move(timed));
  if (bands.medianMs < 0) return bands;
  for (std::size_t i = 0; i < kLimitPercents.size(); ++i) {
    const std::int64_t limit = (bands.medianMs * kLimitPercents[i] + 50) / 100;
    bands.upperMs[i] = i == 0 ? limit : std::max(limit, bands.upperMs[i - 1] + 1);
  }
  return bands;
}

int BandOf(const SpeedBands& bands, std::int32_t ms) {
  if (ms < 0 || bands.medianMs < 0) return kNoBand;
  const auto above = std::lower_bound(bands.upperMs.begin(), bands.upperMs.end(), static_cast<std::int64_t>(ms));
  return static_cast<int>(above - bands.upperMs.begin());
}

std::vector<std::string> BandLimitTexts(const SpeedBands& bands) {
  if (bands.medianMs < 0) return {};
  const auto& u = bands.upperMs;
  std::vector<std::string> texts{"≤" + std::to_string(u[0])};
  for (std::size_t i = 1; i < u.size(); ++i) texts.push_back(std::to_string(u[i - 1] + 1) + "–" + std::to_string(u[i]));
  texts.push_back(">" + std::to_string(u.back()));
  return texts;
}

std::string EntryTimeTip(std::string_view text, std::int32_t ms) {
  std::string tip(text);
  tip += ms < 0 ? " —" : " " + std::to_string(ms) + " 毫秒";
  return tip;
}

}  // namespace kt
