#pragma once
// The drill page: where each of the items stands, and what a region of the
// page shows (item texts, answers, error bars, the arrow). Every layout
// places all items; a paint plan holds only what meets its region.

#include <cstdint>
#include <string>
#include <vector>

#include "core/drill/drill_sequence.h"

namespace kt {

inline constexpr int kDrillLeft = 20;
inline constexpr int kDrillTop = 10;
inline constexpr int kDrillRowPitch = 34;
inline constexpr int kDrillAnswerOffset = 17;
// Page positions are held at most here (items past it share the last row),
// far below any page of ordinary items and far from int's limit.
inline constexpr int kDrillMaxPageY = 1'000'000'000;

struct DrillLayout {
  int columnsPerRow = 1;
  int visibleRows = 1;
};

// The figures for a client area of w x h; held at 1 when the area is
// smaller than one cell or row.
DrillLayout ComputeDrillLayout(int w, int h);

struct DrillPage {
  int totalHeight = 0;           // the last row's item line plus 58
  std::vector<int> startColumn;  // per item: the cell its first character takes
  std::vector<int> lastRowY;     // per item: the item line of its last row
};

// Places every item (sets its x and y) the way the page is painted.
DrillPage LayOutDrillItems(std::vector<DrillItem>& items, const CodeEntryArray& entries, int columnsPerRow);

// The page step: half the visible rows' height.
inline int DrillPageStep(const DrillLayout& layout) { return layout.visibleRows * 17; }

// The part of the page the window shows, in page pixels.
struct DrillVisibleRange {
  int top = 0;
  int bottom = 0;
};

enum class DrillPageMove { None, Down, Up };

// The paging as the answers move along the sequence: after an answer the
// page moves down when the next item's line lies within 68 pixels of the
// visible bottom; after a step back it moves up when the item's line lies
// within 17 pixels of the visible top.
constexpr DrillPageMove PagingOnAdvance(const DrillItem& next, const DrillVisibleRange& visible) {
  return next.y >= visible.bottom - 68 ? DrillPageMove::Down : DrillPageMove::None;
}
constexpr DrillPageMove PagingOnMoveBack(const DrillItem& item, const DrillVisibleRange& visible) {
  return item.y <= visible.top + 17 ? DrillPageMove::Up : DrillPageMove::None;
}

struct DrillCell {
  int x = 0, y = 0;   // page coordinates
  std::string bytes;  // one or two bytes
  bool red = false;
  bool hint = false;  // a letter of the code shown beside a new item
};

struct DrillPaintPlan {
  std::vector<DrillCell> cells;  // item texts, separators, answers, error bars, pending answer
  bool arrow = false;
  int arrowX = 0, arrowY = 0;  // tip, page coordinates
};

struct DrillScene {
  const std::vector<DrillItem>* items = nullptr;
  const DrillPage* page = nullptr;
  const CodeEntryArray* entries = nullptr;
  int columnsPerRow = 1;
  int currentItem = 0;
  std::string pending;  // the pending answer shown on the current item's answer line
  // The code shown beside the current item (a course's new item); empty: none.
  std::string hint;
};

// What the page region [top, bottom) shows, in page coordinates.
DrillPaintPlan PlanDrillPaint(const DrillScene& scene, int top, int bottom);

}  // namespace kt
