#include "ui/common/view_font.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

namespace kt::ui {
using kt::BaseUnitsFromFont;
using kt::DialogBaseUnits;
using kt::DialogUnitsToPixels;
using kt::PixelRect;

namespace {

QStringList SongFaces() {
  return {QStringLiteral("宋体"),           QStringLiteral("SimSun"),         QStringLiteral("NSimSun"),
          QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"), QStringLiteral("Noto Serif CJK SC")};
}

}  // namespace

QFont ViewFont() {
  QFont font;
  font.setFamilies(SongFaces());
  font.setPixelSize(16);
  font.setWeight(QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  // Without antialiasing the Ming face uses its own crisp bitmaps at 16 px.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

QFont DialogFont() {
  QFont font;
  font.setFamilies(SongFaces());
  font.setPointSize(9);
  return font;
}

void DrawCellText(QPainter& painter, int x, int y, int ascent, char32_t u) {
  // The plain point form: no layout per cell, the cell's place fixes the glyph's.
  painter.drawText(QPoint(x, y + ascent), QString::fromUcs4(&u, 1));
}

void DrawCaretArrow(QPainter& painter, int x, int y) {
  painter.setPen(QPen(QColor(0, 0, 255), 1));
  painter.drawLine(x, y, x, y + 15);
  painter.drawLine(x, y, x - 3, y + 3);
  painter.drawLine(x, y, x + 3, y + 3);
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics m(font);
  return BaseUnitsFromFont(m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
                           m.height());
}

QRect DialogRect(int x, int y, int width, int height, DialogBaseUnits base) {
  const PixelRect r = DialogUnitsToPixels(x, y, width, height, base);
  return QRect(r.x, r.y, r.width, r.height);
}

}  // namespace kt::ui
