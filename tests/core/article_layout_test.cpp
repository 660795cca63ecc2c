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

// The entries of a table from row 0 to its last.
std::vector<std::size_t> StartsOf(const RowStarts& rows) {
  std::vector<std::size_t> starts;
  for (std::size_t r = 0; r <= rows.Count(); ++r) starts.push_back(rows.Start(r));
  return starts;
}

TEST(ArticleLayout, RowsLaidOutInStepsAreTheRowsLaidOutAtOnce) {
  // 中 is D6 D0: a step of 10 bytes over "abcdefghi中" ends inside it.
  const std::string mixed = "abcdefghi\xD6\xD0xyz\xD6\xD0\xD6\xD0" + std::string(25, 'q') + "\xB0";
  const struct {
    const char* what;
    std::string text;
    int charsPerRow;
    std::vector<std::size_t> steps;  // repeated until the table is finished
  } cases[] = {
      {"a step ends inside a double-byte character", mixed, 10, {10}},
      {"steps of one byte", mixed, 10, {1}},
      {"steps that end on row ends", std::string(40, 'a'), 10, {10}},
      {"steps of mixed sizes", mixed, 3, {1, 2, 7, 3}},
      {"line breaks are bytes of their rows", "ab\ncd\r\n\xD6\xD0\nef", 2, {3, 1}},
      {"a lone lead byte at the end", "ab\xB0", 1, {2}},
      {"one step for all", mixed, 7, {1000}},
      {"an empty text", "", 5, {1}},
      {"every byte a row", mixed, 1, {4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RowStarts whole;
    whole.Build(c.text, c.charsPerRow);
    RowStarts steps;
    steps.Begin(c.text.size(), c.charsPerRow);
    EXPECT_EQ(steps.Complete(), c.text.empty());
    for (std::size_t k = 0; !steps.Complete(); ++k) {
      ASSERT_LE(k, c.text.size()) << "the steps do not finish";
      steps.Continue(c.text, c.steps[k % c.steps.size()]);
      // What is laid out is final already: each start, each row of a byte
      // laid out, each end of a row below the last.
      ASSERT_LE(steps.Count(), whole.Count());
      for (std::size_t r = 0; r <= steps.Count(); ++r) ASSERT_EQ(steps.Start(r), whole.Start(r)) << "row " << r;
      for (std::size_t r = 0; r < steps.Count(); ++r)
        ASSERT_EQ(steps.End(r, c.text.size()), whole.End(r, c.text.size())) << "row " << r;
      for (std::size_t pos = 0; pos <= steps.LaidOut(); ++pos)
        ASSERT_EQ(steps.RowOf(pos), whole.RowOf(pos)) << "byte " << pos;
    }
    EXPECT_EQ(steps.LaidOut(), c.text.size());
    EXPECT_EQ(StartsOf(steps), StartsOf(whole));
  }
}

TEST(ArticleLayout, RowsLaidOutAsFarAsAskedFor) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += i % 3 ? "\xD6\xD0" : "a";
  RowStarts whole;
  whole.Build(text, 6);
  for (std::size_t pos = 0; pos <= text.size() + 2; ++pos) {
    RowStarts rows;
    rows.Begin(text.size(), 6);
    rows.ContinueThrough(text, pos);
    EXPECT_GE(rows.LaidOut(), std::min(pos, text.size())) << "byte " << pos;
    EXPECT_EQ(rows.RowOf(pos), whole.RowOf(pos)) << "byte " << pos;
  }
  for (std::size_t row = 0; row <= whole.Count() + 1; ++row) {
    RowStarts rows;
    rows.Begin(text.size(), 6);
    rows.ContinueToRow(text, row);
    const std::size_t last = std::min(row, whole.Count());
    ASSERT_GE(rows.Count(), last) << "row " << row;
    EXPECT_EQ(rows.Start(last), whole.Start(last)) << "row " << row;
    EXPECT_EQ(rows.End(last, text.size()), whole.End(last, text.size())) << "row " << row;
    // No further than needed: at most the row after.
    EXPECT_LE(rows.Count(), last + 1) << "row " << row;
  }
}

TEST(ArticlePaint, RowsLaidOutForWhatIsShownPaintAsAllRows) {
  // Chinese text with single bytes among it; the typed text ends on row 7.
  std::string manuscript;
  for (int i = 0; i < 3000; ++i) manuscript += i % 5 ? "\xB0\xA1" : "x";
  const std::string typed = manuscript.substr(0, 7 * 60 + 9);
  const CharMarks marks(manuscript.size() + 1, CharMark::Right);
  const struct {
    int mode, scrollY, manuscriptTopRow, typedTopRow;
  } cases[] = {{kComparisonMode, 0, 0, 0}, {kComparisonMode, 34 * 40 + 5, 0, 0}, {kComparisonMode, 33, 0, 0},
               {kManuscriptMode, 0, 0, 0}, {kManuscriptMode, 0, 30, 4},          {kManuscriptMode, 0, 2, 9},
               {kManuscriptMode, 0, 70, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", scroll " << c.scrollY << ", rows " << c.manuscriptTopRow
                                    << "/" << c.typedTopRow);
    ArticleScene scene;
    scene.entryMode = c.mode;
    scene.layout = ComputeLayout(c.mode, c.mode == kComparisonMode ? 510 : 528, 300);  // 60 bytes a row
    ASSERT_EQ(scene.layout.charsPerRow, 60);
    scene.manuscript = &manuscript;
    scene.typed = &typed;
    scene.typedLength = typed.size();
    scene.marks = &marks;
    scene.scrollY = c.scrollY;
    scene.pager.manuscriptTopRow = c.manuscriptTopRow;
    scene.pager.typedTopRow = c.typedTopRow;
    RowStarts whole, shown;
    whole.Build(manuscript, 60);
    shown.Begin(manuscript.size(), 60);
    shown.Continue(manuscript, 100);
    shown.ContinueThrough(manuscript, typed.size());
    shown.ContinueToRow(manuscript,
                        LastRowShown(c.mode, scene.layout, c.scrollY, 300, c.manuscriptTopRow, c.typedTopRow));
    ASSERT_FALSE(shown.Complete());
    scene.rows = &whole;
    const ArticlePaintPlan all = PlanArticlePaint(scene, {0, 0, 510, 300});
    scene.rows = &shown;
    const ArticlePaintPlan some = PlanArticlePaint(scene, {0, 0, 510, 300});
    ASSERT_FALSE(all.cells.empty());
    ASSERT_EQ(some.cells.size(), all.cells.size());
    for (std::size_t i = 0; i < all.cells.size(); ++i) {
      const PaintCell &a = all.cells[i], &b = some.cells[i];
      ASSERT_TRUE(a.x == b.x && a.y == b.y && a.byte == b.byte && a.width == b.width && a.typed == b.typed &&
                  a.background == b.background)
          << "cell " << i;
    }
    EXPECT_EQ(some.caretTip, all.caretTip);
  }
}

TEST(ArticleLayout, PagerThumbFollowsTheRowsAsTheyArrive) {
  Pager p;
  p.pageRows = 10;
  p.manuscriptRowCount = 100;
  ScrollPager(p, ScrollRequest::PageDown, 0);
  ScrollPager(p, ScrollRequest::PageDown, 0);
  EXPECT_EQ(p.manuscriptTopRow, 16);
  EXPECT_EQ(p.thumb, 16 * 800 / 100);
  PagerRowsArrived(p, 1000);
  EXPECT_EQ(p.manuscriptRowCount, 1000);
  EXPECT_EQ(p.manuscriptTopRow, 16);
  EXPECT_EQ(p.thumb, 16 * 800 / 1000);
  // A new layout that starts with fewer rows holds the top row within them.
  PagerRowsArrived(p, 5);
  EXPECT_EQ(p.manuscriptTopRow, 5);
  EXPECT_EQ(p.thumb, 800);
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
