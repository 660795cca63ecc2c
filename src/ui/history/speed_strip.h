#pragma once
// The speed strip of one run: its typed text in the order typed, wrapped to
// the width, each character (article) or entry (drill) drawn in the colour
// of its time's band, fast to slow (core/history/speed_bands.h), one
// without a time in grey; a line above it names the bands' limits, and a
// tooltip each entry's time.
//
// It is a scroll area itself rather than a tall widget in one: a run of
// 100 000 characters is thousands of rows, and the strip lays its cells out
// once per width and paints only the rows the viewport shows, while the
// legend stays in view above them.

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <cstdint>
#include <vector>

#include "core/history/speed_bands.h"
#include "core/history/strip_layout.h"
#include "core/record/typing_figures.h"

class CSpeedStrip : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit CSpeedStrip(QWidget* parent = nullptr);

  // The run's entries in the order typed; their texts become Unicode here,
  // once.
  void SetTimes(std::vector<kt::TypedTime> times);

  // The colour of a band, from 0 (fast, green) to kSpeedBands - 1 (slow,
  // red); kNoBand's is the grey of an entry without a time.
  static QColor BandColour(int band);

  // For tests: the entries shown, their bands, and where an entry's cell is
  // in the strip's own coordinates as scrolled now (its text is drawn from
  // the cell's left, in the view font).
  int CellCount() const { return static_cast<int>(ms_.size()); }
  const kt::SpeedBands& Bands() const { return bands_; }
  int BandAt(int index) const;
  QRect CellRect(int index) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // Lays the cells out for the viewport's width, when it changed.
  void LayOut(bool force);
  void UpdateScrollBar();
  // The legend above the viewport, as high as its lines at the width.
  void PlaceLegend();
  // The cell at a point of the viewport, or -1.
  int CellAt(QPoint at) const;
  QRect CellInViewport(std::size_t index) const;
  QString TextOf(std::size_t index) const;

  QWidget* legend_;
  kt::SpeedBands bands_;
  QString text_;                       // every entry's text, one after another
  std::vector<std::uint32_t> starts_;  // each entry's first UTF-16 unit in text_, and the end
  std::vector<std::int32_t> ms_;
  std::vector<std::int8_t> band_;
  std::vector<int> cellWidths_;
  kt::StripLayout layout_;
  int laidOutWidth_ = -1;
};
