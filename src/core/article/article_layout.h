#pragma once
// The article view's geometry without a window: rows, page sizes, where each
// character stands, the end point of the typed text, the follow-the-caret
// tests and the row pager of manuscript mode.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kt {

inline constexpr int kCellHeight = 16;
inline constexpr int kTextLeft = 10;
inline constexpr int kComparisonManuscriptTop = 10;
inline constexpr int kComparisonTypedTop = 27;
inline constexpr int kComparisonRowPitch = 34;
inline constexpr int kManuscriptRowPitch = 17;
inline constexpr int kRowScrollBarWidth = 18;
inline constexpr int kPagerRange = 800;
// Page positions of rows below this are held here: the page scrolls no
// further, and sums of positions stay within int.
inline constexpr int kMaxPageY = 1 << 30;
int ClampRowY(std::int64_t base, std::size_t rows, int pitch);  // base + rows x pitch, held at kMaxPageY

struct ArticleLayout {
  int charsPerRow = 1;
  int comparisonPageRows = 2;
  int splitY = 0;
  int manuscriptPageRows = 3;
};

// The figures for a client area of w x h in the given entry mode. Areas too
// small for the design are held at the smallest working values.
ArticleLayout ComputeLayout(int entryMode, int w, int h);

struct ScrollSizes {
  int total = 0;  // page height
  int page = 0;
  int line = 0;
};
// Comparison mode: total 52 x (length / charsPerRow + 1), page
// comparisonPageRows x 32 - 32, line a tenth of the page.
ScrollSizes ComparisonScrollSizes(std::size_t manuscriptLength, const ArticleLayout& layout);

// Where the rows of a text begin: a row ends after the character with which
// its byte count reaches charsPerRow. Entry 0 is 0; a row that the text
// fills exactly is followed by a start at the text's end.
//
// A long text is laid out in steps, so that the window need not wait for its
// last rows: Begin starts the table, each Continue lays out the next bytes.
// Whatever the steps, the finished table is the one Build makes. Until it is
// finished, the entries up to the bytes laid out are final: RowOf(pos) is
// right for pos up to LaidOut(), and End(row) for rows below Count().
class RowStarts {
 public:
  // The whole text at once.
  void Build(std::string_view text, int charsPerRow);
  // An empty table for a text of textLength bytes.
  void Begin(std::size_t textLength, int charsPerRow);
  // Lays out at least the next bytes of text (to the end of the character
  // that reaches them), or what is left of it. text is the one Begin was
  // given the length of, the same in every step.
  void Continue(std::string_view text, std::size_t bytes);
  // Lays out until the row of byte pos is known.
  void ContinueThrough(std::string_view text, std::size_t pos);
  // Lays out until row ends where it ends in the finished table.
  void ContinueToRow(std::string_view text, std::size_t row);
  std::size_t LaidOut() const { return laidOut_; }
  bool Complete() const { return laidOut_ >= textLength_; }

  // The row that byte pos belongs to (a row start belongs to its new row).
  std::size_t RowOf(std::size_t pos) const;
  std::size_t Start(std::size_t row) const { return starts_[row]; }
  // Index of the last entry.
  std::size_t Count() const { return starts_.size() - 1; }
  // Byte at which row ends (exclusive) for a text of the given length.
  std::size_t End(std::size_t row, std::size_t textLength) const;

 private:
  // A manuscript is read from at most 64 MiB, twice that once normalised:
  // its byte offsets fit in 32 bits.
  std::vector<std::uint32_t> starts_{0};
  std::size_t perRow_ = 1;
  std::size_t textLength_ = 0;
  std::size_t laidOut_ = 0;   // the bytes walked, a character boundary
  std::size_t rowStart_ = 0;  // where the row being walked began
};

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// The point just after the last typed character (the start of the next row
// when its row is full), in page coordinates.
Point ComparisonEndPoint(const RowStarts& rows, std::size_t typedLength);
Point ManuscriptEndPoint(const RowStarts& rows, std::size_t typedLength, std::size_t typedTopRow,
                         const ArticleLayout& layout);
// Where typed byte pos stands in manuscript mode (rows from typedTopRow).
Point ManuscriptTypedPos(const RowStarts& rows, std::size_t pos, std::size_t typedTopRow, const ArticleLayout& layout);
int ManuscriptTypedTop(const ArticleLayout& layout);

// The last row whose cells the view shows at a height of viewHeight in the
// entry mode: the rows to lay out before painting.
std::size_t LastRowShown(int entryMode, const ArticleLayout& layout, int scrollY, int viewHeight, int manuscriptTopRow,
                         int typedTopRow);

// Follow-the-caret tests on the end point in window coordinates.
bool ComparisonNeedsPageDown(Point windowEnd, const ArticleLayout& layout);
bool ComparisonNeedsLineUp(Point windowEnd);
bool ManuscriptNeedsPageDown(Point end, const ArticleLayout& layout);
bool ManuscriptNeedsLineUp(Point end, const ArticleLayout& layout);

// What the view asks of its scrolling: a row or a page up or down, the
// thumb dragged to a place, back to the top.
enum class ScrollRequest { LineUp, LineDown, PageUp, PageDown, ThumbTrack, Top };

// The row pager of manuscript mode.

struct Pager {
  int manuscriptTopRow = 0;
  int typedTopRow = 0;
  int manuscriptRowCount = 0;
  int typedRowCount = 0;
  int pageRows = 3;
  int thumb = 0;
};

struct PagerChange {
  bool upper = false;  // the manuscript half needs repainting
  bool lower = false;  // the typed half
};

PagerChange ScrollPager(Pager& pager, ScrollRequest request, int thumbPos);
// Brings the top rows back within their counts after they shrank.
void ClampPager(Pager& pager);
// The manuscript's rows grew to manuscriptRowCount as their layout went on:
// the thumb stands where the top row now is among them.
void PagerRowsArrived(Pager& pager, int manuscriptRowCount);

}  // namespace kt
