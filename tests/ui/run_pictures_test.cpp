// The pictures of where a run's time went, as drawn: in the speed strip a
// slow character in the slow band's colour, a fast one in the fast band's,
// one without a time in grey, the text wrapped inside the width at any
// width, a run of 100 000 characters scrolled to its end, an entry's
// tooltip, the legend's colours; in the keyboard picture the slowest and
// the fastest key filled with the scale's ends, by misses too, a key
// without data neutral, the scale below the keys, and every key's labels
// inside it.
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

#include "core/text/gbk.h"
#include "ui/history/keyboard_picture.h"
#include "ui/history/speed_strip.h"

using namespace kt;

namespace {

// The pixels of image inside r (clipped to the image) that are colour.
int PixelsOf(const QImage& image, const QRect& r, const QColor& colour) {
  int n = 0;
  const QRect in = r & image.rect();
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x) n += image.pixelColor(x, y) == colour;
  return n;
}

// Shows w at size and waits until it is drawn.
bool Shown(QWidget& w, QSize size) {
  w.resize(size);
  w.show();
  return QTest::qWaitForWindowExposed(&w);
}

TypedTime Typed(const char* utf8, std::int32_t ms) { return {gbk::FromUtf8(utf8), ms}; }

// A run at about 400 ms a character, with index 0 untimed (the run's first).
std::vector<TypedTime> EvenRun(std::size_t n) {
  std::vector<TypedTime> times;
  for (std::size_t i = 0; i < n; ++i) times.push_back(Typed("人", i == 0 ? -1 : 380 + static_cast<int>(i % 5) * 10));
  return times;
}

}  // namespace

class RunPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void eachEntryIsDrawnInItsBandsColour() {
    std::vector<TypedTime> times = EvenRun(60);
    times[5] = Typed("慢", 2000);
    times[7] = Typed("快", 60);
    times[9] = Typed("中国", 200);  // a drill's entry of two characters
    times[11] = Typed("a", 600);
    times[13] = Typed("字", -1);  // after a pause
    CSpeedStrip strip;
    strip.SetTimes(times);
    QVERIFY(Shown(strip, {400, 300}));
    const QImage image = strip.grab().toImage();
    const struct {
      int index;
      int band;
    } cases[] = {{5, kSpeedBands - 1}, {7, 0}, {0, kNoBand}, {13, kNoBand}, {9, 0}, {11, 3}, {1, 2}};
    for (const auto& c : cases) {
      const QString what = QStringLiteral("entry %1").arg(c.index);
      QCOMPARE(strip.BandAt(c.index), c.band);
      const QRect cell = strip.CellRect(c.index);
      QVERIFY2(image.rect().contains(cell), qPrintable(what));
      // Its glyphs are drawn in its band's colour, in no other band's.
      QVERIFY2(PixelsOf(image, cell, CSpeedStrip::BandColour(c.band)) > 12, qPrintable(what));
      for (int other = kNoBand; other < kSpeedBands; ++other)
        if (other != c.band) QVERIFY2(PixelsOf(image, cell, CSpeedStrip::BandColour(other)) == 0, qPrintable(what));
    }
    // Two characters take twice the width of one.
    QCOMPARE(strip.CellRect(9).width(), 2 * strip.CellRect(7).width());
  }

  // Wide or narrow (where it takes more lines), the legend shows a whole
  // swatch of each band and of no time above the cells.
  void theLegendShowsEachBandsColour() {
    for (int width : {640, 300, 160}) {
      CSpeedStrip strip;
      strip.SetTimes(EvenRun(10));
      QVERIFY(Shown(strip, {width, 240}));
      const QImage image = strip.grab().toImage();
      const QRect legend(0, 0, strip.width(), strip.viewport()->geometry().top());
      for (int band = kNoBand; band < kSpeedBands; ++band)
        QVERIFY2(PixelsOf(image, legend, CSpeedStrip::BandColour(band)) >= 100,
                 qPrintable(QStringLiteral("band %1 at %2").arg(band).arg(width)));
      QVERIFY(strip.viewport()->geometry().top() < strip.height() / 2);
    }
  }

  void theEndsOfTheScaleAreGreenAndRed() {
    const QColor fast = CSpeedStrip::BandColour(0), slow = CSpeedStrip::BandColour(kSpeedBands - 1);
    QVERIFY(slow.red() > 2 * slow.green() && slow.red() > 2 * slow.blue());
    QVERIFY(std::max(fast.green(), fast.blue()) > 2 * fast.red());
    // Each band readable as text on white: dark enough.
    for (int band = 0; band < kSpeedBands; ++band) QVERIFY(qGray(CSpeedStrip::BandColour(band).rgb()) < 150);
    QCOMPARE(CKeyboardPicture::ScaleColour(0), fast);
    QCOMPARE(CKeyboardPicture::ScaleColour(1), slow);
  }

  void theTextWrapsAtTheWidth() {
    CSpeedStrip strip;
    strip.SetTimes(EvenRun(200));
    QVERIFY(Shown(strip, {400, 400}));
    for (int width : {400, 250, 171}) {
      strip.resize(width, 600);
      QCoreApplication::processEvents();
      const QImage image = strip.grab().toImage();
      const QRect viewport = strip.viewport()->geometry();
      const QRect last = strip.CellRect(199);
      QVERIFY2(last.top() > strip.CellRect(0).bottom(), qPrintable(QString::number(width)));
      QVERIFY2(viewport.contains(last), qPrintable(QString::number(width)));
      QVERIFY(PixelsOf(image, last, CSpeedStrip::BandColour(strip.BandAt(199))) > 12);
      for (int i = 0; i < 200; ++i)
        QVERIFY2(strip.CellRect(i).right() <= viewport.right(), qPrintable(QString::number(i)));
    }
  }

  void aLongRunScrollsToItsLastCharacter() {
    std::vector<TypedTime> times = EvenRun(100'000);
    times.back() = Typed("慢", 3000);
    CSpeedStrip strip;
    strip.SetTimes(std::move(times));
    QVERIFY(Shown(strip, {600, 300}));
    QVERIFY(!strip.viewport()->geometry().contains(strip.CellRect(99'999)));
    strip.verticalScrollBar()->setValue(strip.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QRect last = strip.CellRect(99'999);
    QVERIFY(strip.viewport()->geometry().contains(last));
    QVERIFY(PixelsOf(strip.grab().toImage(), last, CSpeedStrip::BandColour(kSpeedBands - 1)) > 12);

    // Its tooltip names it and its time.
    const QPoint at = last.center() - strip.viewport()->geometry().topLeft();
    QHelpEvent help(QEvent::ToolTip, at, strip.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(strip.viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("慢 3000 毫秒"));
    const QPoint first = strip.CellRect(99'998).center() - strip.viewport()->geometry().topLeft();
    QHelpEvent other(QEvent::ToolTip, first, strip.viewport()->mapToGlobal(first));
    QCoreApplication::sendEvent(strip.viewport(), &other);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("人 410 毫秒"));
  }

  void keysAreFilledByTheirFigure() {
    // j fastest and most missed, f slowest and never missed, q not pressed.
    const std::vector<KeyTime> keys = {{U'j', 40, 150, 5}, {U'f', 30, 900, 0}, {U'k', 12, 400, 1}, {U'\b', 4, 2000, 0}};
    CKeyboardPicture picture;
    picture.SetKeys(keys);
    QVERIFY(Shown(picture, picture.sizeHint()));
    const QColor fast = CKeyboardPicture::ScaleColour(0), slow = CKeyboardPicture::ScaleColour(1);
    const struct {
      CKeyboardPicture::Mode mode;
      QColor f, j, q;
    } cases[] = {
        {CKeyboardPicture::Mode::MedianTime, slow, fast, CKeyboardPicture::NoDataColour()},
        {CKeyboardPicture::Mode::Misses, fast, slow, CKeyboardPicture::NoDataColour()},
    };
    for (const auto& c : cases) {
      picture.SetMode(c.mode);
      const QImage image = picture.grab().toImage();
      for (const auto& [key, colour] : {std::pair{U'f', c.f}, std::pair{U'j', c.j}, std::pair{U'q', c.q}}) {
        const QRect r = picture.KeyRect(key);
        // Most of the key is its fill; the rest its edge and labels.
        const QString what = QStringLiteral("%1 mode %2").arg(QChar(key)).arg(static_cast<int>(c.mode));
        QVERIFY2(PixelsOf(image, r, colour) > r.width() * r.height() * 6 / 10, qPrintable(what));
      }
      // k lies between the ends in either mode.
      const QRect k = picture.KeyRect(U'k');
      QVERIFY(PixelsOf(image, k, fast) == 0 && PixelsOf(image, k, slow) == 0);
      // The scale below the keys runs from one end to the other, beside
      // the swatch of no data.
      const QRect below(0, picture.KeyRect(U'z').bottom() + 1, picture.width(), picture.height());
      QVERIFY(PixelsOf(image, below, fast) >= 10 && PixelsOf(image, below, slow) >= 10);
      QVERIFY(PixelsOf(image, below, CKeyboardPicture::NoDataColour()) >= 100);
    }
    QVERIFY(picture.KeyRect(U'\b').isEmpty());
  }

  void noKeyLabelIsCut() {
    // Figures as wide as they come: five digits.
    std::vector<KeyTime> keys;
    for (char32_t key : std::u32string(U"qwertyuiopasdfghjkl;zxcvbnm,./"))
      if (key != U'g') keys.push_back({key, 100, 10'000 + static_cast<std::int64_t>(key) * 700, 88'888});
    CKeyboardPicture picture;
    picture.SetKeys(keys);
    QVERIFY(Shown(picture, picture.sizeHint()));
    for (auto mode : {CKeyboardPicture::Mode::MedianTime, CKeyboardPicture::Mode::Misses}) {
      picture.SetMode(mode);
      const QImage image = picture.grab().toImage();
      for (char32_t key : std::u32string(U"qwertyuiopasdfghjkl;zxcvbnm,./")) {
        const QRect r = picture.KeyRect(key);
        const QColor label = picture.LabelColour(key);
        const QString what = QStringLiteral("%1 mode %2").arg(QChar(key)).arg(static_cast<int>(mode));
        QVERIFY2(image.rect().contains(r), qPrintable(what));
        QVERIFY2(PixelsOf(image, r, label) > 10, qPrintable(what));
        // Nothing of its labels in the gap around it.
        const QRect around = r.adjusted(-3, -3, 3, 3);
        QVERIFY2(PixelsOf(image, around, label) == PixelsOf(image, r, label), qPrintable(what));
      }
    }
  }
};

QTEST_MAIN(RunPicturesTest)
#include "run_pictures_test.moc"
