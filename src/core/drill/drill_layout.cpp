#include "core/drill/drill_layout.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "core/text/gbk.h"

namespace kt {
namespace {

constexpr const char* kFullWidthSpace = "\xA1\xA1";

int CellWidth(unsigned char first) { return gbk::IsLeadByte(first) ? 16 : 8; }

// Positions far down a page of very long items are held here, so that
// sums of page positions stay within int.
int ClampPageY(std::int64_t y) { return static_cast<int>(std::min<std::int64_t>(y, kDrillMaxPageY)); }

// Cells of a string painted in one go from (x, y), without wrapping; those
// from x = right on are left out.
void PlanString(DrillPaintPlan& plan, const std::string& s, int x, int y, bool red, int right) {
  for (std::size_t i = 0; i < s.size() && x < right;) {
    const std::size_t w = gbk::CharWidthAt(s, i);
    plan.cells.push_back({x, y, s.substr(i, w), red});
    x += static_cast<int>(w) * 8;
    i += w;
  }
}

// The width of the characters of entries' texts from any character to the
// end, for one layout. A tail of a few hundred characters (the last row of
// an item in any window on a screen) is counted where it lies; for a longer
// one the whole text is walked once, counting its narrow characters (8 px,
// the others 16) a block at a time, and after that the width of any tail
// costs at most two blocks: a sequence that asks a megabyte line thousands
// of times in a window of a million columns is laid out in the time of one
// walk of the line.
class TailWidths {
 public:
  explicit TailWidths(const CodeEntryArray& entries) : entries_(entries) {}

  // Pixels of characters [from, n) of entry e's text, n its character count.
  std::int64_t Width(std::uint32_t e, std::int64_t from) {
    const std::string& text = entries_[e].text;
    const std::int64_t n = static_cast<std::int64_t>(text.size() / 2);
    if (n - from <= kCountedInPlace) return 16 * (n - from) - 8 * Narrow(text, from, n);
    std::vector<std::int64_t>& before = narrowBefore_[e];
    if (before.empty()) {
      // before[b]: narrow characters among the first b blocks.
      before.assign(static_cast<std::size_t>(n / kBlock) + 1, 0);
      for (std::int64_t b = 1; b <= n / kBlock; ++b)
        before[b] = before[b - 1] + Narrow(text, (b - 1) * kBlock, b * kBlock);
    }
    auto narrowBefore = [&](std::int64_t i) { return before[i / kBlock] + Narrow(text, i / kBlock * kBlock, i); };
    return 16 * (n - from) - 8 * (narrowBefore(n) - narrowBefore(from));
  }

 private:
  static constexpr std::int64_t kBlock = 64, kCountedInPlace = 512;
  static_assert(gbk::IsLeadByte(0x80) && !gbk::IsLeadByte(0x7F), "Narrow reads the lead bytes' top bit");

  // Narrow characters among [from, to): those whose first byte is not a
  // lead byte, counted four characters to a word by the top bits of their
  // first bytes.
  static std::int64_t Narrow(const std::string& text, std::int64_t from, std::int64_t to) {
    std::int64_t narrow = 0, j = from;
    for (; j + 4 <= to; j += 4) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + 2 * j, sizeof word);
      // Bit 7 of bytes 0, 2, 4 and 6 in the order the bytes lie in memory.
      const std::uint64_t leads =
          std::endian::native == std::endian::little ? 0x0080'0080'0080'0080u : 0x8000'8000'8000'8000u;
      narrow += 4 - std::popcount(word & leads);
    }
    for (; j < to; ++j) narrow += CellWidth(static_cast<unsigned char>(text[2 * j])) == 8;
    return narrow;
  }

  const CodeEntryArray& entries_;
  std::unordered_map<std::uint32_t, std::vector<std::int64_t>> narrowBefore_;
};

std::string ErrorBar(std::int64_t n) {
  std::string bar;
  for (std::int64_t i = 0; i < n; ++i) bar += kFullWidthSpace;
  return bar;
}

}  // namespace

DrillLayout ComputeDrillLayout(int w, int h) { return {std::max(1, (w - 40) / 16), std::max(1, h / 34)}; }

DrillPage LayOutDrillItems(std::vector<DrillItem>& items, const CodeEntryArray& entries, int columnsPerRow) {
  DrillPage page;
  page.startColumn.resize(items.size());
  page.lastRowY.resize(items.size());
  const std::int64_t cols = std::max(1, columnsPerRow);
  // An item of n characters from column c fills (c + n) / cols rows whole; only
  // the cells of its last row decide where the next one starts, and their
  // width comes from TailWidths, whatever the length of the text and row.
  std::int64_t y = kDrillTop;
  std::int64_t column = 0;
  int x = kDrillLeft;
  TailWidths tailWidths(entries);
  auto newRow = [&] {
    x = kDrillLeft;
    y += kDrillRowPitch;
    column = 0;
  };
  for (std::size_t k = 0; k < items.size(); ++k) {
    const CodeEntry& entry = entries[items[k].entryIndex];
    const std::int64_t n = CharCount(entry);
    if (n > cols - column) newRow();
    items[k].x = x;
    items[k].y = ClampPageY(y);
    page.startColumn[k] = static_cast<int>(column);
    std::int64_t lastY = y;
    if (n > 0) {
      const std::int64_t end = column + n;
      lastY = y + (end - 1) / cols * kDrillRowPitch;
      const std::int64_t firstOfRow = end / cols > 0 ? n - end % cols : 0;
      if (end / cols > 0) x = kDrillLeft;
      x += static_cast<int>(tailWidths.Width(items[k].entryIndex, firstOfRow));
      y += end / cols * kDrillRowPitch;
      column = end % cols;
    }
    if (column != 0) {  // the separator
      x += 16;
      if (++column >= cols) newRow();
    }
    page.lastRowY[k] = ClampPageY(lastY);
  }
  page.totalHeight = ClampPageY(y + 58);
  return page;
}

