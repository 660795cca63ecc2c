#pragma once
// The fonts of the program: face "宋体" where it exists, else an installed
// Song/Ming face.

#include <QFont>
#include <QRect>

#include "core/setup/dialog_units.h"

namespace kt::ui {

// The practice views' font: 16 pixels high, cells of 8 and 16 pixels.
QFont ViewFont();
// The dialogs' font: 9 points.
QFont DialogFont();

// The dialog base units of a font, and a place in dialog units in pixels.
kt::DialogBaseUnits BaseUnitsOf(const QFont& font);
QRect DialogRect(int x, int y, int width, int height, kt::DialogBaseUnits base);

}  // namespace kt::ui
