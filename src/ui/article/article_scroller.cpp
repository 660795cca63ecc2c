/*
 * Keeps three things in step for the article view: the row table, the pager of manuscript mode and
 * the scroll bars. ApplyLayout computes the layout and rebuilds the rows when their width changed;
 * a zero timer then extends the table slice by slice, while paging and typing extend it further on
 * demand. Scroll requests move the page's bar in comparison mode, or the pager in manuscript mode,
 * whose thumb is then copied to the row bar. Free mode builds no rows and ignores scroll requests.
 */
#include "ui/article/article_scroller.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "core/article/article_practice.h"

using namespace kt;

ArticleScroller::ArticleScroller(QAbstractScrollArea& area, const ArticlePractice& practice)
    : area_(area), practice_(practice) {
  rowScrollBar_ = new QScrollBar(Qt::Vertical, area.viewport());
  rowScrollBar_->setRange(0, kPagerRange);
  rowScrollBar_->setAccessibleName(QStringLiteral("文稿翻行"));
  // actionTriggered comes from user actions, not from setValue, so copying the pager's thumb to
  // the bar elsewhere does not come back here as a new request.
  connect(rowScrollBar_, &QScrollBar::actionTriggered, this, &ArticleScroller::OnRowScrollAction);
  // Rows that arrived while the mouse held the thumb place it when let go.
  connect(rowScrollBar_, &QScrollBar::sliderReleased, this, [this] { rowScrollBar_->setValue(pager_.thumb); });
  // A zero timer: one slice each time the event loop has nothing else to do.
  layoutTimer_.setInterval(0);
  connect(&layoutTimer_, &QTimer::timeout, this, &ArticleScroller::LayOutSlice);
}

int ArticleScroller::Mode() const { return practice_.entryMode(); }

int ArticleScroller::scrollY() const { return area_.verticalScrollBar()->value(); }

// With 5 bytes typed and the last one a pending lead byte, the length is 4, so positions and rows
// stay on whole characters.
std::size_t ArticleScroller::TypedLength() const {
  const TypedText& typed = practice_.enteredText();
  return typed.size() - (typed.HasPendingLead() ? 1 : 0);
}

