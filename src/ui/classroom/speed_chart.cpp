/*
 * Draws how many students fall in each speed bin. SetBins stores the bins and asks for a repaint;
 * paintEvent then draws the count axis, the bars and the bin edges, all from the same plot
 * rectangle. ColumnRect divides that rectangle among the bins and BarRect cuts a column down to
 * its count, so the geometry can be asked for without painting.
 */
#include "ui/classroom/speed_chart.h"

#include <QPainter>
#include <algorithm>

#include "core/history/chart_axis.h"

namespace kt::ui {
namespace {

int MostCounted(const std::vector<SpeedBin>& bins) {
  int most = 0;
  for (const SpeedBin& b : bins) most = std::max(most, b.count);
  return most;
}

}  // namespace

SpeedChart::SpeedChart(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("速度分布"));
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void SpeedChart::SetBins(std::vector<SpeedBin> bins) {
  bins_ = std::move(bins);
  update();
}

QRect SpeedChart::PlotRect() const {
  // Room on the left for the counts, below for the speeds and the axis's name.
  const int line = fontMetrics().height();
  const int left = fontMetrics().horizontalAdvance(QStringLiteral("000")) + 8;
  return QRect(left, line, width() - left - 12, height() - 3 * line - 6);
}

QRect SpeedChart::ColumnRect(std::size_t i) const {
  const QRect plot = PlotRect();
  if (bins_.empty() || i >= bins_.size()) return {};
  const int n = static_cast<int>(bins_.size());
  // Multiplying before dividing lets neighbouring columns share an edge and loses no pixels at the
  // end: three bins on 100 pixels start at 0, 33 and 66, and the last ends at 100.
  const int x0 = plot.left() + plot.width() * static_cast<int>(i) / n;
  const int x1 = plot.left() + plot.width() * (static_cast<int>(i) + 1) / n;
  // A gap between neighbouring bars.
  const int gap = std::max(1, (x1 - x0) / 8);
  // A QRect made of two corners includes both, hence the extra 1 on the right.
  return QRect(QPoint(x0 + gap, plot.top()), QPoint(x1 - gap - 1, plot.bottom()));
}

QRect SpeedChart::BarRect(std::size_t i) const {
  const QRect column = ColumnRect(i);
  if (column.isEmpty() || bins_[i].count <= 0) return {};
  // Must be the axis paintEvent draws, or the bars would not match the ticks.
  const ChartAxis axis = AxisFor(MostCounted(bins_), AxisScale::WholeAmount);
  const int h = static_cast<int>(column.height() * (bins_[i].count / axis.top));
  // bottom() is the last row inside the column: with bottom 99 and h 75 the bar covers rows 25 to
  // 99.
  return QRect(column.left(), column.bottom() - h + 1, column.width(), h);
}

void SpeedChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect plot = PlotRect();
  const QFontMetrics fm = fontMetrics();
  p.setPen(palette().color(QPalette::Text));
  if (bins_.empty()) {
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("还没有人交卷"));
    return;
  }
  // The count axis, with its round ticks as light lines across.
  const ChartAxis axis = AxisFor(MostCounted(bins_), AxisScale::WholeAmount);
  const std::vector<std::string> labels = AxisLabels(axis);
  for (int t = 0; t <= axis.intervals; ++t) {
    const int y = plot.bottom() - plot.height() * t / axis.intervals;
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(plot.left(), y, plot.right(), y);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(0, y - fm.height() / 2, plot.left() - 4, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(labels[static_cast<std::size_t>(t)]));
  }
  for (std::size_t i = 0; i < bins_.size(); ++i) {
    const QRect bar = BarRect(i);
    if (!bar.isEmpty()) p.fillRect(bar, BarColour());
  }
  // The bins' edges under the axis, as many as have room.
  const int n = static_cast<int>(bins_.size());
  // Five digits stand for the widest label. If they take 40 pixels, 20 bins on a 400 pixel plot
  // give 800 / 400 + 1 = 3, so every third edge is labelled.
  const int every = std::max(1, (fm.horizontalAdvance(QStringLiteral("00000")) * n) / std::max(1, plot.width()) + 1);
  // n bins have n + 1 edges; the last one is the end of the last bin.
  for (int i = 0; i <= n; i += every) {
    const double edge = i < n ? bins_[static_cast<std::size_t>(i)].from : bins_.back().to;
    const int x = plot.left() + plot.width() * i / n;
    const QString text = QString::number(static_cast<long long>(edge));
    const int w = fm.horizontalAdvance(text);
    p.drawText(QRect(x - w / 2 - 2, plot.bottom() + 3, w + 4, fm.height()), Qt::AlignCenter, text);
  }
  p.drawText(QRect(plot.left(), plot.bottom() + 3 + fm.height(), plot.width(), fm.height()), Qt::AlignCenter,
             QStringLiteral("速度（字/分），纵轴为人数"));
}

}  // namespace kt::ui
