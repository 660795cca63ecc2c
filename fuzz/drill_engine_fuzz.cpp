// A drill over a code table (with lines up to a megabyte) driven through
// everything its view can do: characters in both entry methods, right and
// wrong answers, backspace, Enter, key downs, ticks, stop, restart, a new
// sequence, toggles, limits, resizes, scrolling and paint plans. Checks that
// a right answer is taken as right and moves on, that the sequence and its
// counts stay sound, and that the page layout and plans agree.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/drill/drill_layout.h"
#include "core/drill/drill_practice.h"
#include "core/material/code_tables.h"
#include "drill_checks.h"
#include "fuzz_support.h"

namespace {

using fuzz::Check;

// ---- Engine access: the only lines that reach into the drill's state.
const std::vector<kt::DrillItem>& Items(const kt::DrillPractice& d) { return d.items(); }
std::vector<kt::DrillItem>& Items(kt::DrillPractice& d) { return d.itemsForLayout(); }
int CurrentItem(const kt::DrillPractice& d) { return d.currentItem(); }
int Ime(const kt::DrillPractice& d) { return d.state().imeChoice; }
bool Accepting(const kt::DrillPractice& d) { return d.run().AcceptsInput(); }
bool AnswerBegun(const kt::DrillPractice& d) { return !d.state().typedCode.empty() || !d.state().typedText.empty(); }
void SetLimits(kt::DrillPractice& d, const kt::PracticeLimits& limits) { d.SetLimits(limits); }
// ---- End of engine access.

// The drill view's side: layout, page and scroll position.
class View : public kt::DrillPainter {
 public:
  kt::DrillPractice* drill = nullptr;
  const kt::CodeEntryArray* entries = nullptr;
  int width = 800, height = 600;
  kt::DrillLayout layout;
  kt::DrillPage page;
  int scroll = 0;

  void LayOut() {
    layout = kt::ComputeDrillLayout(width, height);
    Check(layout.columnsPerRow >= 1 && layout.visibleRows >= 1, "drill layout below one cell");
    page = kt::LayOutDrillItems(Items(*drill), *entries, layout.columnsPerRow);
    ClampScroll();
  }
  void ClampScroll() { scroll = std::clamp(scroll, 0, std::max(0, page.totalHeight - height)); }

