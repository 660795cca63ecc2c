#pragma once
// The memory model that spaces the reviews of a learnt item: FSRS-6 with its
// published default weights, written from its published formulas. An item's
// memory is its stability S (days until recall falls to 90 %) and its
// difficulty D (1 to 10); each review's grade moves both.

#include <array>

namespace kt {

enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

struct FsrsMemory {
  double stability = 0;   // days, at least kMinStability
  double difficulty = 0;  // 1 to 10

  bool operator==(const FsrsMemory&) const = default;
};

inline constexpr std::array<double, 21> kFsrsWeights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                                        0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                                        1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
inline constexpr double kMinStability = 0.001;
inline constexpr double kDesiredRetention = 0.9;

// The memory after the first grade an item is given.
FsrsMemory FirstMemory(Grade grade);

// The memory after a grade given elapsedDays whole days after the last
// review (0: the same day).
FsrsMemory NextMemory(const FsrsMemory& memory, Grade grade, int elapsedDays);

// The probability of recall elapsedDays after the last review.
double Retrievability(double stability, double elapsedDays);

// The days until recall falls to the retention, rounded, at least 1.
int IntervalDays(double stability, double retention = kDesiredRetention);

}  // namespace kt
