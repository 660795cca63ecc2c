#pragma once
// The checks on the article view's geometry that the engine and layout
// targets share: the row table, the pager, and the paint plan of a region
// with the typed-span rectangle.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "core/article/article_layout.h"
#include "core/article/article_paint.h"
#include "core/setup/practice_settings.h"
#include "core/text/gbk.h"
#include "fuzz_support.h"

namespace fuzz {

inline void CheckRows(const kt::RowStarts& rows, std::string_view text, int charsPerRow) {
  const std::size_t perRow = static_cast<std::size_t>(std::max(1, charsPerRow));
  Check(rows.Start(0) == 0, "first row starts past the text's start");
  // Each row ends after the character that fills it, so every row but the
  // last holds perRow bytes, or one more when a double-byte character
  // crosses the edge; rows meet, so the text is covered exactly once.
  std::size_t boundary = 0;
  for (std::size_t r = 0; r < rows.Count(); ++r) {
    const std::size_t length = rows.Start(r + 1) - rows.Start(r);
    Check(length == perRow || length == perRow + 1, "row length");
    while (boundary < rows.Start(r + 1))
      // A lead byte that ends the text stands alone: it is one byte wide.
      boundary += kt::gbk::IsLeadByte(static_cast<unsigned char>(text[boundary])) && boundary + 1 < text.size() ? 2 : 1;
    Check(boundary == rows.Start(r + 1), "row starts inside a character");
    if (r % (rows.Count() / 1024 + 1) == 0)
      Check(rows.RowOf(rows.Start(r + 1)) == r + 1 && rows.RowOf(rows.Start(r + 1) - 1) == r, "row of a byte");
  }
  Check(rows.Start(rows.Count()) <= text.size() + 1, "row start past the text");
  Check(text.size() - std::min(text.size(), rows.Start(rows.Count())) < perRow + 1, "last row too long");
}

inline void CheckPager(const kt::Pager& p) {
  Check(p.manuscriptTopRow >= 0 && p.manuscriptTopRow <= std::max(0, p.manuscriptRowCount), "manuscript top row");
  Check(p.typedTopRow >= 0 && p.typedTopRow <= std::max(0, p.typedRowCount), "typed top row");
  Check(p.thumb >= 0 && p.thumb <= kt::kPagerRange, "pager thumb");
}

inline bool Meets(const kt::Rect& r, int x, int y, int w, int h) {
  return x < r.right && x + w > r.left && y < r.bottom && y + h > r.top;
}

// The plan for clip: every cell meets it, stands where the layout puts its
// byte, and the bytes of each text come in order, none twice; the cells of
// the typed bytes
// [from, to) lie inside the typed-span rectangle of the same bytes.
inline void CheckPaint(const kt::ArticleScene& scene, const kt::Rect& clip, std::size_t from, std::size_t to) {
  const kt::RowStarts& rows = *scene.rows;
  const kt::ArticlePaintPlan plan = kt::PlanArticlePaint(scene, clip);
  if (scene.entryMode == kt::kFreeMode) {
    Check(plan.cells.empty() && !plan.caret, "free mode paints the text");
    return;
  }
  const kt::Rect span = kt::TypedSpanRect(scene, from, to);
  Check(span.left <= span.right && span.top < span.bottom, "typed span rectangle upside down");
  std::size_t next[2] = {0, 0};  // per text, the least byte the next cell may hold
  for (const kt::PaintCell& cell : plan.cells) {
    const std::string& text = cell.typed ? *scene.typed : *scene.manuscript;
    Check(cell.byte < text.size(), "cell past its text");
    Check(Meets(clip, cell.x, cell.y, cell.width * 8, kt::kCellHeight), "cell outside the region");
    Check(cell.byte >= next[cell.typed], "byte planned twice or out of order");
    next[cell.typed] = cell.byte + cell.width;
    Check(!cell.typed || cell.byte < scene.typedLength, "cell past the typed length");
    const std::size_t row = rows.RowOf(cell.byte);
    Check(cell.x == kt::kTextLeft + static_cast<int>(cell.byte - rows.Start(row)) * 8, "cell column");
    int y;
    if (scene.entryMode == kt::kComparisonMode) {
      y = kt::ClampRowY(cell.typed ? kt::kComparisonTypedTop : kt::kComparisonManuscriptTop, row,
                        kt::kComparisonRowPitch) -
          scene.scrollY;
    } else {
      const std::size_t top =
          static_cast<std::size_t>(cell.typed ? scene.pager.typedTopRow : scene.pager.manuscriptTopRow);
      Check(row >= top && row - top < static_cast<std::size_t>(scene.layout.manuscriptPageRows), "row off the page");
      y = (cell.typed ? kt::ManuscriptTypedTop(scene.layout) : kt::kComparisonManuscriptTop) +
          static_cast<int>(row - top) * kt::kManuscriptRowPitch;
    }
    Check(cell.y == y, "cell row");
    if (cell.typed && cell.byte >= from && cell.byte < to)
      Check(cell.x >= span.left && cell.x + cell.width * 8 <= span.right && cell.y >= span.top &&
                cell.y + kt::kCellHeight <= span.bottom,
            "typed cell outside its span rectangle");
  }
}

}  // namespace fuzz