  void UpdateItem(int k) override {
    Check(k >= 0 && k <= kt::kDrillItemCount, "update of an item outside the sequence");
  }
  void RepaintFromTop() override { scroll = 0; }
  void ItemsChanged() override { LayOut(); }
  void PageDown() override {
    scroll += std::max(1, kt::DrillPageStep(layout));
    ClampScroll();
  }
  void PageUp() override {
    scroll -= std::max(1, kt::DrillPageStep(layout));
    ClampScroll();
  }
  kt::DrillVisibleRange Visible() const { return {scroll, scroll + height}; }
  kt::DrillScene Scene() const {
    return {&Items(*drill), &page, entries, layout.columnsPerRow, CurrentItem(*drill), drill->PendingAnswer()};
  }
  void ShowImeWarning() override {}
};

// The longest text AnswerRight types.
constexpr std::size_t kLongestTypedAnswer = 4096;

// Types the right answer to the current item where one can be typed, and
// checks that it is taken as right and the drill moves on.
void AnswerRight(kt::DrillPractice& drill, const View& view, const kt::CodeEntryArray& entries) {
  const int k = CurrentItem(drill);
  if (k >= static_cast<int>(Items(drill).size()) || !Accepting(drill) || AnswerBegun(drill)) return;
  const kt::CodeEntry& entry = entries[Items(drill)[k].entryIndex];
  std::string keys;
  if (Ime(drill) == kt::kOrvelIme) {
    // The code is judged at its fourth letter or at a space.
    if (entry.code.empty() || entry.code.size() > 4) return;
    for (unsigned char c : entry.code)
      if (c < 33 || c > 128) return;
    keys = entry.code;
    if (keys.size() < 4) keys += ' ';
  } else {
    // Text is typed as it is; a byte of 0x80 or below where a character
    // starts would be taken as half-width. The long line's megabyte is
    // not typed out: a byte costs the same however long the text is, and a
    // million of them would make this one input take seconds.
    if (entry.text.empty() || entry.text.size() % 2 || entry.text.size() > kLongestTypedAnswer) return;
    for (std::size_t i = 0; i < entry.text.size(); i += 2)
      if (static_cast<unsigned char>(entry.text[i]) <= 128 || static_cast<unsigned char>(entry.text[i + 1]) < 32)
        return;
    keys = entry.text;
  }
  for (unsigned char c : keys) drill.OnChar(c, view.Visible());
  if (!Accepting(drill)) return;  // a limit stopped the run at this answer
  Check(Items(drill)[k].correct, "right answer taken as wrong");
  Check(CurrentItem(drill) == k + 1, "drill did not move on after an answer");
}

void CheckDrill(const kt::DrillPractice& drill) {
  const int current = CurrentItem(drill);
  Check(current >= 0 && current <= kt::kDrillItemCount && current <= static_cast<int>(Items(drill).size()),
        "current item outside the sequence");
  const float all = drill.CountItemChars(false);
  const float right = drill.CountItemChars(true);
  Check(right >= 0 && right <= all, "drill counts");
  Check(drill.PendingAnswer().size() <= (Ime(drill) == kt::kOrvelIme ? 3u : (1u << 21)), "pending answer too long");
}

// The counts the panels show against a recount of the answered items.
FUZZ_WHOLE_CHECK void CheckCountsByRecount(const kt::DrillPractice& drill, const kt::CodeEntryArray& entries) {
  long long all = 0, right = 0;
  const auto& items = Items(drill);
  for (int k = 0; k < CurrentItem(drill) && k < static_cast<int>(items.size()); ++k) {
    const long long chars = kt::CharCount(entries[items[k].entryIndex]);
    all += chars;
    if (items[k].correct) right += chars;
  }
  Check(drill.CountItemChars(false) == static_cast<float>(all), "answered characters differ from a recount");
  Check(drill.CountItemChars(true) == static_cast<float>(right), "right characters differ from a recount");
}

// A new sequence: mostly a short one, so that a pass ends, loops or stops
// within a few answers; now and then the full sequence the window asks.
void NewSequence(kt::DrillPractice& drill, FuzzedDataProvider& in, std::mt19937_64& random) {
  if (in.ConsumeIntegralInRange(0, 63) == 0) {
    drill.NewSequence(random);
    return;
  }
  std::vector<kt::DrillItem> items(in.ConsumeIntegralInRange<std::size_t>(1, 64));
  for (kt::DrillItem& item : items)
    item.entryIndex =
        in.ConsumeIntegralInRange<std::uint32_t>(0, static_cast<std::uint32_t>(drill.entries().size() - 1));
  drill.UseSequence(std::move(items));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  kt::CodeEntryArray entries;
  const auto kind = static_cast<kt::CodeTableKind>(in.ConsumeIntegralInRange(0, 2));
  kt::ParseCodeTable(in.ConsumeRandomLengthString(size), kind, entries);
  if (entries.empty()) return 0;
  if (in.ConsumeIntegralInRange(0, 7) == 0) {
    // One long line: an entry's text doubled up to a megabyte. Its length
    // is spread over the powers of two: mostly a few rows to a few
    // kilobytes (right answers are typed to those), now and then a
    // megabyte, whose copies at every stop made a run take milliseconds.
    kt::CodeEntry longEntry = entries[in.ConsumeIntegralInRange<std::size_t>(0, entries.size() - 1)];
    const std::size_t length =
        in.ConsumeIntegralInRange<std::size_t>(0, std::size_t{1} << in.ConsumeIntegralInRange(8, 20));
    // Made in one allocation: a megabyte grown by doubling costs twice its
    // size in copies and fresh pages.
    std::size_t doubled = longEntry.text.size();
    while (doubled > 0 && doubled < length) doubled *= 2;
    longEntry.text.reserve(doubled);
    while (!longEntry.text.empty() && longEntry.text.size() < length) longEntry.text.append(longEntry.text);
    entries.push_back(std::move(longEntry));
  }
  kt::PracticeSettings settings;
  settings.imeChoice = in.ConsumeIntegralInRange(0, 1);
  fuzz::ConsumeSettingsLimits(in, settings);
  fuzz::FuzzHost host(in);
  fuzz::CheckedPanels panels;
  fuzz::CheckedRuns runs;
  View view;
  kt::DrillPractice drill(settings, entries, host, panels, view);
  drill.SetRunObserver(&runs);
  view.drill = &drill;
  view.entries = &entries;
  view.width = in.ConsumeIntegralInRange(0, 2000);
  view.height = in.ConsumeIntegralInRange(0, 2000);
  std::mt19937_64 random(in.ConsumeIntegral<std::uint64_t>());
  NewSequence(drill, in, random);
  view.LayOut();

  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange(0, 15)) {
      case 0:
      case 1: drill.OnChar(in.ConsumeIntegral<std::uint8_t>(), view.Visible()); break;
      case 2: {
        // Right answers in a row; rarely the whole of a short sequence,
        // which ends, loops or stops. The window's sequence of 10000 items
        // ends the same way, but answering it through costs a few hundred
        // milliseconds: the fuzzer kept such inputs for their loop counts.
        const int size = static_cast<int>(Items(drill).size());
        const int n = in.ConsumeIntegralInRange(0, in.ConsumeIntegralInRange(0, 63) == 0 && size <= 64 ? size + 2 : 16);
        for (int i = 0; i < n && Accepting(drill); ++i) AnswerRight(drill, view, entries);
        break;
      }
      case 3: drill.OnChar(8, view.Visible()); break;
      case 4: drill.OnChar(13, view.Visible()); break;
      case 5: drill.OnChar(' ', view.Visible()); break;
      case 6:
        drill.OnKeyDown(in.ConsumeBool() ? kt::kProcessKey : in.ConsumeIntegral<std::uint8_t>(),
                        in.ConsumeIntegral<std::uint16_t>());
        break;
      case 7: drill.OnTimer(); break;
      case 8: drill.StopPractice(); break;
      case 9:
        if (drill.CanRestart()) drill.RestartPractice();
        break;
      case 10:
        NewSequence(drill, in, random);
        view.LayOut();
        break;
      case 11: fuzz::ConsumeToggle(in, drill); break;
      case 12: SetLimits(drill, fuzz::ConsumeLimits(in)); break;
      case 13:
        view.width = fuzz::ConsumeWindowSide(in);
        view.height = fuzz::ConsumeWindowSide(in);
        view.LayOut();
        fuzz::CheckPage(Items(drill), view.page, view.layout.columnsPerRow);
        break;
      case 14:
        view.scroll = in.ConsumeIntegral<int>();
        view.ClampScroll();
        break;
      default: {
        // Plans of about 500 cells at most: a tall window's plans of tens
        // of thousands, twice a step, made inputs take tens of milliseconds.
        const int height = fuzz::PlannableHeight(view.layout.columnsPerRow, view.height, 1 << 14);
        if (height == 0) break;
        // A repaint of a part of the window or of all of it.
        if (in.ConsumeBool()) {
          const int top = in.ConsumeIntegralInRange(0, height);
          fuzz::CheckPlan(view.Scene(), view.scroll + top, view.scroll + in.ConsumeIntegralInRange(top, height));
        } else {
          fuzz::CheckPlan(view.Scene(), view.scroll, view.scroll + height);
        }
        break;
      }
    }
    CheckDrill(drill);
  }
  fuzz::CheckPage(Items(drill), view.page, view.layout.columnsPerRow);
  CheckCountsByRecount(drill, entries);
  return 0;
}
