// An article practice run driven through everything the view can do to it:
// characters (also long runs of right ones), backspace, ticks, stop,
// restart, mode switches, the loop and ignore-errors toggles, limits, key
// downs, resizes, scrolling, and the paint plan and typed-span rectangle of
// each state. Checks that the counters match a recount of the typed text of
// the current pass, that the typed text stays aligned with the manuscript,
// and that what is planned for painting lies where the layout puts it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "article_checks.h"
#include "core/article/article_layout.h"
#include "core/article/article_paint.h"
#include "core/article/article_practice.h"
#include "core/material/manuscript.h"
#include "core/setup/practice_settings.h"
#include "core/text/gbk.h"
#include "fuzz_support.h"

namespace {

using fuzz::Check;

// ---- Engine access: the only lines that reach into the practice's state.
const std::string& Manuscript(const kt::ArticlePractice& p) { return p.manuscript(); }
void SetManuscript(kt::ArticlePractice& p, std::string text) { p.SetManuscript(std::move(text)); }
const kt::TypedText& Typed(const kt::ArticlePractice& p) { return p.enteredText(); }
const kt::PracticeStats& Stats(const kt::ArticlePractice& p) { return p.stats(); }
int Mode(const kt::ArticlePractice& p) { return p.entryMode(); }
void SetMode(kt::ArticlePractice& p, int mode) { p.SetEntryMode(mode); }
void SetLimits(kt::ArticlePractice& p, const kt::PracticeLimits& limits) { p.SetLimits(limits); }
// ---- End of engine access.

// The largest manuscript built here: the program takes up to 64 MiB, but
// beyond a few MiB runs only get slower.
constexpr std::size_t kMaxManuscript = 4u << 20;
// The largest region painted at once: a large screen.
constexpr int kScreen = 2048;

struct Counts {
  std::int64_t single = 0, dbl = 0, singleErrors = 0, doubleErrors = 0;
};

Counts operator-(const Counts& a, const Counts& b) {
  return {a.single - b.single, a.dbl - b.dbl, a.singleErrors - b.singleErrors, a.doubleErrors - b.doubleErrors};
}
bool operator==(const Counts& a, const Counts& b) {
  return a.single == b.single && a.dbl == b.dbl && a.singleErrors == b.singleErrors && a.doubleErrors == b.doubleErrors;
}

Counts CountsOf(const kt::PracticeStats& s) {
  return {s.singleByteTyped, s.doubleByteTyped, s.singleByteErrors, s.doubleByteErrors};
}

// The typed text of the pass walked from its first byte: characters by
// their width, errors by their marks. A lead byte still waiting for its
// second byte is no character yet.
Counts Recount(const kt::TypedText& typed, const kt::CharMarks& colours) {
  Counts c;
  const std::size_t end = typed.size() - (typed.HasPendingLead() ? 1 : 0);
  for (std::size_t i = 0; i < end;) {
    const bool dbl = kt::gbk::IsLeadByte(typed[i]);
    const bool wrong = i < colours.size() && colours[i] == kt::CharMark::Wrong;
    (dbl ? c.dbl : c.single) += 1;
    if (wrong) (dbl ? c.doubleErrors : c.singleErrors) += 1;
    i += dbl ? 2 : 1;
  }
  return c;
}

// The view's side: its layout, row table, pager and scroll position, kept up
// to date the way the article view keeps them.
class View : public kt::ArticlePainter {
 public:
  kt::ArticlePractice* practice = nullptr;
  int width = 800, height = 600;
  kt::ArticleLayout layout;
  kt::RowStarts rows;
  kt::Pager pager;
  int scrollY = 0;
  bool rebase = false;  // the counters changed apart from typing