void ArticleScroller::ShowBarsForMode() {
  area_.setVerticalScrollBarPolicy(Mode() == kComparisonMode ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  rowScrollBar_->setVisible(Mode() == kManuscriptMode);
}

// The order matters: the rows need the new charsPerRow, and the pager counts need the rows. A
// change of height alone keeps the row table.
void ArticleScroller::ApplyLayout() {
  const QSize size = area_.viewport()->size();
  rowScrollBar_->setGeometry(size.width() - kRowScrollBarWidth, 0, kRowScrollBarWidth, size.height());
  layout_ = ComputeLayout(Mode(), size.width(), size.height());
  laidOut_ = true;
  if (Mode() != kFreeMode && rowsBuiltFor_ != layout_.charsPerRow) RebuildRows();
  UpdatePagerCounts();
  UpdateComparisonScrollSizes();
}

void ArticleScroller::ManuscriptChanged() {
  // Before its first layout (at start-up, before the window is shown at its
  // size) the view has no width to lay the rows out for: the first layout
  // builds them, once. Rows not built now are built by the next layout.
  if (Mode() != kFreeMode && laidOut_) {
    RebuildRows();
  } else {
    rowsBuiltFor_ = -1;
    // The slices left were of the text before.
    layoutTimer_.stop();
  }
  UpdateComparisonScrollSizes();
}

// At least one byte per slice, since a slice of zero would give the timer nothing to advance by
// and it would go on firing.
void ArticleScroller::SetLayoutSlices(std::size_t firstBytes, std::size_t laterBytes) {
  firstSliceBytes_ = std::max<std::size_t>(1, firstBytes);
  sliceBytes_ = std::max<std::size_t>(1, laterBytes);
}

// Begin discards the old table, the first slice follows at once, and the rows on show are
// completed before the pager counts them. What is left goes to the timer.
void ArticleScroller::RebuildRows() {
  const std::string& text = practice_.manuscript();
  rows_.Begin(text.size(), layout_.charsPerRow);
  rows_.Continue(text, firstSliceBytes_);
  rowsBuiltFor_ = layout_.charsPerRow;
  LayOutShownRows();
  UpdatePagerCounts();
  if (rows_.Complete())
    layoutTimer_.stop();
  else
    layoutTimer_.start();
}

void ArticleScroller::LayOutSlice() {
  // Typing, painting or paging may have laid out the last rows since the previous tick.
  if (rows_.Complete()) return layoutTimer_.stop();
  rows_.Continue(practice_.manuscript(), sliceBytes_);
  PagerRowsArrived(pager_, static_cast<int>(rows_.Count()));
  // A thumb held by the mouse stays under it; the next move places it.
  if (!rowScrollBar_->isSliderDown()) rowScrollBar_->setValue(pager_.thumb);
  if (rows_.Complete()) layoutTimer_.stop();
}

// The typed text comes first, because the caret's row must exist even when it lies below the rows
// on show.
void ArticleScroller::LayOutShownRows() {
  if (rows_.Complete()) return;
  LayOutThrough(TypedLength());
  rows_.ContinueToRow(practice_.manuscript(), LastRowShown(Mode(), layout_, scrollY(), area_.viewport()->height(),
                                                           pager_.manuscriptTopRow, pager_.typedTopRow));
}

void ArticleScroller::LayOutThrough(std::size_t pos) { rows_.ContinueThrough(practice_.manuscript(), pos); }

// The manuscript count covers only the rows laid out so far and grows with each slice; the typed
// count is the index of the caret's row, which is why the table must reach the caret first. The
// pager is clamped after both counts are set, then the thumb follows.
void ArticleScroller::UpdatePagerCounts() {
  LayOutThrough(TypedLength());
  pager_.manuscriptRowCount = static_cast<int>(rows_.Count());
  pager_.typedRowCount = static_cast<int>(rows_.RowOf(TypedLength()));
  pager_.pageRows = layout_.manuscriptPageRows;
  ClampPager(pager_);
  rowScrollBar_->setValue(pager_.thumb);
}

void ArticleScroller::UpdateComparisonScrollSizes() {
  QScrollBar* bar = area_.verticalScrollBar();
  if (Mode() != kComparisonMode) {
    bar->setRange(0, 0);
    return;
  }
  // Sizes come from the manuscript's byte count, not the row table, so the bar has its full range
  // while slices are still pending. A total of 2000 in a viewport 600 high gives the range 0 to
  // 1400.
  const ScrollSizes sizes = ComparisonScrollSizes(practice_.manuscript().size(), layout_);
  bar->setRange(0, std::max(0, sizes.total - area_.viewport()->height()));
  bar->setPageStep(std::max(1, sizes.page));
  bar->setSingleStep(std::max(1, sizes.line));
}

// Moves at most one page per call, which suits typing that advances a little at a time. The row
// table must already reach the typed length, since nothing is laid out here.
void ArticleScroller::FollowTyping() {
  const std::size_t length = TypedLength();
  if (Mode() == kComparisonMode) {
    Point end = ComparisonEndPoint(rows_, length);
    end.y -= scrollY();
    if (ComparisonNeedsPageDown(end, layout_)) Scroll(ScrollRequest::PageDown);
  } else if (Mode() == kManuscriptMode) {
    const Point end = ManuscriptEndPoint(rows_, length, static_cast<std::size_t>(pager_.typedTopRow), layout_);
    if (ManuscriptNeedsPageDown(end, layout_)) Scroll(ScrollRequest::PageDown);
  }
}

void ArticleScroller::FollowTakeBack() {
  const std::size_t length = TypedLength();
  if (Mode() == kComparisonMode) {
    Point end = ComparisonEndPoint(rows_, length);
    end.y -= scrollY();
    if (ComparisonNeedsLineUp(end)) Scroll(ScrollRequest::LineUp);
  } else if (Mode() == kManuscriptMode) {
    const Point end = ManuscriptEndPoint(rows_, length, static_cast<std::size_t>(pager_.typedTopRow), layout_);
    if (ManuscriptNeedsLineUp(end, layout_)) Scroll(ScrollRequest::LineUp);
  }
}

void ArticleScroller::BackToTop() {
  UpdatePagerCounts();
  Scroll(ScrollRequest::Top);
  // Set directly because Scroll touches only the page's bar in comparison mode and nothing in free
  // mode.
  pager_.typedTopRow = 0;
}

void ArticleScroller::BringCaretIntoView() {
  // The new size moves the caret's row; page as typing does until it shows.
  const std::size_t length = TypedLength();
  if (Mode() == kComparisonMode) {
    QScrollBar* bar = area_.verticalScrollBar();
    const int step = std::max(1, bar->pageStep());
    const int y = ComparisonEndPoint(rows_, length).y - bar->value();
    // Moves by whole pages in one go. With a step of 400, a caret at y 1000 gives (1000 - 10) /
    // 400 = 2 pages down and lands at 200; one at y -50 rounds up to 1 page up and lands at 350.
    // The bar itself limits the value to its range.
    if (ComparisonNeedsPageDown({0, y}, layout_))
      bar->setValue(bar->value() + std::max(1, (y - 10) / step) * step);
    else if (y < 0)
      bar->setValue(bar->value() - (-y + step - 1) / step * step);
  } else if (Mode() == kManuscriptMode) {
    // The guard bounds the loop by the number of typed rows, so it ends even if a page down no
    // longer moves the pager.
    for (int guard = pager_.typedRowCount + 1; guard > 0; --guard) {
      const Point end = ManuscriptEndPoint(rows_, length, static_cast<std::size_t>(pager_.typedTopRow), layout_);
      if (!ManuscriptNeedsPageDown(end, layout_) || pager_.typedTopRow >= pager_.typedRowCount) break;
      Scroll(ScrollRequest::PageDown);
    }
  }
}

void ArticleScroller::Scroll(ScrollRequest request, int thumbPos) {
  if (Mode() == kComparisonMode) {
    QScrollBar* bar = area_.verticalScrollBar();
    switch (request) {
      case ScrollRequest::LineUp: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
      case ScrollRequest::LineDown: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
      case ScrollRequest::PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
      case ScrollRequest::PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
      case ScrollRequest::ThumbTrack: bar->setValue(thumbPos); break;
      case ScrollRequest::Top: bar->setValue(0); break;
    }
  } else if (Mode() == kManuscriptMode) {
    // Rows are laid out before the pager moves, because it can page only among the rows it has
    // counted.
    LayOutForPaging(request);
    const PagerChange change = ScrollPager(pager_, request, thumbPos);
    rowScrollBar_->setValue(pager_.thumb);
    UpdateHalves(change);
  }
}

void ArticleScroller::LayOutForPaging(ScrollRequest request) {
  // A row or a page down goes as far as it would with every row laid out;
  // the thumb moves among the rows there are.
  if (rows_.Complete() || (request != ScrollRequest::LineDown && request != ScrollRequest::PageDown)) return;
  // Counts from the lower of the two halves: with top rows 120 and 118 and 10 rows a page, the
  // table is extended to row 130.
  const int top = std::max(pager_.manuscriptTopRow, pager_.typedTopRow);
  rows_.ContinueToRow(practice_.manuscript(), static_cast<std::size_t>(top) + std::max(1, pager_.pageRows));
  pager_.manuscriptRowCount = static_cast<int>(rows_.Count());
}

void ArticleScroller::OnRowScrollAction(int action) {
  ScrollRequest request;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: request = ScrollRequest::LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: request = ScrollRequest::LineDown; break;
    case QAbstractSlider::SliderPageStepSub: request = ScrollRequest::PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: request = ScrollRequest::PageDown; break;
    case QAbstractSlider::SliderMove: request = ScrollRequest::ThumbTrack; break;
    default: return;
  }
  LayOutForPaging(request);
  // Qt signals the action after moving sliderPosition but before changing the value, so a drag is
  // read from sliderPosition, and the thumb written back here replaces the place Qt had chosen.
  const PagerChange change = ScrollPager(pager_, request, rowScrollBar_->sliderPosition());
  rowScrollBar_->setSliderPosition(pager_.thumb);
  UpdateHalves(change);
}

void ArticleScroller::UpdateHalves(const PagerChange& change) {
  QWidget* viewport = area_.viewport();
  // The strip under the row scroll bar is left out, as the bar paints itself.
  const int w = viewport->width() - kRowScrollBarWidth;
  if (change.upper) viewport->update(0, 0, w, layout_.splitY);
  if (change.lower) viewport->update(0, layout_.splitY + 15, w, viewport->height());
}

// The row table must already reach byte i. Manuscript mode counts rows from the typed half's top
// row; otherwise the page position is shifted up by the scroll offset.
QPoint ArticleScroller::TypedCellPos(std::size_t i) const {
  if (Mode() == kManuscriptMode) {
    const Point p = ManuscriptTypedPos(rows_, i, static_cast<std::size_t>(pager_.typedTopRow), layout_);
    return {p.x, p.y};
  }
  const Point p = ComparisonEndPoint(rows_, i);
  return {p.x, p.y - scrollY()};
}
