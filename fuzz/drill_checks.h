#pragma once
// The checks on the drill page that the engine and layout targets share:
// the places of the items and the paint plan of a region.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/drill/drill_layout.h"
#include "fuzz_support.h"

namespace fuzz {

// The height of a region whose plan stays small enough to check quickly,
// 0 for none. A plan holds every cell of the rows it meets, and each answer
// line up to the window's width: a window millions of cells wide is laid
// out, but its plans are left out. Columns times height stays within area
// (in cells times pixels), but two rows are always planned: the engine
// target, which plans after every few steps, passes a smaller area than
// the layout target, which plans once an input.
inline int PlannableHeight(int columns, int height, int area = 1 << 20) {
  if (columns > 4096) return 0;
  return std::min({height, 1024, std::max(kt::kDrillRowPitch * 2, area / std::max(1, columns))});
}

FUZZ_WHOLE_CHECK inline void CheckPage(const std::vector<kt::DrillItem>& items, const kt::DrillPage& page,
                                       int columns) {
  Check(page.lastRowY.size() == items.size() && page.startColumn.size() == items.size(), "page tables");
  for (std::size_t k = 0; k < items.size(); ++k) {
    Check(items[k].x >= kt::kDrillLeft && items[k].y >= kt::kDrillTop, "item above or left of the page");
    Check(page.startColumn[k] >= 0 && page.startColumn[k] < columns, "start column");
    Check(page.lastRowY[k] >= items[k].y && page.lastRowY[k] <= page.totalHeight, "item's last row");
    // The paint finds its first item by a binary search over these.
    if (k > 0) Check(items[k].y >= items[k - 1].y && page.lastRowY[k] >= page.lastRowY[k - 1], "items out of order");
  }
}

// A plan of [top, bottom): every cell meets the region, the text of an item
// that lies wholly inside it is planned whole, and the arrow stands under
// the current item when no answer is pending.
FUZZ_WHOLE_CHECK inline void CheckPlan(const kt::DrillScene& scene, int top, int bottom) {
  const kt::DrillPaintPlan plan = kt::PlanDrillPaint(scene, top, bottom);
  std::string planned;
  for (const kt::DrillCell& cell : plan.cells) {
    Check(cell.y < bottom && cell.y + 16 > top, "cell outside the region");
    Check(cell.bytes.size() == 1 || cell.bytes.size() == 2, "cell width");
    Check(cell.x >= kt::kDrillLeft, "cell left of the page");
    planned += cell.bytes;
  }
  // The texts of the items that lie wholly inside, in item order (answers
  // and separators come between them).
  const std::vector<kt::DrillItem>& items = *scene.items;
  std::size_t at = 0;
  auto k = static_cast<std::size_t>(
      std::partition_point(items.begin(), items.end(), [top](const kt::DrillItem& i) { return i.y < top; }) -
      items.begin());
  for (; k < items.size(); ++k) {
    if (scene.page->lastRowY[k] + 16 > bottom || items[k].y >= kt::kDrillMaxPageY) break;
    const std::string& text = (*scene.entries)[items[k].entryIndex].text;
    at = planned.find(std::string_view(text).substr(0, text.size() & ~std::size_t{1}), at);
    Check(at != std::string::npos, "item text not planned");
  }
  const int current = scene.currentItem;
  if (scene.pending.empty() && current < static_cast<int>(items.size()) && items[current].y >= top &&
      items[current].y + kt::kDrillAnswerOffset + 16 <= bottom && items[current].y < kt::kDrillMaxPageY)
    Check(plan.arrow && plan.arrowX == items[current].x + 4 && plan.arrowY == items[current].y + kt::kDrillAnswerOffset,
          "arrow not under the current item");
}

}  // namespace fuzz
