/*
 * Draws the typed entries of a run as wrapped rows of coloured text with a legend above them.
 * SetTimes turns the entries into parallel arrays, one element per entry, and LayOut places their
 * cells for the viewport's width; painting, tooltips and hit tests then read that one layout. The
 * layout knows nothing of scrolling: the scroll bar's value is applied where a cell or point is
 * converted, so scrolling needs no new layout. The legend sits in the viewport's top margin and
 * refers to the strip's own bands, so it has to be placed and repainted whenever these change.
 */
#include "ui/history/speed_strip.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

#include "core/text/gbk.h"
#include "ui/common/view_font.h"

namespace {

// Room around the cells inside the viewport.
constexpr int kMargin = 4;
constexpr int kLegendHeight = 22;
constexpr int kSwatch = 12;

// Green through an olive and an amber to orange and red: every one dark
// enough to read as text on a light background (contrast 3.8:1 or more
// against white), the ends far apart.
constexpr QRgb kBandColours[kt::kSpeedBands] = {qRgb(0, 128, 64), qRgb(70, 130, 20), qRgb(150, 120, 0),
                                                qRgb(215, 95, 0), qRgb(200, 30, 30)};
constexpr QRgb kNoTimeColour = qRgb(150, 150, 150);

// The lines above the strip: the bands' colours with their limits in ms and
// the grey of no time, on as many lines as the width needs, an item never
// cut between two.
class StripLegend : public QWidget {
 public:
  // Holds a reference, not a copy: the bands must live as long as the legend is measured or
  // painted, and whoever changes them calls update().
  StripLegend(const kt::SpeedBands& bands, QWidget* parent) : QWidget(parent), bands_(bands) {}

  // The height the legend takes at a width.
  int HeightFor(int width) const { return Lay(width, nullptr); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    Lay(width(), &p);
  }

 private:
  // Lays the items out at a width, drawing them when there is a painter;
  // the height they take.
  int Lay(int width, QPainter* p) const {
    // Measuring and drawing run through the same steps, so the height reserved for the legend
    // matches what is painted into it.
    const QFontMetrics metrics(font());
    int x = kMargin, line = 0;
    const auto place = [&](int itemWidth) {
      // An item moves to the next line only when the current one already holds something, so an
      // item wider than the widget does not leave an empty line behind. At width 200, an item of
      // 60 at x 150 would end at 210, past 196, and goes to x 4 of the next line.
      if (x > kMargin && x + itemWidth > width - kMargin) x = kMargin, ++line;
      const int at = x;
      x += itemWidth;
      return at;
    };
    // Reads line when called, so it gives the right baseline only after place() has had its chance
    // to wrap.
    const auto baseline = [&] {
      return line * kLegendHeight + (kLegendHeight - metrics.height()) / 2 + metrics.ascent();
    };
    const QString title = QStringLiteral("用时（毫秒）：");
    const int titleAt = place(metrics.horizontalAdvance(title));
    if (p) {
      p->setPen(palette().color(QPalette::WindowText));
      p->drawText(titleAt, baseline(), title);
    }
    const auto item = [&](QRgb colour, const QString& text) {
      // The last 10 pixels are the space before the next item; they count when deciding whether
      // the item fits.
      const int at = place(kSwatch + 3 + metrics.horizontalAdvance(text) + 10);
      if (!p) return;
      p->fillRect(at, line * kLegendHeight + (kLegendHeight - kSwatch) / 2, kSwatch, kSwatch, QColor(colour));
      p->drawText(at + kSwatch + 3, baseline(), text);
    };
    const std::vector<std::string> limits = kt::BandLimitTexts(bands_);
    // The index goes straight into kBandColours, so there must be no more limit texts than
    // kSpeedBands.
    for (std::size_t band = 0; band < limits.size(); ++band)
      item(kBandColours[band], QString::fromStdString(limits[band]));
    item(kNoTimeColour, QStringLiteral("无时间"));
    return (line + 1) * kLegendHeight;
  }

  const kt::SpeedBands& bands_;
};

}  // namespace

