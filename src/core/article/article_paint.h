#pragma once
// What the article view paints for a region: the character cells with their
// places and colours, the caret arrow and the separator lines. Only what
// meets the region is planned, so the cost does not grow with the text.

#include <cstdint>
#include <string>
#include <vector>

#include "core/article/article_layout.h"
#include "core/material/char_mark.h"

namespace kt {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

struct PaintCell {
  int x = 0, y = 0;        // window coordinates of the top-left corner
  std::size_t byte = 0;    // index into the manuscript or the typed text
  std::uint8_t width = 1;  // 1 or 2 bytes: 8 or 16 pixels
  bool typed = false;      // a cell of the typed text (else the manuscript)
  std::uint32_t background = 0;
};

struct PaintLine {
  int y = 0;
  std::uint32_t colour = 0;
};

struct ArticlePaintPlan {
  std::vector<PaintCell> cells;
  std::vector<PaintLine> lines;  // across the whole width
  bool caret = false;
  Point caretTip;
};

// What the painting reads. Positions are bytes; typedLength counts whole
// characters only.
struct ArticleScene {
  int entryMode = 0;
  const std::string* manuscript = nullptr;
  const std::string* typed = nullptr;
  std::size_t typedLength = 0;
  const CharMarks* marks = nullptr;
  const RowStarts* rows = nullptr;
  ArticleLayout layout;
  int scrollY = 0;  // comparison mode: the page offset shown at the window's top
  Pager pager;      // manuscript mode: the top rows
  bool showCaret = true;
};

ArticlePaintPlan PlanArticlePaint(const ArticleScene& scene, const Rect& clip);

// The window rectangle of the cells of bytes [from, to) of the typed text and
// the caret after them, in the current mode: what a keystroke must repaint.
Rect TypedSpanRect(const ArticleScene& scene, std::size_t from, std::size_t to);

}  // namespace kt
