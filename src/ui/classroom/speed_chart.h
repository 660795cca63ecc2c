#pragma once
// The teacher's chart of a test's speeds: a bar a bin, as high as the
// students whose best speed lies in it, drawn with QPainter.

#include <QColor>
#include <QRect>
#include <QWidget>
#include <vector>

#include "core/classroom/speed_bins.h"

namespace kt::ui {

class SpeedChart : public QWidget {
  Q_OBJECT
 public:
  explicit SpeedChart(QWidget* parent = nullptr);
  void SetBins(std::vector<SpeedBin> bins);
  const std::vector<SpeedBin>& bins() const { return bins_; }
  // Where the bar of bin i stands, as high as its count (empty for none).
  QRect BarRect(std::size_t i) const;
  // The whole column of bin i, from the axis up to the top of the plot.
  QRect ColumnRect(std::size_t i) const;
  static QColor BarColour() { return {59, 125, 216}; }
  QSize sizeHint() const override { return {320, 180}; }
  QSize minimumSizeHint() const override { return {200, 120}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect PlotRect() const;

  std::vector<SpeedBin> bins_;
};

}  // namespace kt::ui
