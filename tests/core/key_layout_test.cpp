// The keyboard picture's keys: the three QWERTY rows with their stagger and
// no key over another; a key's figure in each mode; the colour scale's
// position over the keys' least to greatest figure, equal figures too.
#include "core/history/key_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/history/key_scale.h"

namespace kt {
namespace {

TEST(KeyLayout, ThreeStaggeredRowsOfTenKeys) {
  const std::vector<KeyPlace> places = KeyboardPlaces(40, 4);
  ASSERT_EQ(places.size(), 30u);
  std::u32string keys;
  for (const KeyPlace& p : places) keys += p.key;
  EXPECT_EQ(keys, U"qwertyuiopasdfghjkl;zxcvbnm,./");
  // q, a and z start a row; the pitch is 44, a quarter of it 11.
  EXPECT_EQ(places[0].x, 0);
  EXPECT_EQ(places[10].x, 11);
  EXPECT_EQ(places[20].x, 33);
  EXPECT_EQ(places[1].x, 44);
  EXPECT_EQ(places[10].y, 44);
  EXPECT_EQ(places[29].y, 88);
  EXPECT_EQ(places[29].x + 40, KeyboardWidth(40, 4));
  EXPECT_EQ(KeyboardHeight(40, 4), 128);
  for (std::size_t i = 0; i < places.size(); ++i) {
    const KeyPlace& a = places[i];
    EXPECT_EQ(a.size, 40);
    EXPECT_LE(a.x + a.size, KeyboardWidth(40, 4));
    EXPECT_LE(a.y + a.size, KeyboardHeight(40, 4));
    for (std::size_t j = i + 1; j < places.size(); ++j) {
      const KeyPlace& b = places[j];
      const bool apart =
          a.x + a.size + 4 <= b.x || b.x + b.size + 4 <= a.x || a.y + a.size + 4 <= b.y || b.y + b.size + 4 <= a.y;
      EXPECT_TRUE(apart) << static_cast<char>(a.key) << " " << static_cast<char>(b.key);
    }
  }
}

TEST(KeyScale, FigureOfAKeyInEachMode) {
  const KeyTime timed{U'a', 12, 300, 2}, untimed{U'b', 1, -1, 0}, missedOnly{U'c', 0, -1, 1};
  EXPECT_EQ(FigureOf(timed, KeyFigure::MedianTime), 300);
  EXPECT_EQ(FigureOf(untimed, KeyFigure::MedianTime), std::nullopt);
  EXPECT_EQ(FigureOf(timed, KeyFigure::Misses), 2);
  EXPECT_EQ(FigureOf(untimed, KeyFigure::Misses), 0);
  EXPECT_EQ(FigureOf(missedOnly, KeyFigure::Misses), 1);
  EXPECT_EQ(FigureOf(KeyTime{U'd', 0, -1, 0}, KeyFigure::Misses), std::nullopt);
}

struct ScaleCase {
  double value, lowest, highest, position;
};

TEST(KeyScale, PositionFromLeastToGreatest) {
  const ScaleCase cases[] = {
      {100, 100, 500, 0},
      {500, 100, 500, 1},
      {300, 100, 500, 0.5},
      {200, 100, 500, 0.25},
      // Outside the range, clamped; equal figures all at the fast end.
      {50, 100, 500, 0},
      {900, 100, 500, 1},
      {7, 7, 7, 0},
      {0, 0, 0, 0},
  };
  for (const ScaleCase& c : cases)
    EXPECT_DOUBLE_EQ(ScalePosition(c.value, c.lowest, c.highest), c.position)
        << c.value << " in " << c.lowest << ".." << c.highest;
}

TEST(KeyScale, ShadesOfTheKeysShown) {
  const std::vector<KeyTime> times = {
      {U'j', 40, 200, 0}, {U'f', 30, 600, 4}, {U'k', 10, 400, 1}, {U'\b', 5, 900, 0}, {U'z', 2, -1, 2}};
  const std::vector<char32_t> shown = {U'f', U'j', U'k', U'z', U'q'};
  struct Expected {
    std::optional<std::int64_t> figure;
    double position;
  };
  const struct {
    KeyFigure figure;
    std::int64_t lowest, highest;
    std::vector<Expected> keys;
  } cases[] = {
      // Backspace is not shown, so its 900 ms does not stretch the scale.
      {KeyFigure::MedianTime, 200, 600, {{600, 1}, {200, 0}, {400, 0.5}, {std::nullopt, 0}, {std::nullopt, 0}}},
      {KeyFigure::Misses, 0, 4, {{4, 1}, {0, 0}, {1, 0.25}, {2, 0.5}, {std::nullopt, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.figure));
    const KeyShades shades = ShadeKeys(shown, times, c.figure);
    EXPECT_EQ(shades.lowest, c.lowest);
    EXPECT_EQ(shades.highest, c.highest);
    ASSERT_EQ(shades.keys.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shades.keys[i].key, shown[i]);
      EXPECT_EQ(shades.keys[i].figure, c.keys[i].figure) << i;
      EXPECT_DOUBLE_EQ(shades.keys[i].position, c.keys[i].position) << i;
    }
  }
  const KeyShades none = ShadeKeys(shown, {}, KeyFigure::MedianTime);
  EXPECT_EQ(none.lowest, std::nullopt);
  EXPECT_FALSE(none.keys[0].figure);
}

}  // namespace
}  // namespace kt
