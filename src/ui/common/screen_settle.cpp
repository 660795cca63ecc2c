#include "ui/common/screen_settle.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace kt::ui {

ScreenSettle::ScreenSettle(QWidget* widget)
    : QObject(widget), widget_(widget), x11_(QGuiApplication::platformName() == QLatin1String("xcb")) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(kAfterPaint);
  connect(&timer_, &QTimer::timeout, this, &ScreenSettle::Settle);
}

void ScreenSettle::PaintedNow(const QRegion& region) {
  if (!x11_) return;
  due_ += region;
  if (!timer_.isActive()) timer_.start();
}

void ScreenSettle::Settle() {
  // Only what the paint reached, not what a child or sibling covers, in the
  // window's coordinates: worked out here, while idle, not at each key.
  const QRegion due = (std::exchange(due_, QRegion()) & widget_->visibleRegion())
                          .translated(widget_->mapTo(widget_->window(), QPoint(0, 0)));
  QWidget* window = widget_->window();
  QBackingStore* store = window->backingStore();
  // A window off the screen (not mapped, or minimised) had nothing painted.
  if (store == nullptr || due.isEmpty() || !widget_->isVisible() || !window->testAttribute(Qt::WA_Mapped) ||
      window->isMinimized())
    return;
  // A window with an alpha channel has each paint's region cleared first.
  if (window->windowHandle() == nullptr || window->windowHandle()->format().hasAlpha() ||
      window->testAttribute(Qt::WA_TranslucentBackground))
    return;
  // A paint that draws nothing: the backing store waits for the server here,
  // where nobody waits for it, and the next paint of these cells need not.
  // The region holds only cells just painted into the image (the view scrolls
  // by painting, never by moving pixels on the server), so the image is what
  // the window shows there and nothing else about them changes.
  store->beginPaint(due);
  store->endPaint();
}

}  // namespace kt::ui
