/*
 * Gathers a run's answers and speeds as they come and turns them into a sorted record. Checked
 * adds each answer to the tally of its item and code, while one flag byte per position keeps
 * repeats within a pass from counting twice. Begin has to precede each run; NewPass drops only the
 * flags, so the tallies add up over the passes. Figures and Finish leave the collected data
 * unchanged.
 */
#include "core/practice/run_recorder.h"

#include <algorithm>
#include <tuple>

#include "core/practice/score_report.h"

namespace kt {

void RunRecorder::Begin() {
  tallies_.clear();
  positions_.clear();
  samples_.clear();
  // The first sample is measured from nothing typed.
  lastSampleValid_ = 0;
}

void RunRecorder::Checked(std::size_t position, std::string_view item, std::string_view code, std::string_view typed,
                          bool right, std::string_view context) {
  // Growth at least doubles the size, so that positions asked in order do not resize at each step:
  // position 8 with 8 flags gives 16. New flags are 0, neither asked nor missed.
  if (position >= positions_.size()) positions_.resize(std::max(position + 1, positions_.size() * 2), 0);
  std::uint8_t& flags = positions_[position];
  auto found = tallies_.find(ItemKey{item, code});
  if (found == tallies_.end()) found = tallies_.emplace(TallyKey{std::string(item), std::string(code)}, Tally{}).first;
  Tally& tally = found->second;
  if (tally.asked == 0) tally.code = std::string(code);
  if (!(flags & kAsked)) {
    flags |= kAsked;
    ++tally.asked;
  }
  // Only the first wrong text of a position is kept in a pass: "b", taken back and followed by
  // "c", is one miss under "b". A wrong answer after a right one still counts.
  if (!right && !(flags & kMissed)) {
    flags |= kMissed;
    ++tally.missed;
    ++tally.wrongTexts[std::string(typed)];
    if (!context.empty() && tally.contexts.size() < kKeptContexts &&
        std::find(tally.contexts.begin(), tally.contexts.end(), context) == tally.contexts.end())
      tally.contexts.emplace_back(context);
  }
}

void RunRecorder::Tick(int elapsedSeconds, float validChars) {
  // Ten seconds times 6 make a minute: 30 valid characters at second 10 and 45 at second 20 give
  // (45 - 30) * 6 = 90.
  if (elapsedSeconds <= 0 || elapsedSeconds % 10 != 0) return;
  // The drill's counts start again with each pass over its items.
  samples_.push_back(std::max(0.0f, (validChars - lastSampleValid_) * 6));
  // Follows the count down as well, so that only the sample across a fresh count is held at 0.
  lastSampleValid_ = validChars;
}

RunRecord RunRecorder::Figures(const PracticeStats& stats, float typed, float valid, float scored, float errors) const {
  RunRecord r;
  r.elapsedSeconds = stats.elapsedSeconds;
  r.typedChars = typed;
  r.validChars = valid;
  r.scoredChars = scored;
  r.errorChars = errors;
  r.averageSpeed = AverageSpeed(scored, stats.elapsedSeconds);
  r.topSpeed = stats.maxSpeed;
  r.keystrokes = stats.keystrokes;
  // 300 keystrokes for 120 typed characters give 2.5; with nothing typed the figure is 0.0.
  r.keysPerChar = typed > 0 ? stats.keystrokes / static_cast<double>(typed) : 0.0;
  r.speedSamples = samples_;
  r.tallies.reserve(tallies_.size());
  for (const auto& [key, t] : tallies_) {
    MissTally m;
    m.item = key.item;
    m.code = t.code;
    m.asked = t.asked;
    m.missed = t.missed;
    m.wrongTexts.assign(t.wrongTexts.begin(), t.wrongTexts.end());
    // Sorted before the cut below, so that the most frequent wrong texts stay. Equal counts go by
    // text, as the map has no fixed order.
    std::sort(m.wrongTexts.begin(), m.wrongTexts.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    if (m.wrongTexts.size() > kKeptWrongTexts) m.wrongTexts.resize(kKeptWrongTexts);
    m.contexts = t.contexts;
    r.tallies.push_back(std::move(m));
  }
  // Item and code settle the last ties, which makes the order the same whatever the hash map's.
  std::sort(r.tallies.begin(), r.tallies.end(), [](const MissTally& a, const MissTally& b) {
    if (a.missed != b.missed) return a.missed > b.missed;
    if (a.asked != b.asked) return a.asked > b.asked;
    return std::tie(a.item, a.code) < std::tie(b.item, b.code);
  });
  return r;
}

RunRecord RunRecorder::Finish(const PracticeStats& stats, PracticeHost& host, std::time_t stopTime,
                              const PracticeLimits& limits, float typed, float valid, float scored,
                              float errors) const {
  RunRecord r = Figures(stats, typed, valid, scored, errors);
  r.startUtc = stats.startTime;
  r.endUtc = stopTime;
  r.startLocal = host.LocalTime(stats.startTime);
  r.endLocal = host.LocalTime(stopTime);
  r.limits = limits;
  return r;
}

// The product wraps at 64 bits by design. Bytes are mixed strictly in order, so a hash passed as
// the seed for the next piece gives the hash of both pieces joined.
std::uint64_t MaterialHash(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t h = seed;
  auto mix = [&h](unsigned char b) {
    h ^= b;
    h *= 1099511628211ull;
  };
  // Eight bytes a turn: a manuscript of 64 MiB is hashed at every stop.
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i);
    mix(b[0]), mix(b[1]), mix(b[2]), mix(b[3]), mix(b[4]), mix(b[5]), mix(b[6]), mix(b[7]);
  }
  // The tail of up to 7 bytes: of 20 bytes, two turns above take 16 and this loop 4.
  for (; i < bytes.size(); ++i) mix(static_cast<unsigned char>(bytes[i]));
  return h;
}

}  // namespace kt
