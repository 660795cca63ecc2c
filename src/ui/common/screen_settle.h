#pragma once
// Lets the X server finish with a paint that went to the screen at once (a
// key's cells) while the program is idle, instead of at the next key.
//
// Qt's X11 backing store shares its image with the server. Before it paints
// over a part it has sent since it last waited, it waits for the server (one
// round trip) so as not to change pixels the server may still be reading. A
// key's cells are painted where the key before painted them, so without this
// every key's paint would first wait for the server.
//
// Only for X11 windows without an alpha channel, and only for a widget that
// scrolls by painting.

#include <QObject>
#include <QRegion>
#include <QTimer>
#include <chrono>

class QWidget;

namespace kt::ui {

class ScreenSettle : public QObject {
 public:
  explicit ScreenSettle(QWidget* widget);
  // region (in the widget's coordinates) was just painted and sent.
  void PaintedNow(const QRegion& region);
  // Soon after a paint, and before the next key at any typing speed.
  static constexpr std::chrono::milliseconds kAfterPaint{2};

 private:
  void Settle();

  QWidget* widget_;
  bool x11_;
  QRegion due_;  // in the widget's coordinates
  QTimer timer_;
};

}  // namespace kt::ui
