/*
 * Turns a window size and a text into rows, and byte positions into pixels. ComputeLayout settles
 * the bytes per row, RowStarts walks the text once and notes where each row begins, and the point
 * functions look positions up in that table. The table must be laid out as far as a position
 * before its row is asked for, or the last row known so far is the answer. The follow tests work
 * on the resulting points, while the pager keeps a top row for each half of manuscript mode.
 */
#include "core/article/article_layout.h"

#include <algorithm>

#include "core/setup/practice_settings.h"
#include "core/text/gbk.h"

namespace kt {

ArticleLayout ComputeLayout(int entryMode, int w, int h) {
  ArticleLayout l;
  if (entryMode == kManuscriptMode) {
    // A client area of 640 x 480 gives (640 - 48) / 8 = 74 bytes per row, a split at 237 and (237
    // - 10) / 17 = 13 rows in each half.
    l.charsPerRow = std::max(1, (w - 48) / 8);
    l.splitY = (h - 5) / 2;
    l.manuscriptPageRows = std::max(3, (l.splitY - 10) / 17);
  } else {
    l.charsPerRow = std::max(1, (w - 30) / 8);
    l.comparisonPageRows = std::max(2, (h - 10) / 32);
    l.splitY = (h - 5) / 2;
    l.manuscriptPageRows = std::max(3, (l.splitY - 10) / 17);
  }
  return l;
}

ScrollSizes ComparisonScrollSizes(std::size_t manuscriptLength, const ArticleLayout& layout) {
  ScrollSizes s;
  // The limit is applied before the cast, so a long text cannot overflow int. 1000 bytes at 76 per
  // row give 52 x (13 + 1) = 728.
  s.total = static_cast<int>(std::min<std::size_t>(52 * (manuscriptLength / layout.charsPerRow + 1), 1u << 30));
  s.page = std::abs(layout.comparisonPageRows * 32 - 32);
  if (s.page == 0) s.page = s.total / 10;
  s.line = s.page / 10;
  return s;
}

void RowStarts::Build(std::string_view text, int charsPerRow) {
  Begin(text.size(), charsPerRow);
  Continue(text, text.size());
}

void RowStarts::Begin(std::size_t textLength, int charsPerRow) {
  perRow_ = static_cast<std::size_t>(std::max(1, charsPerRow));
  textLength_ = textLength;
  laidOut_ = rowStart_ = 0;
  // Every row but the last holds at least perRow bytes: room for all of
  // them at once, and the table of the last layout goes.
  std::vector<std::uint32_t> starts;
  starts.reserve(textLength / perRow_ + 2);
  starts.push_back(0);
  starts_ = std::move(starts);
}

void RowStarts::Continue(std::string_view text, std::size_t bytes) {
  // Capping bytes at the text's size keeps the sum from wrapping round when a caller passes a huge
  // count.
  const std::size_t end = std::min(text.size(), laidOut_ + std::min(bytes, text.size()));
  std::size_t i = laidOut_, rowStart = rowStart_;
  while (i < end) {
    i += gbk::CharWidthAt(text, i);
    // The test comes after a whole character, so a row never splits one and may run a byte over:
    // with perRow_ 5 and double-byte characters, i goes 2, 4, 6 and the next row starts at 6.
    if (i - rowStart >= perRow_) {
      rowStart = i;
      starts_.push_back(static_cast<std::uint32_t>(i));
    }
  }
  laidOut_ = std::max(i, laidOut_);
  rowStart_ = rowStart;
  // The end of the text given finishes the table, also should it not be as
  // long as Begin was told: no step waits for bytes that are not there.
  if (laidOut_ >= text.size()) textLength_ = laidOut_;
}

void RowStarts::ContinueThrough(std::string_view text, std::size_t pos) {
  if (pos > laidOut_ && !Complete()) Continue(text, pos - laidOut_);
}

// A row's end is the start of the next one, so the walk goes on until Count() is above row, or the
// text is finished.
void RowStarts::ContinueToRow(std::string_view text, std::size_t row) {
  // Each step reaches at least the next row start.
  while (Count() <= row && !Complete()) Continue(text, perRow_);
}

// Finds the first start beyond pos and steps back one. With starts 0, 6, 12, byte 5 is in row 0
// and byte 6 in row 1. Entry 0 is 0, so the step back never goes below the table.
std::size_t RowStarts::RowOf(std::size_t pos) const {
  auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
  return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

std::size_t RowStarts::End(std::size_t row, std::size_t textLength) const {
  return row + 1 < starts_.size() ? starts_[row + 1] : textLength;
}

int ClampRowY(std::int64_t base, std::size_t rows, int pitch) {
  // The sum is made in 64 bits and only then held: 40,000,000 rows of 34 pixels would come to
  // 1,360,000,000, above kMaxPageY.
  return static_cast<int>(std::min<std::int64_t>(base + static_cast<std::int64_t>(rows) * pitch, kMaxPageY));
}

Point ComparisonEndPoint(const RowStarts& rows, std::size_t typedLength) {
  const std::size_t row = rows.RowOf(typedLength);
  // Each byte is 8 pixels wide. With starts 0 and 6, a typed length of 8 lies in row 1 at x = 10 +
  // 2 x 8 = 26, y = 27 + 34 = 61.
  return {kTextLeft + static_cast<int>(typedLength - rows.Start(row)) * 8,
          ClampRowY(kComparisonTypedTop, row, kComparisonRowPitch)};
}

int ManuscriptTypedTop(const ArticleLayout& layout) { return layout.splitY + 15; }

Point ManuscriptTypedPos(const RowStarts& rows, std::size_t pos, std::size_t typedTopRow, const ArticleLayout& layout) {
  const std::size_t row = rows.RowOf(pos);
  const int base = ManuscriptTypedTop(layout);
  // A row scrolled off above is placed at the top left; the unsigned subtraction below would wrap
  // round for it.
  if (row < typedTopRow) return {kTextLeft, base};
  return {kTextLeft + static_cast<int>(pos - rows.Start(row)) * 8,
          ClampRowY(base, row - typedTopRow, kManuscriptRowPitch)};
}

Point ManuscriptEndPoint(const RowStarts& rows, std::size_t typedLength, std::size_t typedTopRow,
                         const ArticleLayout& layout) {
  const std::size_t row = rows.RowOf(typedLength);
  const int base = ManuscriptTypedTop(layout);
  // The painting stops after the page's last row.
  if (row >= typedTopRow + static_cast<std::size_t>(layout.manuscriptPageRows))
    return {kTextLeft, base + layout.manuscriptPageRows * kManuscriptRowPitch};
  return ManuscriptTypedPos(rows, typedLength, typedTopRow, layout);
}

std::size_t LastRowShown(int entryMode, const ArticleLayout& layout, int scrollY, int viewHeight, int manuscriptTopRow,
                         int typedTopRow) {
  // As far as the paint plan goes for the whole view.
  if (entryMode == kManuscriptMode)
    return static_cast<std::size_t>(std::max(0, std::max(manuscriptTopRow, typedTopRow))) +
           static_cast<std::size_t>(std::max(1, layout.manuscriptPageRows)) - 1;
  // Added in 64 bits, as scrollY may be near kMaxPageY. At scrollY 0 and a height of 480 the last
  // row is (480 - 10) / 34 = 13.
  const std::int64_t bottom = std::int64_t{scrollY} + viewHeight;
  return static_cast<std::size_t>(std::max<std::int64_t>(0, (bottom - kComparisonManuscriptTop) / kComparisonRowPitch));
}

bool ComparisonNeedsPageDown(Point end, const ArticleLayout& layout) {
  return (end.y - 10) / 32 >= layout.comparisonPageRows - 1;
}

// True up to y = 32: the first row's typed line at 27 passes, the second's at 61 does not.
bool ComparisonNeedsLineUp(Point end) { return end.y * 0.03125 <= 1.0; }

bool ManuscriptNeedsPageDown(Point end, const ArticleLayout& layout) {
  // With 13 rows, an end point on the last one lies 12 x 17 = 204 below the top and 204 / 16 = 12
  // stays; a row further, 221 / 16 = 13 asks for the next page.
  return (end.y - layout.splitY - 15) / 16 >= layout.manuscriptPageRows;
}

bool ManuscriptNeedsLineUp(Point end, const ArticleLayout& layout) {
  return (end.y - layout.splitY - 15) * 0.0625 <= 1.0;
}

namespace {

// The thumb follows the manuscript half alone: top row 25 of 100 stands at 25 x 800 / 100 = 200.
void SetThumb(Pager& p) {
  p.thumb = p.manuscriptRowCount == 0
                ? 0
                : static_cast<int>(std::int64_t{p.manuscriptTopRow} * kPagerRange / p.manuscriptRowCount);
}

}  // namespace

// Each half moves and stops by its own row count, and change names only the halves to repaint.
PagerChange ScrollPager(Pager& p, ScrollRequest request, int thumbPos) {
  PagerChange change;
  switch (request) {
    case ScrollRequest::LineUp:
      if (p.manuscriptTopRow > 0) --p.manuscriptTopRow, SetThumb(p), change.upper = true;
      if (p.typedTopRow > 0) --p.typedTopRow, change.lower = true;
      break;
    case ScrollRequest::LineDown:
      if (p.manuscriptTopRow < p.manuscriptRowCount) ++p.manuscriptTopRow, SetThumb(p), change.upper = true;
      if (p.typedTopRow < p.typedRowCount) ++p.typedTopRow, change.lower = true;
      break;
    case ScrollRequest::PageUp:
      if (p.manuscriptTopRow > 0) {
        // A page up goes further than a page down: with pageRows 13 it moves 15 rows against 11,
        // so the two do not cancel out.
        p.manuscriptTopRow = std::max(0, p.manuscriptTopRow - (p.pageRows + 2));
        SetThumb(p);
        change.upper = true;
      }
      if (p.typedTopRow > 0) {
        p.typedTopRow = std::max(0, p.typedTopRow - (p.pageRows + 2));
        change.lower = true;
      }
      break;
    case ScrollRequest::PageDown:
      if (p.manuscriptTopRow < p.manuscriptRowCount) {
        p.manuscriptTopRow = std::clamp(p.manuscriptTopRow + (p.pageRows - 2), 0, p.manuscriptRowCount);
        SetThumb(p);
        change.upper = true;
      }
      if (p.typedTopRow < p.typedRowCount) {
        p.typedTopRow = std::clamp(p.typedTopRow + (p.pageRows - 2), 0, p.typedRowCount);
        change.lower = true;
      }
      break;
    case ScrollRequest::ThumbTrack:
      p.thumb = std::clamp(thumbPos, 0, kPagerRange);
      // One thumb place sets both halves, each as a share of its own rows.
      p.manuscriptTopRow = static_cast<int>(static_cast<long long>(p.manuscriptRowCount) * p.thumb / kPagerRange);
      p.typedTopRow = static_cast<int>(static_cast<long long>(p.typedRowCount) * p.thumb / kPagerRange);
      change.upper = change.lower = true;
      break;
    case ScrollRequest::Top:
      p.manuscriptTopRow = 0;
      p.typedTopRow = 0;
      change.upper = change.lower = true;
      break;
  }
  return change;
}

void PagerRowsArrived(Pager& p, int manuscriptRowCount) {
  p.manuscriptRowCount = manuscriptRowCount;
  // Clamped first, because the thumb is worked out from the top row.
  ClampPager(p);
  SetThumb(p);
}

void ClampPager(Pager& p) {
  // The inner max keeps the upper bound from falling below 0, where std::clamp is undefined.
  p.manuscriptTopRow = std::clamp(p.manuscriptTopRow, 0, std::max(0, p.manuscriptRowCount));
  p.typedTopRow = std::clamp(p.typedTopRow, 0, std::max(0, p.typedRowCount));
}

}  // namespace kt
