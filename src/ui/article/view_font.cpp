#include "article/view_font.h"

#include <QStringList>

namespace kt::ui {
namespace {

QStringList SongFaces() {
  return {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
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

}  // namespace kt::ui
