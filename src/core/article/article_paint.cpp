/*
 * Works out what to draw for a clip rectangle without drawing it. PlanArticlePaint chooses the
 * planner by entry mode, and both planners cut the text into rows through the scene's row table
 * and hand each row to PlanRun, which emits the cells. A mode that is neither comparison nor
 * manuscript gives an empty plan. TypedSpanRect goes the other way, from a range of typed bytes to
 * the rectangle to repaint. The scene's text and row pointers must be set; marks may be null.
 */
#include "core/article/article_paint.h"

#include <algorithm>

#include "core/article/article_engine.h"
#include "core/setup/practice_settings.h"
#include "core/text/gbk.h"

namespace kt {
namespace {

constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kBlack = Rgb(0, 0, 0);

bool Meets(const Rect& clip, int x, int y, int w, int h) {
  // Edges are exclusive, so a cell that only touches the clip does not count.
  return x < clip.right && x + w > clip.left && y < clip.bottom && y + h > clip.top;
}

// Plans the cells of bytes [from, to) of text laid out from (x, y), as far as
// they meet clip.
void PlanRun(ArticlePaintPlan& plan, const std::string& text, std::size_t from, std::size_t to, int x, int y,
             bool typed, const CharMarks* marks, const Rect& clip) {
  if (y >= clip.bottom || y + kCellHeight <= clip.top) return;
  // Cells left of the clip are walked as well, since a cell's x depends on the widths before it;
  // the walk ends at the clip's right edge.
  for (std::size_t i = from; i < to && i < text.size() && x < clip.right;) {
    const auto w = static_cast<std::uint8_t>(gbk::CharWidthAt(text, i));
    if (Meets(clip, x, y, w * 8, kCellHeight)) {
      // A double-byte character takes its colour from the mark of its first byte.
      const CharMark mark = typed && marks && i < marks->size() ? (*marks)[i] : CharMark::None;
      plan.cells.push_back({x, y, i, w, typed, MarkColour(mark)});
    }
    x += w * 8;
    i += w;
  }
}

void PlanComparison(const ArticleScene& s, const Rect& clip, ArticlePaintPlan& plan) {
  const RowStarts& rows = *s.rows;
  const int pageTop = clip.top + s.scrollY;
  const int pageBottom = clip.bottom + s.scrollY;
  // A row's typed cells end 33 pixels below its manuscript top, so the first row is reckoned from
  // 32 pixels further up. At pageTop 76 this gives (76 - 42) / 34 = 1, whose typed cells end at 77
  // and still show by one pixel. A row chosen too early is dropped by PlanRun.
  const long long first = std::max(0, (pageTop - kComparisonManuscriptTop - 2 * kCellHeight) / kComparisonRowPitch);
  const long long last = std::max(0, (pageBottom - kComparisonManuscriptTop) / kComparisonRowPitch);
  for (long long r = first; r <= last && static_cast<std::size_t>(r) <= rows.Count(); ++r) {
    const std::size_t row = static_cast<std::size_t>(r);
    const std::size_t start = rows.Start(row);
    const int yManuscript = ClampRowY(kComparisonManuscriptTop, row, kComparisonRowPitch) - s.scrollY;
    const int yTyped = ClampRowY(kComparisonTypedTop, row, kComparisonRowPitch) - s.scrollY;
    PlanRun(plan, *s.manuscript, start, rows.End(row, s.manuscript->size()), kTextLeft, yManuscript, false, nullptr,
            clip);
    if (start < s.typedLength) {
      // The last row also holds a character that runs past the manuscript.
      const std::size_t end = row == rows.Count() ? s.typedLength : std::min(rows.End(row, 0), s.typedLength);
      PlanRun(plan, *s.typed, start, end, kTextLeft, yTyped, true, s.marks, clip);
    }
  }
  if (s.showCaret) {
    const Point end = ComparisonEndPoint(rows, s.typedLength);
    plan.caret = true;
    // The end point is in page coordinates and needs the scroll taken off; 4 pixels is half a
    // single-byte cell.
    plan.caretTip = {end.x + 4, end.y - s.scrollY};
  }
}

void PlanManuscript(const ArticleScene& s, const Rect& clip, ArticlePaintPlan& plan) {
  const RowStarts& rows = *s.rows;
  const int pageRows = s.layout.manuscriptPageRows;
  for (int j = 0; j < pageRows; ++j) {
    const std::size_t row = static_cast<std::size_t>(s.pager.manuscriptTopRow) + j;
    // Count() is itself a valid entry, the last row's start, so only rows beyond it end the loop.
    if (row > rows.Count()) break;
    PlanRun(plan, *s.manuscript, rows.Start(row), rows.End(row, s.manuscript->size()), kTextLeft,
            kComparisonManuscriptTop + j * kManuscriptRowPitch, false, nullptr, clip);
  }
  plan.lines.push_back({s.layout.splitY, kWhite});
  plan.lines.push_back({s.layout.splitY + 4, kBlack});
  const int base = ManuscriptTypedTop(s.layout);
  for (int j = 0; j < pageRows; ++j) {
    const std::size_t row = static_cast<std::size_t>(s.pager.typedTopRow) + j;
    // Starts only grow, so once one lies at or past the typed length no later row holds typed
    // text.
    if (row > rows.Count() || rows.Start(row) >= s.typedLength) break;
    // End reads its second argument for the last entry alone, which is handled apart here, so the
    // 0 is never used.
    const std::size_t end = row == rows.Count() ? s.typedLength : std::min(rows.End(row, 0), s.typedLength);
    PlanRun(plan, *s.typed, rows.Start(row), end, kTextLeft, base + j * kManuscriptRowPitch, true, s.marks, clip);
  }
  if (s.showCaret) {
    const Point end = ManuscriptEndPoint(rows, s.typedLength, static_cast<std::size_t>(s.pager.typedTopRow), s.layout);
    plan.caret = true;
    plan.caretTip = {end.x + 4, end.y};
  }
}

}  // namespace

ArticlePaintPlan PlanArticlePaint(const ArticleScene& scene, const Rect& clip) {
  ArticlePaintPlan plan;
  if (scene.entryMode == kComparisonMode)
    PlanComparison(scene, clip, plan);
  else if (scene.entryMode == kManuscriptMode)
    PlanManuscript(scene, clip, plan);
  return plan;
}

Rect TypedSpanRect(const ArticleScene& s, std::size_t from, std::size_t to) {
  Point a, b;
  int rowHeight;
  if (s.entryMode == kManuscriptMode) {
    const auto top = static_cast<std::size_t>(s.pager.typedTopRow);
    // These points are already window coordinates, since typedTopRow stands in for scrolling; the
    // comparison points below still need scrollY taken off.
    a = ManuscriptTypedPos(*s.rows, from, top, s.layout);
    b = ManuscriptTypedPos(*s.rows, to, top, s.layout);
    rowHeight = kManuscriptRowPitch;
  } else {
    a = ComparisonEndPoint(*s.rows, from);
    b = ComparisonEndPoint(*s.rows, to);
    a.y -= s.scrollY;
    b.y -= s.scrollY;
    rowHeight = kComparisonRowPitch;
  }
  Rect r;
  r.top = std::min(a.y, b.y);
  r.bottom = std::max(a.y, b.y) + kCellHeight;
  // Typing byte 3 of the first row gives x 34 and 42, so the rectangle runs from 34 to 66.
  if (a.y == b.y) {
    r.left = std::min(a.x, b.x);
    r.right = std::max(a.x, b.x) + 24;  // the cell after, where the caret stands
  } else {
    // Across a row start: both rows, whole width.
    r.left = 0;
    // A width beyond the window, which is not known here; painting clips it.
    r.right = 1 << 20;
    r.bottom = std::max(r.bottom, r.top + rowHeight + kCellHeight);
  }
  return r;
}

}  // namespace kt
