#include "drill/drill_layout.h"

#include <algorithm>

#include "text/gbk.h"

namespace kt {
namespace {

constexpr const char* kFullWidthSpace = "\xA1\xA1";

// The layout cursor of the page, as each cell is placed.
struct Cursor {
  int x = kDrillLeft, y = kDrillTop, column = 0;
  int columnsPerRow = 1;

  // Places one cell whose first byte is first; wraps at the row's end.
  void Advance(unsigned char first) {
    x += gbk::IsLeadByte(first) ? 16 : 8;
    if (++column >= columnsPerRow) NewRow();
  }
  void NewRow() {
    x = kDrillLeft;
    y += kDrillRowPitch;
    column = 0;
  }
};

// Cells of a string painted in one go from (x, y), without wrapping.
void PlanString(DrillPaintPlan& plan, const std::string& s, int x, int y, bool red) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t w = gbk::IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
    plan.cells.push_back({x, y, s.substr(i, w), red});
    x += static_cast<int>(w) * 8;
    i += w;
  }
}

std::string ErrorBar(int n) {
  std::string bar;
  for (int i = 0; i < n; ++i) bar += kFullWidthSpace;
  return bar;
}

}  // namespace

DrillLayout ComputeDrillLayout(int w, int h) { return {std::max(1, (w - 40) / 16), std::max(1, h / 34)}; }

DrillPage LayOutDrillItems(std::vector<DrillItem>& items, const CodeEntryArray& entries, int columnsPerRow) {
  DrillPage page;
  page.startColumn.resize(items.size());
  page.lastRowY.resize(items.size());
  Cursor c;
  c.columnsPerRow = std::max(1, columnsPerRow);
  for (std::size_t k = 0; k < items.size(); ++k) {
    const CodeEntry& entry = entries[items[k].entryIndex];
    const int n = CharCount(entry);
    if (n > c.columnsPerRow - c.column) c.NewRow();
    items[k].x = c.x;
    items[k].y = c.y;
    page.startColumn[k] = c.column;
    int lastY = c.y;
    for (int j = 0; j < n; ++j) {
      lastY = c.y;
      c.Advance(static_cast<unsigned char>(entry.text[2 * j]));
    }
    if (c.x != kDrillLeft) c.Advance(0xA1);  // the separator
    page.lastRowY[k] = lastY;
  }
  page.totalHeight = c.y + 58;
  return page;
}

DrillPaintPlan PlanDrillPaint(const DrillScene& s, int top, int bottom) {
  DrillPaintPlan plan;
  const std::vector<DrillItem>& items = *s.items;
  const CodeEntryArray& entries = *s.entries;
  // The first item whose last row reaches down into the region.
  auto first = std::lower_bound(s.page->lastRowY.begin(), s.page->lastRowY.end(), top - kDrillRowPitch);
  for (std::size_t k = static_cast<std::size_t>(first - s.page->lastRowY.begin()); k < items.size(); ++k) {
    const DrillItem& item = items[k];
    if (item.y >= bottom) break;
    const CodeEntry& entry = entries[item.entryIndex];
    const int n = CharCount(entry);
    Cursor c{item.x, item.y, s.page->startColumn[k], std::max(1, s.columnsPerRow)};
    for (int j = 0; j < n; ++j) {
      plan.cells.push_back({c.x, c.y, entry.text.substr(2 * j, 2), false});
      c.Advance(static_cast<unsigned char>(entry.text[2 * j]));
    }
    if (c.x != kDrillLeft) plan.cells.push_back({c.x, c.y, kFullWidthSpace, false});

    const int answerY = item.y + kDrillAnswerOffset;
    if (static_cast<int>(k) < s.currentItem) {
      if (item.correct)
        PlanString(plan, entry.text, item.x, answerY, false);
      else
        PlanString(plan, ErrorBar(n), item.x, answerY, true);
    } else if (static_cast<int>(k) == s.currentItem) {
      if (s.pending.empty()) {
        plan.arrow = true;
        plan.arrowX = item.x + 4;
        plan.arrowY = answerY;
      } else {
        PlanString(plan, s.pending, item.x, answerY, false);
      }
    }
  }
  // Cells outside the region are left out.
  std::erase_if(plan.cells, [&](const DrillCell& cell) { return cell.y >= bottom || cell.y + 16 <= top; });
  return plan;
}

}  // namespace kt
