#pragma once
// Dialog templates place controls in dialog units: a horizontal unit is a
// quarter of the dialog font's average character width, a vertical unit an
// eighth of its character height.

namespace kt {

struct DialogBaseUnits {
  int x = 0;  // average character width in pixels
  int y = 0;  // character height in pixels
};

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The average width is taken the way the platform does: the width of the 52
// letters A-Z a-z, divided by 26, plus one, halved.
DialogBaseUnits BaseUnitsFromFont(int alphabetWidthPx, int heightPx);

// Converts a rectangle in dialog units to pixels, rounding as MulDiv does.
PixelRect DialogUnitsToPixels(int x, int y, int width, int height, DialogBaseUnits base);

}  // namespace kt
