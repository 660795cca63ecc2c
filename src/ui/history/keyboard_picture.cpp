/*
 * Draws the keys from two stored inputs, the key times and the mode, through one derived table,
 * shades_. SetKeys() and SetMode() each store their input and call Shade(), which recomputes the
 * table and asks for a repaint; painting only reads it. Key places are fixed at construction and
 * kept without the margin, which KeyRect() adds.
 */
#include "ui/history/keyboard_picture.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "ui/history/speed_strip.h"

namespace {

constexpr int kKeySize = 44;
constexpr int kKeyGap = 4;
constexpr int kMargin = 6;
constexpr int kLegendHeight = 24;
constexpr int kScaleWidth = 160;
constexpr int kLabelInset = 4;

// Labels in a crisp face without antialiasing: they stay readable on the
// keys' colours and keep the keys' own colours unmixed around them.
QFont LabelFont(int pixels, bool bold) {
  QFont f;
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

QString KeyLabel(char32_t key) {
  // Shifts a to z into capitals and leaves other keys as they are. The array has no terminator, so
  // the length of 1 must be passed.
  const char32_t upper[] = {key >= U'a' && key <= U'z' ? key - U'a' + U'A' : key};
  return QString::fromUcs4(upper, 1);
}

}  // namespace

CKeyboardPicture::CKeyboardPicture(QWidget* parent) : QWidget(parent), places_(kt::KeyboardPlaces(kKeySize, kKeyGap)) {
  // Sets the accessible name and fills shades_ before the first paint, though the mode itself does
  // not change.
  SetMode(mode_);
}

QColor CKeyboardPicture::ScaleColour(double position) {
  // Through the strip's five band colours, so that both pictures read alike.
  const double at = std::clamp(position, 0.0, 1.0) * (kt::kSpeedBands - 1);
  // With five bands, position 0.6 gives at = 2.4, so band 2 is mixed with 40% of band 3. At
  // position 1, at is 4; the cap keeps band at 3 with f = 1, so band + 1 stays within the colours.
  const int band = std::min(static_cast<int>(std::floor(at)), kt::kSpeedBands - 2);
  const double f = at - band;
  const QColor a = CSpeedStrip::BandColour(band), b = CSpeedStrip::BandColour(band + 1);
  auto mix = [f](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * f)); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

QColor CKeyboardPicture::NoDataColour() { return QColor(222, 222, 222); }

void CKeyboardPicture::SetKeys(std::vector<kt::KeyTime> keys) {
  keys_ = std::move(keys);
  Shade();
}

void CKeyboardPicture::SetMode(Mode mode) {
  mode_ = mode;
  setAccessibleName(mode == Mode::MedianTime ? QStringLiteral("各键用时") : QStringLiteral("各键错码"));
  Shade();
}

// Must run after any change to keys_ or mode_, or the picture shows old figures.
void CKeyboardPicture::Shade() {
  std::vector<char32_t> shown;
  for (const kt::KeyPlace& place : places_) shown.push_back(place.key);
  shades_ = kt::ShadeKeys(shown, keys_, mode_);
  update();
}

// The pointer leads into shades_ and holds only until the next Shade(); null when the key has no
// shade.
const kt::KeyShade* CKeyboardPicture::ShadeOf(char32_t key) const {
  for (const kt::KeyShade& shade : shades_.keys)
    if (shade.key == key) return &shade;
  return nullptr;
}

QRect CKeyboardPicture::KeyRect(char32_t key) const {
  for (const kt::KeyPlace& place : places_)
    if (place.key == key) return QRect(kMargin + place.x, kMargin + place.y, place.size, place.size);
  return {};
}

// White goes on the scale's colours, dark on the grey of a key without a figure.
QColor CKeyboardPicture::LabelColour(char32_t key) const {
  const kt::KeyShade* shade = ShadeOf(key);
  return shade && shade->figure ? QColor(Qt::white) : QColor(32, 32, 32);
}

QSize CKeyboardPicture::sizeHint() const {
  return QSize(kt::KeyboardWidth(kKeySize, kKeyGap) + 2 * kMargin,
               kt::KeyboardHeight(kKeySize, kKeyGap) + 2 * kMargin + kLegendHeight);
}

void CKeyboardPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFont letterFont = LabelFont(15, true), figureFont = LabelFont(11, false);
  for (const kt::KeyShade& shade : shades_.keys) {
    const QRect r = KeyRect(shade.key);
    const QColor fill = shade.figure ? ScaleColour(shade.position) : NoDataColour();
    p.fillRect(r, fill);
    p.setPen(fill.darker(140));
    // A one-pixel pen draws an outline one pixel wider and higher than its rectangle, so this is
    // shrunk to stay on the key and out of the gap.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(LabelColour(shade.key));
    const QRect inside = r.adjusted(kLabelInset, kLabelInset - 1, -kLabelInset, -kLabelInset + 1);
    p.setFont(letterFont);
    p.drawText(inside, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, KeyLabel(shade.key));
    if (shade.figure) {
      p.setFont(figureFont);
      p.drawText(inside, Qt::AlignRight | Qt::AlignBottom | Qt::TextDontClip, QString::number(*shade.figure));
    }
  }
  // The legend starts one key gap below the keys; the 24 pixels it needs fit in sizeHint(), which
  // adds them to both margins.
  PaintLegend(p, kMargin + kt::KeyboardHeight(kKeySize, kKeyGap) + kKeyGap);
}

// "快 200 毫秒 [green … red] 600 毫秒 慢   [grey] 无数据", or for misses
// "少 0 次 … 4 次 多".
void CKeyboardPicture::PaintLegend(QPainter& p, int top) {
  p.setFont(font());
  p.setPen(palette().color(QPalette::WindowText));
  const QFontMetrics metrics(p.font());
  const int barTop = top + (kLegendHeight - 12) / 2;
  // drawText() at a point takes the baseline, not the top. With a font 16 high and an ascent of
  // 12, the baseline lies 4 + 12 = 16 below top.
  const int baseline = top + (kLegendHeight - metrics.height()) / 2 + metrics.ascent();
  const bool time = mode_ == Mode::MedianTime;
  // An end of the scale without a value shows a dash and no unit.
  auto figure = [&](const std::optional<std::int64_t>& v) {
    return v ? QString::number(*v) + (time ? QStringLiteral(" 毫秒") : QStringLiteral(" 次")) : QStringLiteral("—");
  };
  int x = kMargin;
  auto text = [&](const QString& t) {
    p.drawText(x, baseline, t);
    // x is shared by text and swatches, so the order of the calls below is the layout from left to
    // right.
    x += metrics.horizontalAdvance(t) + 6;
  };
  text((time ? QStringLiteral("快 ") : QStringLiteral("少 ")) + figure(shades_.lowest));
  // Dividing by 159 rather than 160 makes the first column exactly 0 and the last exactly 1, the
  // scale's true end colours.
  for (int i = 0; i < kScaleWidth; ++i) p.fillRect(x + i, barTop, 1, 12, ScaleColour(i / double(kScaleWidth - 1)));
  x += kScaleWidth + 6;
  text(figure(shades_.highest) + (time ? QStringLiteral(" 慢") : QStringLiteral(" 多")));
  x += 10;
  p.fillRect(x, barTop, 12, 12, NoDataColour());
  x += 15;
  text(QStringLiteral("无数据"));
}
