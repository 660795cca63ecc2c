#pragma once
// The rows of a run's speed strip: its characters or entries side by side
// in the order typed, wrapped at the strip's width. Each cell is as wide as
// its text in the views' cells (8 px a byte below 0x80, 16 px a double-byte
// character) and a small gap, so that the picture does not hang on the
// font's own advances and a run of 100 000 entries lays out in one walk.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kt {

inline constexpr int kStripByteWidth = 8;
inline constexpr int kStripGap = 2;
inline constexpr int kStripRowHeight = 20;

// The width of an entry's cell: its GBK bytes, one byte at the least (an
// empty text still shows a cell to point at), and the gap after it.
int StripCellWidth(std::string_view gbkText);

struct StripLayout {
  std::vector<std::int32_t> x;         // each cell's left, in its row
  std::vector<std::size_t> rowStarts;  // each row's first cell; none for no cells
  int Rows() const { return static_cast<int>(rowStarts.size()); }
  // The row of a cell (within the cells laid out).
  int RowOf(std::size_t cell) const;
  // The cells of a row: [first, end).
  std::size_t RowEnd(int row) const;
};

// Lays cells of those widths out in rows of width pixels: a cell that would
// cross the right edge starts the next row, unless it is the row's first
// (a cell wider than the strip has a row of its own and is cut).
StripLayout LayOutStrip(const std::vector<int>& cellWidths, int width);

}  // namespace kt
