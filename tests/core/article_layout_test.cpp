// The article view's geometry: rows, page figures, end points, the
// follow-the-caret tests, the pager, and what a region's paint plan holds.
#include <gtest/gtest.h>

#include "core/article/article_engine.h"
#include "core/article/article_layout.h"
#include "core/article/article_paint.h"
#include "core/setup/practice_settings.h"

namespace kt {
namespace {

TEST(ArticleLayout, RowsNeverSplitADoubleByteCharacter) {
  // charsPerRow 10: nine letters and a Chinese character make a row of 11.
  RowStarts rows;
  rows.Build("abcdefghi\xD6\xD0xyz", 10);
  ASSERT_EQ(rows.Count(), 1u);
  EXPECT_EQ(rows.Start(1), 11u);
  EXPECT_EQ(rows.RowOf(10), 0u);
  EXPECT_EQ(rows.RowOf(11), 1u);
  // A text that fills its row exactly is followed by a start at its end.
  rows.Build("abcdefghij", 10);
  EXPECT_EQ(rows.Count(), 1u);
  EXPECT_EQ(rows.Start(1), 10u);
}

TEST(ArticleLayout, ALoneLeadByteAtTheEndIsOneByteOfItsRow) {
  // A file may end with the first byte of a double-byte character: it has no
  // second byte, so no row starts past the text.
  const std::string text = "ab\xB0";
  const struct {
    int charsPerRow;
    std::vector<std::size_t> starts;
  } cases[] = {{1, {0, 1, 2, 3}}, {2, {0, 2}}, {3, {0, 3}}, {4, {0}}};
  for (const auto& c : cases) {
    RowStarts rows;
    rows.Build(text, c.charsPerRow);
    std::vector<std::size_t> starts;
    for (std::size_t r = 0; r <= rows.Count(); ++r) starts.push_back(rows.Start(r));
    EXPECT_EQ(starts, c.starts) << "charsPerRow " << c.charsPerRow;
    EXPECT_LE(rows.End(rows.Count(), text.size()), text.size()) << "charsPerRow " << c.charsPerRow;
  }
}

TEST(ArticleLayout, FiguresForTheClientArea) {
  ArticleLayout c = ComputeLayout(kComparisonMode, 600, 330);
  EXPECT_EQ(c.charsPerRow, 71);
  EXPECT_EQ(c.comparisonPageRows, 10);
  ScrollSizes sizes = ComparisonScrollSizes(710, c);
  EXPECT_EQ(sizes.page, 288);
  EXPECT_EQ(sizes.line, 28);
  EXPECT_EQ(sizes.total, 52 * 11);

  ArticleLayout m = ComputeLayout(kManuscriptMode, 600, 400);
  EXPECT_EQ(m.splitY, 197);
  EXPECT_EQ(m.manuscriptPageRows, 11);
  EXPECT_EQ(m.charsPerRow, 69);
  EXPECT_EQ(ManuscriptTypedTop(m), 212);

  // Too small: held at the smallest working figures.
  ArticleLayout tiny = ComputeLayout(kComparisonMode, 20, 20);
  EXPECT_EQ(tiny.charsPerRow, 1);
  EXPECT_EQ(tiny.comparisonPageRows, 2);
  EXPECT_EQ(ComputeLayout(kManuscriptMode, 40, 60).manuscriptPageRows, 3);
}

TEST(ArticleLayout, ComparisonPagesDownWhenTheCaretReaches298) {
  ArticleLayout c = ComputeLayout(kComparisonMode, 600, 330);
  EXPECT_FALSE(ComparisonNeedsPageDown({10, 297}, c));
  EXPECT_TRUE(ComparisonNeedsPageDown({10, 298}, c));
  EXPECT_TRUE(ComparisonNeedsLineUp({10, 32}));
  EXPECT_FALSE(ComparisonNeedsLineUp({10, 33}));
}

TEST(ArticleLayout, EndPoints) {
  RowStarts rows;
  rows.Build(std::string(30, 'a'), 10);
  EXPECT_EQ(ComparisonEndPoint(rows, 0), (Point{10, 27}));
  EXPECT_EQ(ComparisonEndPoint(rows, 3), (Point{34, 27}));
  EXPECT_EQ(ComparisonEndPoint(rows, 10), (Point{10, 61}));    // a full row: start of the next
  ArticleLayout m = ComputeLayout(kManuscriptMode, 128, 127);  // charsPerRow 10, 3 rows a page
  ASSERT_EQ(m.manuscriptPageRows, 3);
  const int base = ManuscriptTypedTop(m);
  EXPECT_EQ(ManuscriptEndPoint(rows, 12, 0, m), (Point{26, base + 17}));
  EXPECT_EQ(ManuscriptEndPoint(rows, 30, 0, m), (Point{10, base + 51}));  // past the page
  EXPECT_TRUE(ManuscriptNeedsPageDown({10, base + 51}, m));
  EXPECT_FALSE(ManuscriptNeedsPageDown({26, base + 34}, m));
  EXPECT_EQ(ManuscriptEndPoint(rows, 12, 1, m), (Point{26, base}));
  EXPECT_TRUE(ManuscriptNeedsLineUp({26, base}, m));
}

TEST(ArticleLayout, PagerPagesByRowsAndHoldsItsBounds) {
  Pager p;
  p.pageRows = 10;
  p.manuscriptRowCount = 20;
  p.typedRowCount = 16;
  ScrollPager(p, ScrollRequest::PageDown, 0);
  EXPECT_EQ(p.manuscriptTopRow, 8);
  EXPECT_EQ(p.typedTopRow, 8);
  EXPECT_EQ(p.thumb, 8 * 800 / 20);
  ScrollPager(p, ScrollRequest::PageUp, 0);  // 8 - 12 held at 0
  EXPECT_EQ(p.manuscriptTopRow, 0);
  EXPECT_EQ(p.typedTopRow, 0);
  p.manuscriptTopRow = p.typedTopRow = 16;
  ScrollPager(p, ScrollRequest::PageUp, 0);
  EXPECT_EQ(p.manuscriptTopRow, 4);
  EXPECT_EQ(p.typedTopRow, 4);
  ScrollPager(p, ScrollRequest::ThumbTrack, 400);
  EXPECT_EQ(p.manuscriptTopRow, 10);
  EXPECT_EQ(p.typedTopRow, 8);
  // Each side moves only as far as it has rows.
  p.manuscriptTopRow = 20;
  p.typedTopRow = 3;
  PagerChange change = ScrollPager(p, ScrollRequest::LineDown, 0);
  EXPECT_FALSE(change.upper);
  EXPECT_TRUE(change.lower);
  EXPECT_EQ(p.manuscriptTopRow, 20);
  EXPECT_EQ(p.typedTopRow, 4);
  ScrollPager(p, ScrollRequest::Top, 0);
  EXPECT_EQ(p.manuscriptTopRow, 0);
  EXPECT_EQ(p.typedTopRow, 0);
  p.typedTopRow = 12;
  p.typedRowCount = 5;
  ClampPager(p);
  EXPECT_EQ(p.typedTopRow, 5);
}

TEST(ArticleLayout, PagerAndRowPositionsAtTheLargestManuscript) {
  // 64 MiB of single bytes (or of spaces, each a double-byte character) in the
  // narrowest window: one character a row.
  const ArticleLayout narrow = ComputeLayout(kManuscriptMode, 1, 1);
  EXPECT_EQ(narrow.charsPerRow, 1);
  EXPECT_EQ(narrow.manuscriptPageRows, 3);
  const int most = 64 * 1024 * 1024;
  struct Step {
    ScrollRequest code;
    int thumbPos;
    int top, thumb;
  };
  struct Case {
    const char* name;
    int startTop;
    std::vector<Step> steps;
  } cases[] = {
      {"thumb dragged to the bottom",
       0,
       {{ScrollRequest::ThumbTrack, 800, most, 800},
        {ScrollRequest::LineUp, 0, most - 1, 799},
        {ScrollRequest::LineDown, 0, most, 800}}},
      {"thumb dragged to the top",
       most,
       {{ScrollRequest::ThumbTrack, 0, 0, 0}, {ScrollRequest::LineDown, 0, 1, 0}, {ScrollRequest::PageUp, 0, 0, 0}}},
      {"paging at the end",
       most - 2,
       {{ScrollRequest::PageDown, 0, most - 1, 799},
        {ScrollRequest::PageDown, 0, most, 800},
        {ScrollRequest::PageDown, 0, most, 800}}},
      {"the middle",
       0,
       {{ScrollRequest::ThumbTrack, 400, most / 2, 400}, {ScrollRequest::PageDown, 0, most / 2 + 1, 400}}},
  };
  for (const auto& c : cases) {
    Pager p;
    p.manuscriptRowCount = p.typedRowCount = most;
    p.pageRows = narrow.manuscriptPageRows;
    p.manuscriptTopRow = p.typedTopRow = c.startTop;
    for (const Step& step : c.steps) {
      ScrollPager(p, step.code, step.thumbPos);
      EXPECT_EQ(p.manuscriptTopRow, step.top) << c.name << " request " << static_cast<int>(step.code);
      EXPECT_EQ(p.typedTopRow, step.top) << c.name << " request " << static_cast<int>(step.code);
      EXPECT_EQ(p.thumb, step.thumb) << c.name << " request " << static_cast<int>(step.code);
    }
  }
  // Row positions past int's reach are held at the page's end.
  EXPECT_EQ(ClampRowY(kComparisonTypedTop, 1000, kComparisonRowPitch), 27 + 34000);
  EXPECT_EQ(ClampRowY(kComparisonTypedTop, std::size_t{2} * most, kComparisonRowPitch), kMaxPageY);
  EXPECT_EQ(ClampRowY(197 + 15, std::size_t{2} * most, kManuscriptRowPitch), kMaxPageY);
  EXPECT_GT(ComparisonScrollSizes(std::size_t{2} * most, ComputeLayout(kComparisonMode, 38, 74)).total, 0);
}

TEST(ArticlePaint, PlansOnlyWhatMeetsTheRegion) {
  std::string manuscript(100000, 'a');
  std::string typed(50000, 'a');
  CharMarks colours(manuscript.size() + 1, CharMark::Right);
  colours[49999] = CharMark::Wrong;
  RowStarts rows;
  ArticleScene scene;
  scene.entryMode = kComparisonMode;
  scene.layout = ComputeLayout(kComparisonMode, 830, 600);  // 100 bytes a row
  rows.Build(manuscript, scene.layout.charsPerRow);
  scene.manuscript = &manuscript;
  scene.typed = &typed;
  scene.typedLength = typed.size();
  scene.marks = &colours;
  scene.rows = &rows;
  scene.scrollY = 499 * kComparisonRowPitch;  // row 499 at the top

  ArticlePaintPlan plan = PlanArticlePaint(scene, {0, 0, 830, 600});
  // About 18 rows meet 600 pixels; the typed text ends with row 499, and
  // the typed row of 498 shows its lower part at the top.
  std::size_t manuscriptCells = 0, typedCells = 0;
  for (const PaintCell& c : plan.cells) (c.typed ? typedCells : manuscriptCells)++;
  EXPECT_EQ(typedCells, 200u);
  EXPECT_GE(manuscriptCells, 1700u);
  EXPECT_LE(manuscriptCells, 1900u);
  const PaintCell& last = *std::find_if(plan.cells.begin(), plan.cells.end(),
                                        [](const PaintCell& c) { return c.typed && c.byte == 49999; });
  EXPECT_EQ(last.background, kWrongColour);
  EXPECT_EQ(last.y, kComparisonTypedTop);
  EXPECT_EQ(last.x, 10 + 99 * 8);
  // The caret stands at the start of the next row.
  EXPECT_TRUE(plan.caret);
  EXPECT_EQ(plan.caretTip, (Point{14, kComparisonTypedTop + kComparisonRowPitch}));

  // A keystroke's region: a few cells, not a page.
  Rect r = TypedSpanRect(scene, 49998, 49999);
  ArticlePaintPlan small = PlanArticlePaint(scene, r);
  EXPECT_LE(small.cells.size(), 8u);
}

TEST(ArticlePaint, ManuscriptModeHalvesAndLines) {
  std::string manuscript(300, 'a');
  std::string typed(25, 'b');
  CharMarks colours(301, CharMark::Wrong);
  RowStarts rows;
  ArticleScene scene;
  scene.entryMode = kManuscriptMode;
  scene.layout = ComputeLayout(kManuscriptMode, 128, 400);  // 10 bytes a row, 11 rows a half
  rows.Build(manuscript, scene.layout.charsPerRow);
  scene.manuscript = &manuscript;
  scene.typed = &typed;
  scene.typedLength = typed.size();
  scene.marks = &colours;
  scene.rows = &rows;
  scene.pager.manuscriptTopRow = 1;
  scene.pager.typedTopRow = 1;
  ArticlePaintPlan plan = PlanArticlePaint(scene, {0, 0, 128, 400});
  ASSERT_EQ(plan.lines.size(), 2u);
  EXPECT_EQ(plan.lines[0].y, 197);
  EXPECT_EQ(plan.lines[1].y, 201);
  std::size_t manuscriptCells = 0, typedCells = 0;
  for (const PaintCell& c : plan.cells) (c.typed ? typedCells : manuscriptCells)++;
  EXPECT_EQ(manuscriptCells, 110u);  // 11 rows from row 1
  EXPECT_EQ(typedCells, 15u);        // bytes 10 to 24
  EXPECT_EQ(plan.caretTip, (Point{10 + 5 * 8 + 4, 212 + 17}));
}

TEST(ArticlePaint, ManuscriptEndingInALoneLeadByteHasNoCellPastIt) {
  // A file may end with the first byte of a double-byte character. That byte
  // is one cell; nothing past the text is painted, whether the rows end with
  // it or it stands at a row's edge.
  const std::string manuscript = "ab\xB0";
  const std::string typed;
  const CharMarks colours(manuscript.size() + 1, CharMark::Right);
  for (int mode : {kComparisonMode, kManuscriptMode}) {
    for (int width : {100, mode == kComparisonMode ? 46 : 64}) {  // many bytes a row, or 2
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", width " << width);
      RowStarts rows;
      ArticleScene scene;
      scene.entryMode = mode;
      scene.layout = ComputeLayout(mode, width, 400);
      rows.Build(manuscript, scene.layout.charsPerRow);
      scene.manuscript = &manuscript;
      scene.typed = &typed;
      scene.marks = &colours;
      scene.rows = &rows;
      const ArticlePaintPlan plan = PlanArticlePaint(scene, {0, 0, width, 400});
      std::vector<std::size_t> bytes;
      for (const PaintCell& c : plan.cells) bytes.push_back(c.byte);
      EXPECT_EQ(bytes, (std::vector<std::size_t>{0, 1, 2}));
    }
  }
}

}  // namespace
}  // namespace kt
