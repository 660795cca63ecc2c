/*
 * Gives each key shown its figure and its place between the least and greatest figure. ShadeKeys
 * looks up the figures first and scales them in a second pass, since the range is known only after
 * the last key.
 */
#include "core/history/key_scale.h"

#include <algorithm>

namespace kt {

std::optional<std::int64_t> FigureOf(const KeyTime& key, KeyFigure figure) {
  if (figure == KeyFigure::MedianTime) {
    // A negative median stands for none.
    if (key.medianMs >= 0) return key.medianMs;
    return std::nullopt;
  }
  // A key with misses but no counted press still has a figure.
  if (key.count > 0 || key.misses > 0) return key.misses;
  return std::nullopt;
}

double ScalePosition(double value, double lowest, double highest) {
  // Equal ends would otherwise divide by zero.
  if (!(highest > lowest)) return 0;
  return std::clamp((value - lowest) / (highest - lowest), 0.0, 1.0);
}

KeyShades ShadeKeys(const std::vector<char32_t>& shown, const std::vector<KeyTime>& times, KeyFigure figure) {
  KeyShades shades;
  for (char32_t key : shown) {
    const auto found = std::find_if(times.begin(), times.end(), [key](const KeyTime& t) { return t.key == key; });
    KeyShade shade{key, found == times.end() ? std::nullopt : FigureOf(*found, figure), 0};
    if (shade.figure) {
      shades.lowest = std::min(shades.lowest.value_or(*shade.figure), *shade.figure);
      shades.highest = std::max(shades.highest.value_or(*shade.figure), *shade.figure);
    }
    shades.keys.push_back(shade);
  }
  // Figures 120, 200 and 280 lie at 0, 0.5 and 1; keys without a figure keep 0.
  for (KeyShade& shade : shades.keys)
    if (shade.figure)
      shade.position = ScalePosition(static_cast<double>(*shade.figure), static_cast<double>(*shades.lowest),
                                     static_cast<double>(*shades.highest));
  return shades;
}

}  // namespace kt