  void ApplyLayout() {
    layout = kt::ComputeLayout(Mode(*practice), width, height);
    rows.Build(Manuscript(*practice), layout.charsPerRow);
    UpdatePagerCounts();
    ClampScroll();
  }
  std::size_t TypedLength() const {
    const kt::TypedText& t = Typed(*practice);
    return t.size() - (t.HasPendingLead() ? 1 : 0);
  }
  void UpdatePagerCounts() {
    pager.manuscriptRowCount = static_cast<int>(rows.Count());
    pager.typedRowCount = static_cast<int>(rows.RowOf(TypedLength()));
    pager.pageRows = layout.manuscriptPageRows;
    kt::ClampPager(pager);
  }
  int MaxScroll() const {
    const kt::ScrollSizes sizes = kt::ComparisonScrollSizes(Manuscript(*practice).size(), layout);
    Check(sizes.total >= 0 && sizes.page >= 0 && sizes.line >= 0, "negative scroll sizes");
    return std::max(0, sizes.total - height);
  }
  void ClampScroll() { scrollY = std::clamp(scrollY, 0, MaxScroll()); }
  kt::ArticleScene Scene(const kt::CharMarks& colours) const {
    kt::ArticleScene s;
    s.entryMode = Mode(*practice);
    s.manuscript = &Manuscript(*practice);
    s.typed = &Typed(*practice).bytes();
    s.typedLength = TypedLength();
    s.marks = &colours;
    s.rows = &rows;
    s.layout = layout;
    s.scrollY = scrollY;
    s.pager = pager;
    return s;
  }