// The legend is made before bands_ is constructed, since legend_ is declared first; its
// constructor may only bind the reference, not read it.
CSpeedStrip::CSpeedStrip(QWidget* parent) : QAbstractScrollArea(parent), legend_(new StripLegend(bands_, this)) {
  setAccessibleName(QStringLiteral("各字用时"));
  // Room for one legend line until PlaceLegend measures how many the width needs.
  setViewportMargins(0, kLegendHeight, 0, 0);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setBackgroundRole(QPalette::Base);
  // starts_ has one element more than there are entries, so an empty strip still holds its end
  // offset, 0.
  starts_.push_back(0);
}

QColor CSpeedStrip::BandColour(int band) {
  return QColor(band >= 0 && band < kt::kSpeedBands ? kBandColours[band] : kNoTimeColour);
}

void CSpeedStrip::SetTimes(std::vector<kt::TypedTime> times) {
  // The bands are worked out from the whole run first, because each entry below is judged against
  // them.
  bands_ = kt::BandsOf(times);
  text_.clear();
  starts_.assign(1, 0);
  ms_.clear();
  band_.clear();
  cellWidths_.clear();
  starts_.reserve(times.size() + 1);
  ms_.reserve(times.size());
  band_.reserve(times.size());
  cellWidths_.reserve(times.size());
  // Mostly one character each, as the article keeps them.
  text_.reserve(static_cast<qsizetype>(times.size()) + 16);
  for (const kt::TypedTime& t : times) {
    for (std::size_t i = 0; i < t.text.size();) {
      const std::size_t width = kt::gbk::CharWidthAt(t.text, i);
      const char32_t u = width == 2 ? kt::gbk::CellToUnicode(static_cast<unsigned char>(t.text[i]),
                                                             static_cast<unsigned char>(t.text[i + 1]))
                                    : kt::gbk::CellToUnicode(static_cast<unsigned char>(t.text[i]));
      // A character beyond U+FFFF takes two UTF-16 units. The offsets in starts_ count units, not
      // characters.
      if (QChar::requiresSurrogates(u)) {
        text_.append(QChar(QChar::highSurrogate(u)));
        text_.append(QChar(QChar::lowSurrogate(u)));
      } else {
        text_.append(QChar(static_cast<char16_t>(u)));
      }
      i += width;
    }
    // The end of this entry is the start of the next: entries of one and two characters, one unit
    // each, give 0, 1, 3.
    starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    ms_.push_back(t.ms);
    band_.push_back(static_cast<std::int8_t>(kt::BandOf(bands_, t.ms)));
    cellWidths_.push_back(kt::StripCellWidth(t.text));
  }
  // Forced, because the cells are new even when the width is the same as before.
  LayOut(true);
  // New limits may need another number of legend lines, which moves the top of the viewport.
  PlaceLegend();
  legend_->update();
  viewport()->update();
}

// An index outside the entries throws std::out_of_range; a negative one does too, as the cast
// makes it huge.
int CSpeedStrip::BandAt(int index) const { return band_.at(static_cast<std::size_t>(index)); }

// The string borrows text_'s memory instead of copying it, so it must not be kept past the next
// SetTimes.
QString CSpeedStrip::TextOf(std::size_t index) const {
  return QString::fromRawData(text_.constData() + starts_[index], starts_[index + 1] - starts_[index]);
}

void CSpeedStrip::LayOut(bool force) {
  const int width = viewport()->width() - 2 * kMargin;
  if (!force && width == laidOutWidth_) return;
  laidOutWidth_ = width;
  layout_ = kt::LayOutStrip(cellWidths_, width);
  UpdateScrollBar();
}

void CSpeedStrip::UpdateScrollBar() {
  const int content = layout_.Rows() * kt::kStripRowHeight + 2 * kMargin;
  // The range is what does not fit: content 500 high in a viewport of 300 scrolls from 0 to 200.
  verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(kt::kStripRowHeight);
}

void CSpeedStrip::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  PlaceLegend();
  LayOut(false);
  // LayOut returns early when the width is unchanged, yet a new height alone changes the range and
  // the page step.
  UpdateScrollBar();
}

void CSpeedStrip::PlaceLegend() {
  const QRect r = contentsRect();
  const int height = static_cast<StripLegend*>(legend_)->HeightFor(r.width());
  legend_->setGeometry(r.left(), r.top(), r.width(), height);
  // Changing the margins resizes the viewport, which leads back here through resizeEvent. The
  // comparison ends that round, since contentsRect() does not depend on the viewport's margins.
  if (viewportMargins().top() != height) setViewportMargins(0, height, 0, 0);
}

