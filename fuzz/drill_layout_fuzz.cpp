// The drill page at any size: entries with any text (odd lengths, lines of
// a megabyte), any number of items, windows from nothing to the largest Qt
// makes, and regions anywhere down the page. The items stand in order, each
// region's plan stays inside it and holds the items that lie in it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/drill/drill_layout.h"
#include "drill_checks.h"
#include "fuzz_support.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  kt::CodeEntryArray entries(in.ConsumeIntegralInRange(1, 16));
  for (kt::CodeEntry& e : entries) {
    e.code = in.ConsumeRandomLengthString(8);
    e.text = in.ConsumeRandomLengthString(64);
    // Now and then a long line, doubled up to a megabyte.
    if (!e.text.empty() && in.ConsumeIntegralInRange(0, 15) == 0) {
      const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, 1u << 20);
      while (e.text.size() < length) e.text += e.text;
    }
  }
  std::vector<kt::DrillItem> items(in.ConsumeIntegralInRange(0, kt::kDrillItemCount));
  const bool oneEntry = in.ConsumeBool();
  for (kt::DrillItem& item : items)
    item.entryIndex = oneEntry ? 0 : in.ConsumeIntegralInRange<std::uint32_t>(0, entries.size() - 1);

  const int width = fuzz::ConsumeWindowSide(in);
  const int height = fuzz::ConsumeWindowSide(in);
  const kt::DrillLayout layout = kt::ComputeDrillLayout(width, height);
  Check(layout.columnsPerRow >= 1 && layout.visibleRows >= 1, "drill layout below one cell");
  Check(kt::DrillPageStep(layout) > 0, "page step");
  const kt::DrillPage page = kt::LayOutDrillItems(items, entries, layout.columnsPerRow);
  fuzz::CheckPage(items, page, layout.columnsPerRow);

  const kt::DrillScene scene{&items,
                             &page,
                             &entries,
                             layout.columnsPerRow,
                             in.ConsumeIntegralInRange(0, static_cast<int>(items.size())),
                             in.ConsumeRandomLengthString(16)};
  const int plannable = fuzz::PlannableHeight(layout.columnsPerRow, height);
  while (plannable > 0 && in.remaining_bytes() > 0) {
    // A region of at most a window's height, anywhere down the page and
    // past its end.
    const int top = in.ConsumeIntegralInRange(0, in.ConsumeBool() ? page.totalHeight : kt::kDrillMaxPageY + 100);
    const int bottom = top + in.ConsumeIntegralInRange(0, plannable);
    fuzz::CheckPlan(scene, top, bottom);
  }
  return 0;
}