  void IncrementalRepaint() override { UpdatePagerCounts(); }
  void BackspaceRepaint() override { UpdatePagerCounts(); }
  void RepaintFromTop() override {
    UpdatePagerCounts();
    kt::ScrollPager(pager, kt::ScrollRequest::Top, 0);
    scrollY = 0;
    rebase = true;
  }
  void RunStopped() override { Check(!practice->run().AcceptsInput(), "the stop told before the run stopped"); }
  void TypedTextCleared() override {
    UpdatePagerCounts();
    rebase = true;
  }
  void Restarted() override {}
};

void CheckEngine(const kt::ArticlePractice& p, const kt::CharMarks& colours, const Counts& base) {
  const kt::TypedText& typed = Typed(p);
  const kt::PracticeStats& s = Stats(p);
  Check(typed.size() <= Manuscript(p).size() + 1, "typed text longer than the manuscript");
  Check(typed.EndsWithDoubleByte() == kt::gbk::EndsWithDoubleByte(typed.bytes()), "width of the last character");
  Check(s.singleByteErrors >= 0 && s.doubleByteErrors >= 0 && s.singleByteErrors <= s.singleByteTyped &&
            s.doubleByteErrors <= s.doubleByteTyped,
        "error counts");
  if (Mode(p) != kt::kFreeMode) Check(CountsOf(s) - base == Recount(typed, colours), "counters against a recount");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::WorkInRemovedFolder(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  kt::PracticeSettings settings;
  settings.entryMode = in.ConsumeIntegralInRange(0, 2);
  fuzz::ConsumeSettingsLimits(in, settings);
  const bool loop = in.ConsumeBool();
  std::string manuscript = fuzz::ConsumeLargeManuscript(in, kMaxManuscript);

  kt::CharMarks colours(manuscript.size() + 1, kt::CharMark::None);
  fuzz::FuzzHost host(in);
  fuzz::CheckedPanels panels;
  fuzz::CheckedRuns runs;
  View view;
  kt::ArticlePractice practice(settings, fuzz::RemovedFolder(), colours, host, panels, view);
  practice.SetRunObserver(&runs);
  SetManuscript(practice, std::move(manuscript));
  if (!loop) practice.ToggleLoopPractice();
  view.practice = &practice;
  view.width = in.ConsumeIntegralInRange(0, 2000);
  view.height = in.ConsumeIntegralInRange(0, 2000);
  view.ApplyLayout();

  Counts base;
  std::size_t painted = 0;  // the typed length at the last paint
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange(0, 15)) {
      case 0:
      case 1:
      case 2: {
        // In free mode the keys go to the input box (case 10), never to the view.
        const std::uint8_t c = in.ConsumeIntegral<std::uint8_t>();
        if (Mode(practice) != kt::kFreeMode) practice.OnChar(c);
        break;
      }
      case 3: {
        // The right characters up to a length: passes end, limits are met.
        const std::size_t n =
            in.ConsumeIntegralInRange<std::size_t>(0, in.ConsumeIntegralInRange(0, 7) == 0 ? 1 << 14 : 256);
        for (std::size_t i = 0; i < n && practice.run().AcceptsInput() && Mode(practice) != kt::kFreeMode; ++i) {
          const std::string& m = Manuscript(practice);
          const std::size_t at = Typed(practice).size();
          practice.OnChar(at < m.size() ? static_cast<unsigned char>(m[at]) : 'x');
          if (view.rebase) break;  // a new pass or a stop
        }
        break;
      }
      case 4:
        if (Mode(practice) != kt::kFreeMode) practice.OnChar(8);
        break;
      case 5: practice.OnTimer(); break;
      case 6: practice.StopPractice(); break;
      case 7:
        if (practice.CanRestart()) practice.RestartPractice();
        break;
      case 8: {
        const int mode = in.ConsumeIntegralInRange(0, 2);
        if (!practice.CanSwitchTo(mode)) break;
        // Free mode counts the input box's bytes, not the typed text.
        view.rebase = mode == kt::kFreeMode || Mode(practice) == kt::kFreeMode;
        SetMode(practice, mode);
        if (mode == kt::kFreeMode) practice.ClearForFreeMode();
        view.ApplyLayout();
        break;
      }
      case 9: fuzz::ConsumeToggle(in, practice); break;
      case 10: {
        const unsigned vk = in.ConsumeBool() ? kt::kProcessKey : in.ConsumeIntegral<std::uint8_t>();
        const unsigned flags = in.ConsumeIntegral<std::uint16_t>();
        if (Mode(practice) == kt::kFreeMode) {
          practice.InputBoxKeyDown(vk, flags, in.ConsumeIntegralInRange<std::size_t>(0, 1 << 20));
          view.rebase = true;
        } else {
          practice.ViewKeyDown(vk, flags);
        }
        break;
      }
      case 11: SetLimits(practice, fuzz::ConsumeLimits(in)); break;
      case 12:
        view.width = fuzz::ConsumeWindowSide(in);
        view.height = fuzz::ConsumeWindowSide(in);
        view.ApplyLayout();
        break;
      case 13:
        if (Mode(practice) == kt::kManuscriptMode) {
          kt::ScrollPager(view.pager, fuzz::ConsumeScrollRequest(in), in.ConsumeIntegral<int>());
        } else {
          view.scrollY = in.ConsumeIntegral<int>();
          view.ClampScroll();
        }
        break;
      default: {
        // A paint of some region of at most a screen, and one from the
        // window's corner; with the span the last keys changed and another.
        const std::size_t length = view.TypedLength();
        const int left = in.ConsumeIntegralInRange(0, view.width);
        const int top = in.ConsumeIntegralInRange(0, view.height);
        const kt::Rect clip{left, top, in.ConsumeIntegralInRange(left, std::min(view.width, left + kScreen)),
                            in.ConsumeIntegralInRange(top, std::min(view.height, top + kScreen))};
        fuzz::CheckPaint(view.Scene(colours), clip, std::min(painted, length), std::max(painted, length));
        const std::size_t from = in.ConsumeIntegralInRange<std::size_t>(0, length);
        fuzz::CheckPaint(view.Scene(colours), {0, 0, std::min(view.width, kScreen), std::min(view.height, kScreen)},
                         from, in.ConsumeIntegralInRange(from, length));
        painted = length;
        break;
      }
    }
    if (view.rebase) {
      base = CountsOf(Stats(practice)) - Recount(Typed(practice), colours);
      view.rebase = false;
    }
    // The recount walks the whole pass: after every step while it is short.
    if (Typed(practice).size() < (1u << 14) || in.remaining_bytes() % 64 == 0) CheckEngine(practice, colours, base);
    fuzz::CheckPager(view.pager);
  }
  fuzz::CheckRows(view.rows, Manuscript(practice), view.layout.charsPerRow);
  return 0;
}