DrillPaintPlan PlanDrillPaint(const DrillScene& s, int top, int bottom) {
  DrillPaintPlan plan;
  const std::vector<DrillItem>& items = *s.items;
  const CodeEntryArray& entries = *s.entries;
  const std::int64_t cols = std::max(1, s.columnsPerRow);
  // A cell that starts right of this lies outside any client area of this width.
  const int right = static_cast<int>(std::min<std::int64_t>(56 + 16 * cols, kDrillMaxPageY));
  const std::int64_t cellsRight = (right - kDrillLeft) / 8 + 1;
  // The first item whose last row reaches down into the region.
  auto first = std::lower_bound(s.page->lastRowY.begin(), s.page->lastRowY.end(), top - kDrillRowPitch);
  for (std::size_t k = static_cast<std::size_t>(first - s.page->lastRowY.begin()); k < items.size(); ++k) {
    const DrillItem& item = items[k];
    // Items held at the page's end lie past what the page can show.
    if (item.y >= bottom || item.y >= kDrillMaxPageY) break;
    const CodeEntry& entry = entries[item.entryIndex];
    const std::int64_t n = CharCount(entry);
    const std::int64_t c0 = s.page->startColumn[k];
    // Only the rows of the item that meet the region: row r holds the
    // characters r * cols - c0 up to (r + 1) * cols - c0.
    const std::int64_t lastRow = n > 0 ? (c0 + n - 1) / cols : 0;
    const std::int64_t rowFrom =
        std::clamp<std::int64_t>((std::int64_t{top} - item.y - 16) / kDrillRowPitch, 0, lastRow);
    const std::int64_t rowTo = std::clamp<std::int64_t>((std::int64_t{bottom} - item.y) / kDrillRowPitch, 0, lastRow);
    int x = item.x;
    for (std::int64_t r = rowFrom; r <= rowTo && n > 0; ++r) {
      const int y = ClampPageY(item.y + r * kDrillRowPitch);
      x = r == 0 ? item.x : kDrillLeft;
      for (std::int64_t j = std::max<std::int64_t>(0, r * cols - c0); j < std::min(n, (r + 1) * cols - c0); ++j) {
        plan.cells.push_back({x, y, entry.text.substr(2 * j, 2), false});
        x += CellWidth(static_cast<unsigned char>(entry.text[2 * j]));
      }
    }
    const bool endsRow = n > 0 && (c0 + n) % cols == 0;
    // The separator, unless the item ended a row.
    if (rowTo == lastRow && !endsRow && x != kDrillLeft)
      plan.cells.push_back({x, ClampPageY(item.y + lastRow * kDrillRowPitch), kFullWidthSpace, false});

    const int answerY = item.y + kDrillAnswerOffset;
    // An answer line outside the region is not planned at all: a repaint of
    // one row of a wide page would otherwise plan every answer above it.
    const bool answerMeets = answerY < bottom && answerY + 16 > top;
    if (static_cast<int>(k) < s.currentItem) {
      if (!answerMeets) continue;
      if (item.correct)
        PlanString(plan, entry.text, item.x, answerY, false, right);
      else
        PlanString(plan, ErrorBar(std::min(n, cellsRight)), item.x, answerY, true, right);
    } else if (static_cast<int>(k) == s.currentItem) {
      // The code beside the item's answer line, past room for a four-letter
      // answer or the item's text, whichever is wider.
      // Where the row has no room for it: under the answer line, where the
      // next row would start (the item asked one at a time is the last).
      if (!s.hint.empty() && n > 0) {
        const std::size_t from = plan.cells.size();
        int x = item.x + static_cast<int>(std::max<std::int64_t>(n * 16, 32)) + 16, y = answerY;
        if (lastRow > 0 || x + 8 * static_cast<int>(s.hint.size()) > right - 16)
          x = lastRow > 0 ? kDrillLeft : item.x,
          y = ClampPageY(item.y + lastRow * kDrillRowPitch + 2 * kDrillAnswerOffset);
        PlanString(plan, s.hint, x, y, false, right);
        for (std::size_t i = from; i < plan.cells.size(); ++i) plan.cells[i].hint = true;
      }
      if (s.pending.empty()) {
        plan.arrow = true;
        plan.arrowX = item.x + 4;
        plan.arrowY = answerY;
      } else if (answerMeets) {
        PlanString(plan, s.pending, item.x, answerY, false, right);
      }
    }
  }
  // Cells outside the region are left out.
  std::erase_if(plan.cells, [&](const DrillCell& cell) { return cell.y >= bottom || cell.y + 16 <= top; });
  return plan;
}

}  // namespace kt
