// The speed strip's rows: cell widths from GBK bytes, wrapping at the width
// (a cell that just fits, one that does not, one wider than the strip), and
// finding a cell's row.
#include "core/history/strip_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace kt {
namespace {

TEST(StripLayout, CellsAreAsWideAsTheirBytesAndAGap) {
  EXPECT_EQ(StripCellWidth("\xC8\xCB"), 16 + kStripGap);
  EXPECT_EQ(StripCellWidth("a"), 8 + kStripGap);
  EXPECT_EQ(StripCellWidth("\xD6\xD0\xB9\xFA"), 32 + kStripGap);
  EXPECT_EQ(StripCellWidth(""), 8 + kStripGap);
}

struct WrapCase {
  const char* what;
  std::vector<int> widths;
  int width;
  std::vector<std::int32_t> x;
  std::vector<std::size_t> rowStarts;
};

TEST(StripLayout, RowsWrapAtTheWidth) {
  const WrapCase cases[] = {
      {"all in one row", {18, 18, 10}, 100, {0, 18, 36}, {0}},
      {"a cell that ends on the edge stays", {18, 18, 18}, 54, {0, 18, 36}, {0}},
      {"one pixel more wraps it", {18, 18, 19}, 54, {0, 18, 0}, {0, 2}},
      {"several rows", {18, 18, 18, 18, 18}, 40, {0, 18, 0, 18, 0}, {0, 2, 4}},
      {"a cell wider than the strip has its own row", {10, 60, 10}, 40, {0, 0, 0}, {0, 1, 2}},
      {"a strip narrower than any cell: one a row", {18, 18}, 0, {0, 0}, {0, 1}},
      {"no cells, no rows", {}, 100, {}, {}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.what);
    const StripLayout layout = LayOutStrip(c.widths, c.width);
    EXPECT_EQ(layout.x, c.x);
    EXPECT_EQ(layout.rowStarts, c.rowStarts);
    for (int row = 0; row < layout.Rows(); ++row) {
      EXPECT_EQ(layout.RowEnd(row), row + 1 < layout.Rows() ? c.rowStarts[row + 1] : c.widths.size());
      for (std::size_t cell = layout.rowStarts[row]; cell < layout.RowEnd(row); ++cell)
        EXPECT_EQ(layout.RowOf(cell), row);
    }
  }
}

}  // namespace
}  // namespace kt
