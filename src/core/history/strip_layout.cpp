/*
 * Places cells in rows in one greedy walk, then answers from the ascending row starts alone which
 * row a cell is in and where a row ends.
 */
#include "core/history/strip_layout.h"

#include <algorithm>

namespace kt {

int StripCellWidth(std::string_view gbkText) {
  return static_cast<int>(std::max<std::size_t>(gbkText.size(), 1)) * kStripByteWidth + kStripGap;
}

int StripLayout::RowOf(std::size_t cell) const {
  // The row is the last one starting at or before the cell: with starts 0, 5 and 9, cell 5 gives 2
  // - 1 = 1.
  return static_cast<int>(std::upper_bound(rowStarts.begin(), rowStarts.end(), cell) - rowStarts.begin()) - 1;
}

std::size_t StripLayout::RowEnd(int row) const {
  return static_cast<std::size_t>(row) + 1 < rowStarts.size() ? rowStarts[static_cast<std::size_t>(row) + 1] : x.size();
}

StripLayout LayOutStrip(const std::vector<int>& cellWidths, int width) {
  StripLayout layout;
  layout.x.reserve(cellWidths.size());
  std::int32_t x = 0;
  for (std::size_t i = 0; i < cellWidths.size(); ++i) {
    if (i == 0 || (x > 0 && x + cellWidths[i] > width)) {
      layout.rowStarts.push_back(i);
      x = 0;
    }
    layout.x.push_back(x);
    x += cellWidths[i];
  }
  return layout;
}

}  // namespace kt
