/*
 * Computes an item's forgetting curve and how each grade moves its memory. FirstMemory seeds
 * stability and difficulty from the first grade. NextMemory takes the previous memory and the days
 * since, and asks Retrievability how far recall had faded. IntervalDays inverts the same curve to
 * turn stability into a gap in days. No function keeps state.
 */
#include "core/course/fsrs.h"

#include <algorithm>
#include <cmath>

namespace kt {
namespace {

const auto& w = kFsrsWeights;

// The curve's factor, chosen so that recall is 90 % when t equals S.
double Factor() { return std::pow(0.9, -1.0 / w[20]) - 1.0; }

double ClampDifficulty(double d) { return std::clamp(d, 1.0, 10.0); }

// Easy gives about -4.8 here, which FirstMemory clamps to 1.
double InitialDifficulty(Grade grade) { return w[4] - std::exp(w[5] * (static_cast<int>(grade) - 1)) + 1.0; }

}  // namespace

FsrsMemory FirstMemory(Grade grade) {
  return {std::max(kMinStability, w[static_cast<int>(grade) - 1]), ClampDifficulty(InitialDifficulty(grade))};
}

double Retrievability(double stability, double elapsedDays) {
  return std::pow(1.0 + Factor() * std::max(0.0, elapsedDays) / std::max(kMinStability, stability), -w[20]);
}

int IntervalDays(double stability, double retention) {
  // Retrievability solved for the days. At retention 0.9 the powers cancel and the days equal the
  // stability: 8.2956 gives 8, while 0.212 rounds to 0 and is raised to 1.
  const double days = stability / Factor() * (std::pow(retention, -1.0 / w[20]) - 1.0);
  return std::max(1, static_cast<int>(std::lround(days)));
}

FsrsMemory NextMemory(const FsrsMemory& memory, Grade grade, int elapsedDays) {
  const double g = static_cast<int>(grade);
  const double d = memory.difficulty, s = std::max(kMinStability, memory.stability);
  // Difficulty moves against the grade, less as it nears 10, and reverts a
  // little towards the first difficulty of an easy item (left unclamped).
  const double delta = -w[6] * (g - 3.0);
  const double next = w[7] * InitialDifficulty(Grade::Easy) + (1.0 - w[7]) * (d + delta * (10.0 - d) / 9.0);
  FsrsMemory after{s, ClampDifficulty(next)};
  if (elapsedDays <= 0) {
    double factor = std::exp(w[17] * (g - 3.0 + w[18])) * std::pow(s, -w[19]);
    // A same-day Good or Easy must not lower stability: Good at S = 2.3065 computes about 0.994
    // and is held at 1.
    if (grade >= Grade::Good) factor = std::max(1.0, factor);
    after.stability = s * factor;
  } else {
    const double r = Retrievability(s, elapsedDays);
    if (grade == Grade::Again) {
      const double lapse = w[11] * std::pow(d, -w[12]) * (std::pow(s + 1.0, w[13]) - 1.0) * std::exp(w[14] * (1.0 - r));
      // The cap is S divided by about 1.05, so a lapse never raises stability above the floor.
      after.stability = std::min(lapse, s / std::exp(w[17] * w[18]));
    } else {
      const double hard = grade == Grade::Hard ? w[15] : 1.0;
      const double easy = grade == Grade::Easy ? w[16] : 1.0;
      after.stability = s * (1.0 + std::exp(w[8]) * (11.0 - d) * std::pow(s, -w[9]) *
                                       (std::exp(w[10] * (1.0 - r)) - 1.0) * hard * easy);
    }
  }
  after.stability = std::max(kMinStability, after.stability);
  return after;
}

}  // namespace kt
