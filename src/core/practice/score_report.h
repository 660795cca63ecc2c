#pragma once
// The score report shown at a completed stop, and the score file that
// article practice writes.

#include <ctime>
#include <optional>
#include <string>

#include "core/practice/practice_figures.h"

namespace kt {

inline constexpr const char* kReportCaption = "成绩报告";
inline constexpr const char* kScoreFileName = "score.sco";

// Scored characters per minute. A run stopped before its first tick has no
// time to divide by: its average is 0.0.
double AverageSpeed(float scoredChars, int elapsedSeconds);

// The report text: the opening that the limits and figures choose, then the
// average and top speeds.
std::string ScoreReportText(const PracticeLimits& limits, float typedChars, float scoredChars, float maxSpeed,
                            int elapsedSeconds);

struct ScoreRecord {
  std::tm start{};
  std::tm stop{};
  float typedChars = 0;
  float scoredChars = 0;
  float errorChars = 0;
  int elapsedSeconds = 0;
  float maxSpeed = 0;
  std::string enteredText;  // GBK bytes, written as they are
};

// The whole file: eight GBK header lines ending in LF, then the typed text.
std::string ScoreFileBytes(const ScoreRecord& record);

// Replaces the file at path with bytes, so that it holds either the old or
// the new contents, never a part. An existing file that may not be written
// is left alone. Returns the system's reason on failure.
std::optional<std::string> ReplaceFile(const std::string& path, const std::string& bytes);

// The message for a score file that could not be written.
std::string ScoreFileErrorText(const std::string& path, const std::string& reason);

}  // namespace kt
