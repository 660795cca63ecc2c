#pragma once
// The mark of each manuscript position: whether the character typed there
// was right or wrong. One byte a position, so that the marks of a manuscript
// take no more room than its text; they become colours only for painting.

#include <cstdint>
#include <vector>

namespace kt {

enum class CharMark : std::uint8_t {
  None,   // nothing typed there yet in this manuscript
  Right,
  Wrong,
};

// One slot per manuscript byte, plus one.
using CharMarks = std::vector<CharMark>;

// Colours in the platform's 0x00BBGGRR layout.
constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}
inline constexpr std::uint32_t kRightColour = Rgb(191, 191, 191);
inline constexpr std::uint32_t kWrongColour = Rgb(255, 0, 0);

// The background a typed character is painted on: red when wrong, else the
// view's grey.
constexpr std::uint32_t MarkColour(CharMark mark) { return mark == CharMark::Wrong ? kWrongColour : kRightColour; }

}  // namespace kt
