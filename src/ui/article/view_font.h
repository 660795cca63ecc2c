#pragma once
// The fonts of the program: face "宋体" where it exists, else an installed
// Song/Ming face.

#include <QFont>

namespace kt::ui {

// The practice views' font: 16 pixels high, cells of 8 and 16 pixels.
QFont ViewFont();
// The dialogs' font: 9 points.
QFont DialogFont();

}  // namespace kt::ui
