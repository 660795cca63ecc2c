// The article view's scrolling: the comparison page's scroll bar, the
// manuscript mode's row pager, the wheel, and keeping the caret in view.

#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "ui/article/kt_view.h"

using namespace kt;

void CKtView::BringCaretIntoView() {
  // The new size moves the caret's row; page as typing does until it shows.
  const std::size_t length = TypedLength();
  if (practice_.entryMode() == kComparisonMode) {
    QScrollBar* bar = verticalScrollBar();
    // At least 1, because it divides below and a page step may be 0.
    const int step = std::max(1, bar->pageStep());
    const int y = ComparisonEndPoint(rows_, length).y - bar->value();
    if (ComparisonNeedsPageDown({0, y}, layout_))
      bar->setValue(bar->value() + std::max(1, (y - 10) / step) * step);
    else if (y < 0)
      bar->setValue(bar->value() - (-y + step - 1) / step * step);
  } else if (practice_.entryMode() == kManuscriptMode) {
    // The guard bounds the paging to one turn more than there are typed rows, even if the caret
    // never fits.
    for (int guard = pager_.typedRowCount + 1; guard > 0; --guard) {
      const Point end = ManuscriptEndPoint(rows_, length, static_cast<std::size_t>(pager_.typedTopRow), layout_);
      if (!ManuscriptNeedsPageDown(end, layout_) || pager_.typedTopRow >= pager_.typedRowCount) break;
      VScroll(kPageDown);
    }
  }
}

// ---- scrolling ----

void CKtView::VScroll(int code, int thumbPos) {
  // Free mode matches neither branch, so a scroll request does nothing there.
  const int mode = practice_.entryMode();
  if (mode == kComparisonMode) {
    QScrollBar* bar = verticalScrollBar();
    switch (code) {
      case kLineUp: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
      case kLineDown: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
      case kPageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
      case kPageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
      case kThumbTrack: bar->setValue(thumbPos); break;
      case kTop: bar->setValue(0); break;
      default: break;
    }
  } else if (mode == kManuscriptMode) {
    const PagerChange change = ScrollPager(pager_, code, thumbPos);
    // The pager decides the position and the bar follows it; then only the halves that changed are
    // repainted.
    rowScrollBar_->setValue(pager_.thumb);
    UpdateHalves(change.upper, change.lower);
  }
}

void CKtView::OnRowScrollAction(int action) {
  int code = -1;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = kLineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = kLineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = kPageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = kPageDown; break;
    case QAbstractSlider::SliderMove: code = kThumbTrack; break;
    default: break;
  }
  // Actions without a pager code, such as a jump to either end, leave the pager as it is.
  if (code < 0) return;
  const PagerChange change = ScrollPager(pager_, code, rowScrollBar_->sliderPosition());
  // Qt takes the bar's value from the slider position once the action is handled, so the pager's
  // thumb is written there and not through setValue.
  rowScrollBar_->setSliderPosition(pager_.thumb);
  UpdateHalves(change.upper, change.lower);
}

// Repaints everything instead of shifting pixels, as the cells are planned from the scroll value.
void CKtView::scrollContentsBy(int, int) { viewport()->update(); }

void CKtView::wheelEvent(QWheelEvent* event) {
  if (practice_.entryMode() != kManuscriptMode) return PracticeView::wheelEvent(event);
  // A delta of -80 gives two steps down.
  const int steps = event->angleDelta().y() / 40;
  for (int i = 0; i < std::abs(steps); ++i) VScroll(steps > 0 ? kLineUp : kLineDown);
  event->accept();
}
