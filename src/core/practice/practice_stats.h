#pragma once
// The counters and clock of the practice run in one view; its state is the
// run's (practice/practice_run.h).

#include <array>
#include <cstdint>
#include <ctime>

namespace kt {

struct PracticeStats {
  std::int32_t singleByteTyped = 0;
  std::int32_t doubleByteTyped = 0;
  std::int32_t singleByteErrors = 0;
  std::int32_t doubleByteErrors = 0;
  std::int32_t keystrokes = 0;
  std::int32_t elapsedSeconds = 0;
  float maxSpeed = 0;
  std::array<float, 10> speedHistory{};
  std::int32_t speedHistoryIndex = 1;
  bool ignoreErrors = false;
  std::time_t startTime = 0;
};

}  // namespace kt