QRect CSpeedStrip::CellInViewport(std::size_t index) const {
  const int row = layout_.RowOf(index);
  // The gap is taken off the width, so a point between two cells belongs to neither.
  return QRect(kMargin + layout_.x[index], kMargin + row * kt::kStripRowHeight - verticalScrollBar()->value(),
               cellWidths_[index] - kt::kStripGap, kt::kStripRowHeight);
}

QRect CSpeedStrip::CellRect(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= layout_.x.size()) return {};
  return CellInViewport(static_cast<std::size_t>(index)).translated(viewport()->geometry().topLeft());
}

int CSpeedStrip::CellAt(QPoint at) const {
  if (layout_.Rows() == 0) return -1;
  const int y = at.y() - kMargin + verticalScrollBar()->value();
  // Tested before the division, which rounds towards zero and would put a point just above the
  // first row into row 0.
  if (y < 0) return -1;
  const int row = y / kt::kStripRowHeight;
  if (row >= layout_.Rows()) return -1;
  const auto begin = layout_.x.begin() + static_cast<std::ptrdiff_t>(layout_.rowStarts[row]);
  const auto end = layout_.x.begin() + static_cast<std::ptrdiff_t>(layout_.RowEnd(row));
  // Finds the first cell starting right of the point; the one before it is the candidate. With
  // cells at 0, 20 and 45, a point at 30 finds 45 and so takes the cell at 20.
  const auto after = std::upper_bound(begin, end, at.x() - kMargin);
  if (after == begin) return -1;
  const std::size_t cell = static_cast<std::size_t>(after - layout_.x.begin()) - 1;
  // The candidate may end before the point, in a gap or past the row's last cell.
  return CellInViewport(cell).contains(at) ? static_cast<int>(cell) : -1;
}

void CSpeedStrip::paintEvent(QPaintEvent* event) {
  if (layout_.Rows() == 0) return;
  QPainter p(viewport());
  p.setFont(kt::ui::ViewFont());
  const QFontMetrics metrics(p.font());
  const int baseline = (kt::kStripRowHeight - metrics.height()) / 2 + metrics.ascent();
  const int top = event->rect().top() - kMargin + verticalScrollBar()->value();
  const int bottom = event->rect().bottom() - kMargin + verticalScrollBar()->value();
  // The top margin makes the first value negative when the strip is scrolled to its start.
  const int firstRow = std::max(0, top / kt::kStripRowHeight);
  const int lastRow = std::min(layout_.Rows() - 1, bottom / kt::kStripRowHeight);
  // Stands for no pen set yet, so the first cell sets its colour; after that the pen changes only
  // where the band does.
  int pen = -2;
  for (int row = firstRow; row <= lastRow; ++row) {
    const int y = kMargin + row * kt::kStripRowHeight - verticalScrollBar()->value() + baseline;
    for (std::size_t cell = layout_.rowStarts[row], end = layout_.RowEnd(row); cell < end; ++cell) {
      if (band_[cell] != pen) {
        pen = band_[cell];
        p.setPen(BandColour(pen));
      }
      p.drawText(kMargin + layout_.x[cell], y, TextOf(cell));
    }
  }
}

bool CSpeedStrip::viewportEvent(QEvent* event) {
  // The viewport can change width while the strip keeps its size, as when the scroll bar appears.
  if (event->type() == QEvent::Resize) LayOut(false);
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int cell = CellAt(help->pos());
    if (cell < 0) {
      QToolTip::hideText();
      event->ignore();
      return true;
    }
    const std::string tip = kt::EntryTimeTip(TextOf(static_cast<std::size_t>(cell)).toStdString(), ms_[cell]);
    // With the cell's rectangle given, Qt hides the tip once the mouse leaves that cell.
    QToolTip::showText(help->globalPos(), QString::fromStdString(tip), viewport(),
                       CellInViewport(static_cast<std::size_t>(cell)));
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

QSize CSpeedStrip::sizeHint() const { return QSize(640, 240); }
