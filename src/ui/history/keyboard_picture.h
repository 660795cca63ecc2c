#pragma once
// The keyboard picture of one run: the letter keys as on a QWERTY keyboard
// (core/history/key_layout.h), each filled by where its figure lies between
// the keys' least and greatest (core/history/key_scale.h): the median time
// before it, or how often it was the key of a miss. A key without data is
// neutral grey. Each key names its letter and its figure, and a line below
// the keys shows the scale with its ends.

#include <QColor>
#include <QWidget>
#include <vector>

#include "core/history/key_layout.h"
#include "core/history/key_scale.h"
#include "core/record/typing_figures.h"

class CKeyboardPicture : public QWidget {
  Q_OBJECT

 public:
  using Mode = kt::KeyFigure;

  explicit CKeyboardPicture(QWidget* parent = nullptr);

  void SetKeys(std::vector<kt::KeyTime> keys);
  // Colours the keys by their median times or by their misses.
  void SetMode(Mode mode);
  Mode GetMode() const { return mode_; }

  // The colour of a place on the scale, from 0 (fast, the speed strip's
  // fastest band) to 1 (slow, its slowest), and of a key without data.
  static QColor ScaleColour(double position);
  static QColor NoDataColour();

  // For tests: where a key is drawn, in the widget's coordinates (empty for
  // a key the picture does not show), and the colour its labels are
  // written in.
  QRect KeyRect(char32_t key) const;
  QColor LabelColour(char32_t key) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Shade();
  const kt::KeyShade* ShadeOf(char32_t key) const;
  void PaintLegend(QPainter& p, int top);

  std::vector<kt::KeyTime> keys_;
  Mode mode_ = Mode::MedianTime;
  std::vector<kt::KeyPlace> places_;
  kt::KeyShades shades_;
};
