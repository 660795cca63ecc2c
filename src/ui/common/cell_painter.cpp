/*
 * Paints text on a grid of cells: Cell fills a cell and draws its character, while Caret and
 * Composition draw the typing position and the input method's unfinished text. The constructor
 * sets the font and black pen these rely on.
 */
#include "ui/common/cell_painter.h"

#include <QPainter>

#include "core/article/article_layout.h"
#include "core/text/gbk.h"
#include "ui/common/view_font.h"

namespace kt::ui {

CellPainter::CellPainter(QPainter& painter) : painter_(painter) {
  painter_.setFont(ViewFont());
  painter_.setPen(Qt::black);
  ascent_ = painter_.fontMetrics().ascent();
}

void CellPainter::Cell(int x, int y, int width, const QColor& background, const char* bytes) {
  // width counts units of 8 pixels: 1 for a single byte, 2 for a two-byte character 16 pixels
  // wide.
  painter_.fillRect(x, y, width * 8, kCellHeight, background);
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const char32_t u =
      width == 1 ? gbk::CellToUnicode(lead) : gbk::CellToUnicode(lead, static_cast<unsigned char>(bytes[1]));
  // The plain point form: no layout per cell, the cell's place fixes the glyph's.
  if (u > 0x20 && u != 0x3000) painter_.drawText(QPoint(x, y + ascent_), QString::fromUcs4(&u, 1));
}

void CellPainter::Cell(int x, int y, int width, const QColor& background, const char* bytes, const QColor& ink) {
  // The plain form draws with the current pen, so black is put back afterwards for the cells that
  // follow.
  painter_.setPen(ink);
  Cell(x, y, width, background, bytes);
  painter_.setPen(Qt::black);
}

void CellPainter::Caret(int x, int y) {
  painter_.setPen(QPen(QColor(0, 0, 255), 1));
  painter_.drawLine(x, y, x, y + 15);
  painter_.drawLine(x, y, x - 3, y + 3);
  painter_.drawLine(x, y, x + 3, y + 3);
}

void CellPainter::Composition(int x, int y, const QString& preedit) {
  if (preedit.isEmpty()) return;
  // Starts just right of the caret, whose strokes reach 3 pixels past x.
  const QRect box(x + 4, y, painter_.fontMetrics().horizontalAdvance(preedit) + 4, kCellHeight);
  painter_.fillRect(box, Qt::white);
  painter_.setPen(Qt::black);
  painter_.drawText(box.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, preedit);
  painter_.drawLine(box.bottomLeft(), box.bottomRight());
}

}  // namespace kt::ui
