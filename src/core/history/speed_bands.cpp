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
  // Appended piece by piece: GCC 12 warns of a string's operator+ with a
  // literal before it (-Wrestrict) where nothing overlaps.
  auto text = [](std::string_view before, std::int64_t ms, std::string_view after = {}) {
    std::string t(before);
    t.append(std::to_string(ms)).append(after);
    return t;
  };
  std::vector<std::string> texts{text("≤", u[0])};
  for (std::size_t i = 1; i < u.size(); ++i) texts.push_back(text({}, u[i - 1] + 1, "–").append(std::to_string(u[i])));
  texts.push_back(text(">", u.back()));
  return texts;
}

std::string EntryTimeTip(std::string_view text, std::int32_t ms) {
  std::string tip(text);
  if (ms < 0) return tip.append(" —");
  return tip.append(" ").append(std::to_string(ms)).append(" 毫秒");
}

}  // namespace kt
