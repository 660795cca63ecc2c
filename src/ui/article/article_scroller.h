#pragma once
// The article view's geometry on screen: the layout for the view's size, the
// manuscript's row table, the comparison page's scroll bar, the manuscript
// mode's row pager with its own scroll bar, and keeping the caret in view.
// The rules are the core's (core/article/article_layout.h); this part holds
// their state for one view and moves its scroll bars.

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>

#include "core/article/article_layout.h"

class QAbstractScrollArea;
class QScrollBar;

namespace kt {
class ArticlePractice;
}

class ArticleScroller : public QObject {
  Q_OBJECT

 public:
  // Scrolls area, whose viewport gets the row scroll bar of manuscript mode;
  // reads the entry mode, the manuscript and the typed text from practice.
  ArticleScroller(QAbstractScrollArea& area, const kt::ArticlePractice& practice);

  const kt::ArticleLayout& layout() const { return layout_; }
  const kt::RowStarts& rows() const { return rows_; }
  const kt::Pager& pager() const { return pager_; }
  QScrollBar* rowScrollBar() const { return rowScrollBar_; }
  // Comparison mode: the page offset shown at the window's top.
  int scrollY() const;

  // The scroll bars the entry mode shows: the page's in comparison mode,
  // the pager's in manuscript mode.
  void ShowBarsForMode();
  // The view's size or the entry mode changed: the layout, the rows when
  // their width changed, the pager and the page's scroll sizes.
  void ApplyLayout();
  // A new manuscript: its rows, once the view has had a size (before that,
  // the first layout builds them).
  void ManuscriptChanged();
  // Rows are built anew at the next layout (a new entry mode).
  void ForgetRows() { rowsBuiltFor_ = -1; }

  // The rows of a long manuscript are laid out in slices: the first at once,
  // the rest from the event loop, slice by slice, so that the window shows
  // and takes keys at once while the pager's rows grow. Whatever needs a row
  // not yet laid out (the paint, the typing, the caret) lays out as far as
  // it needs first.
  void SetLayoutSlices(std::size_t firstBytes, std::size_t laterBytes);
  bool LayingOut() const { return layoutTimer_.isActive(); }
  // Lays out the rows the view shows, before it paints them.
  void LayOutShownRows();
  // Lays out the rows of the typed bytes up to pos.
  void LayOutThrough(std::size_t pos);
  // The typed text changed length: the pager's typed rows follow it.
  void UpdatePagerCounts();
  void UpdateComparisonScrollSizes();

  // Scrolling as the typing asks for it: a page down when the caret left
  // the page, a row up when a take-back left it above, back to the top for a
  // new pass or a restart.
  void FollowTyping();
  void FollowTakeBack();
  void BackToTop();
  // After a new size: pages as the typing does until the caret shows.
  void BringCaretIntoView();
  // A scroll request in the current mode.
  void Scroll(kt::ScrollRequest request, int thumbPos = 0);

  // Where the cell of typed byte i stands in the window in the current mode;
  // for i equal to the typed length, the point after the last character.
  QPoint TypedCellPos(std::size_t i) const;
  // The typed length in whole characters (a first byte still waiting for
  // its second is not yet a character).
  std::size_t TypedLength() const;

 private:
  void RebuildRows();
  void LayOutSlice();
  void LayOutForPaging(kt::ScrollRequest request);
  void OnRowScrollAction(int action);
  // Repaints the halves of manuscript mode that the pager moved.
  void UpdateHalves(const kt::PagerChange& change);
  int Mode() const;

  QAbstractScrollArea& area_;
  const kt::ArticlePractice& practice_;
  kt::ArticleLayout layout_;
  kt::RowStarts rows_;
  int rowsBuiltFor_ = -1;  // charsPerRow the row table was built for
  // A slice takes about a millisecond; the first covers many screens.
  std::size_t firstSliceBytes_ = 256 * 1024;
  std::size_t sliceBytes_ = 2 * 1024 * 1024;
  QTimer layoutTimer_;
  bool laidOut_ = false;  // a resize gave the view its size
  kt::Pager pager_;
  QScrollBar* rowScrollBar_ = nullptr;
};
