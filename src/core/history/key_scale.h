#pragma once
// The figure each key of the keyboard picture shows, and where it lies on
// the picture's colour scale: from the keys' least figure (0, the fast or
// good end) to their greatest (1, the slow or bad end).

#include <cstdint>
#include <optional>
#include <vector>

#include "core/record/typing_figures.h"

namespace kt {

enum class KeyFigure {
  MedianTime,  // the median time before the key, ms
  Misses,      // how often it was the key of a miss
};

// A key's figure: its median time when it has one, its misses when it was
// pressed; none otherwise.
std::optional<std::int64_t> FigureOf(const KeyTime& key, KeyFigure figure);

// Where value lies from lowest (0) to highest (1), clamped to 0..1. When
// every key has the same figure no key stands out, and all lie at 0.
double ScalePosition(double value, double lowest, double highest);

struct KeyShade {
  char32_t key = 0;
  std::optional<std::int64_t> figure;  // none: the key has no data and is drawn neutral
  double position = 0;                 // on the scale, for a key with a figure
};

struct KeyShades {
  std::vector<KeyShade> keys;                   // in the order of the keys asked for
  std::optional<std::int64_t> lowest, highest;  // over the keys with a figure
};

// The shades of the keys shown, from the run's key times (a key's first
// entry counts when it appears more than once).
KeyShades ShadeKeys(const std::vector<char32_t>& shown, const std::vector<KeyTime>& times, KeyFigure figure);

}  // namespace kt
