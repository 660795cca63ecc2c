// The article view's geometry at any size: a manuscript of up to a few MiB
// with a typed text aligned to it, windows from nothing to the largest Qt
// makes, any scroll position and pager move. The rows cover the text exactly
// once, the plan stays inside its region and puts each byte where the
// layout says, the pager stays within its counts, and no figure overflows.
#include <cstdint>
#include <string>
#include <vector>

#include "article_checks.h"
#include "core/article/article_engine.h"
#include "core/material/manuscript.h"
#include "fuzz_support.h"

using fuzz::Check;

namespace {

constexpr int kMaxWindow = 16'777'215;
constexpr std::size_t kMaxManuscript = 4u << 20;
// The most rows a manuscript the program accepts can have: 64 MiB, one byte a row.
constexpr int kMostRows = (64 << 20) + 1;

// The pager alone, at counts up to the largest manuscript's.
void FuzzPager(FuzzedDataProvider& in) {
  kt::Pager pager;
  pager.manuscriptRowCount = in.ConsumeIntegralInRange(0, kMostRows);
  pager.typedRowCount = in.ConsumeIntegralInRange(0, pager.manuscriptRowCount);
  pager.pageRows =
      kt::ComputeLayout(kt::kManuscriptMode, 0, in.ConsumeIntegralInRange(0, kMaxWindow)).manuscriptPageRows;
  for (int i = 0; i < 16 && in.remaining_bytes() > 0; ++i) {
    kt::ScrollPager(pager, fuzz::ConsumeScrollRequest(in), in.ConsumeIntegral<int>());
    fuzz::CheckPager(pager);
    if (in.ConsumeBool()) {
      // The typed text shrank (a backspace, a new pass).
      pager.typedRowCount = in.ConsumeIntegralInRange(0, pager.typedRowCount);
      kt::ClampPager(pager);
      fuzz::CheckPager(pager);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  FuzzPager(in);
  const int mode = in.ConsumeIntegralInRange(0, 1);
  const int width = fuzz::ConsumeWindowSide(in);
  const int height = fuzz::ConsumeWindowSide(in);
  const std::string manuscript = fuzz::ConsumeLargeManuscript(in, kMaxManuscript);

  // A typed text that follows the manuscript character by character, as the
  // typing check keeps it, with any bytes and marks.
  const std::size_t typedLength = in.ConsumeIntegralInRange<std::size_t>(0, manuscript.size());
  std::string typed;
  kt::CharMarks colours(manuscript.size() + 1, kt::CharMark::Right);
  for (std::size_t i = 0; i < typedLength;) {
    const bool dbl = kt::gbk::IsLeadByte(static_cast<unsigned char>(manuscript[i])) && i + 1 < manuscript.size();
    const auto b = in.ConsumeIntegral<std::uint8_t>();
    typed += static_cast<char>(dbl ? b | 0x80 : b & 0x7F);
    if (dbl) typed += static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
    if (in.ConsumeBool()) colours[i] = kt::CharMark::Wrong;
    i += dbl ? 2 : 1;
  }

  kt::ArticleScene scene;
  scene.entryMode = mode;
  scene.manuscript = &manuscript;
  scene.typed = &typed;
  scene.typedLength = typed.size();
  scene.marks = &colours;
  scene.layout = kt::ComputeLayout(mode, width, height);
  Check(scene.layout.charsPerRow >= 1 && scene.layout.comparisonPageRows >= 2 && scene.layout.manuscriptPageRows >= 3,
        "layout below its smallest");
  kt::RowStarts rows;
  rows.Build(manuscript, scene.layout.charsPerRow);
  fuzz::CheckRows(rows, manuscript, scene.layout.charsPerRow);
  scene.rows = &rows;
  // The same rows laid out in steps of any size, as the view lays out a
  // long manuscript's, and as far as a paint asks for.
  kt::RowStarts steps;
  steps.Begin(manuscript.size(), scene.layout.charsPerRow);
  steps.ContinueToRow(manuscript, in.ConsumeIntegralInRange<std::size_t>(0, rows.Count() + 1));
  Check(steps.Count() <= rows.Count(), "more rows laid out in steps");
  for (int k = 0; !steps.Complete(); ++k) {
    const std::size_t bytes =
        in.remaining_bytes() > 0 && k < 64 ? in.ConsumeIntegralInRange<std::size_t>(1, 1 << 16) : manuscript.size();
    steps.Continue(manuscript, bytes);
    Check(steps.Count() <= rows.Count() && steps.Start(steps.Count()) == rows.Start(steps.Count()),
          "a row laid out in steps starts elsewhere");
  }
  Check(steps.Count() == rows.Count(), "rows laid out in steps are not the rows laid out at once");
  for (std::size_t r = 0; r <= rows.Count(); ++r)
    Check(steps.Start(r) == rows.Start(r), "rows laid out in steps are not the rows laid out at once");
  const kt::ScrollSizes sizes = kt::ComparisonScrollSizes(manuscript.size(), scene.layout);
  Check(sizes.total >= 0 && sizes.page >= 0 && sizes.line >= 0, "negative scroll sizes");
  scene.scrollY = in.ConsumeIntegralInRange(0, std::max(0, sizes.total - height));
  scene.pager.manuscriptRowCount = static_cast<int>(rows.Count());
  scene.pager.typedRowCount = static_cast<int>(rows.RowOf(typed.size()));
  scene.pager.pageRows = scene.layout.manuscriptPageRows;
  kt::ScrollPager(scene.pager, kt::ScrollRequest::ThumbTrack, in.ConsumeIntegral<int>());
  kt::ScrollPager(scene.pager, fuzz::ConsumeScrollRequest(in), in.ConsumeIntegral<int>());
  fuzz::CheckPager(scene.pager);

  const int left = in.ConsumeIntegralInRange(0, width);
  const int top = in.ConsumeIntegralInRange(0, height);
  // Regions of at most a large screen.
  const kt::Rect clip{left, top, in.ConsumeIntegralInRange(left, std::min(width, left + 2048)),
                      in.ConsumeIntegralInRange(top, std::min(height, top + 2048))};
  const std::size_t from = in.ConsumeIntegralInRange<std::size_t>(0, typed.size());
  fuzz::CheckPaint(scene, clip, from, in.ConsumeIntegralInRange(from, typed.size()));
  fuzz::CheckPaint(scene, {0, 0, std::min(width, 2048), std::min(height, 2048)}, from, typed.size());

  // The end point and its follow-the-caret tests at any typed length.
  const kt::Point end =
      mode == kt::kComparisonMode
          ? kt::ComparisonEndPoint(rows, typed.size())
          : kt::ManuscriptEndPoint(rows, typed.size(), static_cast<std::size_t>(scene.pager.typedTopRow), scene.layout);
  Check(end.x >= kt::kTextLeft && end.y >= 0 && end.y <= kt::kMaxPageY, "end point off the page");
  kt::ComparisonNeedsPageDown(end, scene.layout);
  kt::ManuscriptNeedsPageDown(end, scene.layout);
  kt::ManuscriptNeedsLineUp(end, scene.layout);
  return 0;
}
