#pragma once
// The drawing both practice views share: a character cell on its
// background at the place the core planned for it, the caret arrow, and the
// input method's composition beside the caret until it commits.

#include <QColor>
#include <QString>

class QPainter;

namespace kt::ui {

class CellPainter {
 public:
  // Paints with the view font on painter.
  explicit CellPainter(QPainter& painter);

  // The cell of one GBK character at (x, y), width bytes wide (8 pixels a
  // byte, 16 high), filled with its background; bytes[0] and, for a
  // double-byte cell, bytes[1] are its character. Blanks and the ideographic
  // space leave the background alone.
  void Cell(int x, int y, int width, const QColor& background, const char* bytes);
  // The same in another ink than black.
  void Cell(int x, int y, int width, const QColor& background, const char* bytes, const QColor& ink);
  // The caret: an upward blue arrow with its tip at (x, y).
  void Caret(int x, int y);
  // The composition an input method shows while the user composes: black
  // text on white, underlined, right of the caret whose tip is at (x, y).
  void Composition(int x, int y, const QString& preedit);

 private:
  QPainter& painter_;
  int ascent_;
};

}  // namespace kt::ui
