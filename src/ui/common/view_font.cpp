#include "ui/common/view_font.h"

#include <QFontMetrics>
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
  // Made once: every paint of a view sets it, and a copy shares the first.
  static const QFont font = [] {
    QFont f;
    f.setFamilies(SongFaces());
    f.setPixelSize(16);
    f.setWeight(QFont::Normal);
    f.setStyleHint(QFont::SansSerif);
    // Without antialiasing the Ming face uses its own crisp bitmaps at 16 px.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
  }();
  return font;
}

QFont DialogFont() {
  QFont font;
  font.setFamilies(SongFaces());
  font.setPointSize(9);
  return font;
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
