/*
 * Shows how far a course has come: counts, a map with one cell per entry, and a chart of the
 * entries learnt each day. Choosing a course or changing the speed leads to ShowCourse, which
 * fills all three. It takes the live course from the practice view if that is the one chosen, else
 * loads it from the history. The map keeps a pointer to the course while the chart keeps its own
 * list of days, so the course has to outlive its time on the map.
 */
#include "ui/course/course_progress.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "core/course/course_session.h"
#include "store/history_store.h"
#include "ui/common/practice_view.h"
#include "ui/course/course_practice.h"

namespace kt::ui {
namespace {

// The labels "30 天前" and "最近 30 天" spell this number out and have to change with it.
constexpr int kChartDays = 30;

}  // namespace

CourseMap::CourseMap(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("课程全图"));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // The scroll area asks for the height that fits its width, so the cells wrap and scroll only
  // downwards.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// Takes no copy. Null clears the map to the plain background; the geometry is renewed because
// another number of entries needs another height.
void CourseMap::SetCourse(const Course* course) {
  course_ = course;
  updateGeometry();
  update();
}

// New and learning entries have one colour each; only learnt ones are graded by stability. The
// limits belong to the darker side: 6.9 is light green, 7 is middle green, 30 is dark.
QColor CourseMap::CellColour(const CourseItemState& s) {
  switch (s.stage) {
    case CourseStage::New: return {220, 220, 220};
    case CourseStage::Learning: return {245, 160, 40};
    case CourseStage::Review: break;
  }
  // Learnt: the longer the memory holds, the darker the green.
  if (s.memory.stability < 7) return {150, 215, 140};
  if (s.memory.stability < 30) return {70, 170, 80};
  return {20, 110, 40};
}

// Larger courses get smaller cells to keep the map's height down: 2000 entries still get 8 pixels,
// 2001 get 4, and 20001 get 3.
int CourseMap::cellSize() const {
  const std::size_t n = course_ ? course_->entries.size() : 0;
  return n <= 2000 ? 8 : n <= 20000 ? 4 : 3;
}

// Rounds the rows up so that a part-filled last row has room. 1000 entries at width 480 make 60
// cells a row, so 17 rows and 136 pixels. The row length must be worked out as in paintEvent, or
// the last rows would be cut off. A width below one cell still counts as one per row.
int CourseMap::heightForWidth(int width) const {
  const std::size_t n = course_ ? course_->entries.size() : 0;
  const int s = cellSize();
  const std::size_t perRow = static_cast<std::size_t>(std::max(1, width / s));
  return static_cast<int>((n + perRow - 1) / perRow) * s;
}

QSize CourseMap::sizeHint() const { return {480, heightForWidth(480)}; }

void CourseMap::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().window());
  if (!course_) return;
  const int s = cellSize();
  const int perRow = std::max(1, width() / s);
  // Only the rows touched by the exposed area are drawn, which keeps scrolling cheap on a large
  // course.
  const int firstRow = event->rect().top() / s, lastRow = event->rect().bottom() / s;
  for (int row = firstRow; row <= lastRow; ++row)
    for (int col = 0; col < perRow; ++col) {
      const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(perRow) + col;
      // Indexes only grow from here on, so the first one past the end finishes the paint.
      if (i >= course_->entries.size()) return;
      // The retired list may be shorter than the entries; an entry beyond its end counts as not
      // retired. A retired entry leaves its cell blank, so the others keep their places.
      if (i < course_->retired.size() && course_->retired[i]) continue;
      // One pixel less than the cell each way leaves a gap between neighbours.
      painter.fillRect(col * s, row * s, s - 1, s - 1, CellColour(course_->states[i]));
    }
}

LearntChart::LearntChart(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("每天学会的词条"));
  setMinimumHeight(100);
}

void LearntChart::SetDays(std::vector<std::pair<int, int>> days, int today) {
  days_ = std::move(days);
  today_ = today;
  update();
}

void LearntChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // Both ends count: with today at 100 the chart starts at 71, which makes 30 days.
  const int first = today_ - kChartDays + 1;
  // Starts at 1 so that the bar height below never divides by zero when nothing was learnt.
  int most = 1;
  for (const auto& [day, n] : days_)
    if (day >= first) most = std::max(most, n);
  const int base = height() - 16;
  const double step = width() / static_cast<double>(kChartDays);
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, base, width(), 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("30 天前"));
  painter.drawText(QRect(0, base, width(), 16), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("今天"));
  painter.drawText(QRect(2, 0, width(), 14), Qt::AlignLeft | Qt::AlignTop, QString::number(most));
  for (const auto& [day, n] : days_) {
    if (day < first || day > today_) continue;
    // The tallest bar stops 16 pixels below the top, clear of the number there. At height 100 the
    // base is 84, so the highest count gets 68 pixels and half of it 34.
    const int h = static_cast<int>((base - 16) * static_cast<double>(n) / most);
    // At width 600 each day has 20 pixels and its bar 18, one pixel in from either side; a narrow
    // chart still gets bars one pixel wide.
    painter.fillRect(QRectF((day - first) * step + 1, base - h, std::max(1.0, step - 2), h), QColor(70, 170, 80));
  }
  painter.drawLine(0, base, width(), base);
}

CCourseProgress::CCourseProgress(HistoryStore& history, PracticeView& view, QWidget* parent)
    : QDialog(parent), history_(history), view_(view), courses_(history.Courses()) {
  setWindowTitle(QStringLiteral("学码进度"));
  setAccessibleName(windowTitle());
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  chooser_ = new QComboBox(this);
  chooser_->setAccessibleName(QStringLiteral("课程"));
  for (const CourseListing& c : courses_)
    chooser_->addItem(QStringLiteral("%1（%2 条）").arg(QString::fromStdString(c.name)).arg(c.items));
  form->addRow(QStringLiteral("课程："), chooser_);
  speed_ = new QSpinBox(this);
  // Has to come before setValue: a spin box starts with a range of 0 to 99 and would cut a stored
  // 150 down to 99.
  speed_->setRange(5, 300);
  speed_->setSingleStep(5);
  speed_->setSuffix(QStringLiteral(" 字/分"));
  speed_->setValue(history.CourseTargetSpeed());
  speed_->setAccessibleName(QStringLiteral("学码目标速度"));
  form->addRow(QStringLiteral("目标速度："), speed_);
  layout->addLayout(form);
  counts_ = new QLabel(this);
  counts_->setWordWrap(true);
  layout->addWidget(counts_);
  layout->addWidget(
      new QLabel(QStringLiteral("全部词条（按常用程度）：灰 未开始　橙 正在学　绿 已学会，越深记得越牢"), this));
  // Made without a parent, as setWidget below hands it to the scroll area, which then owns it.
  map_ = new CourseMap;
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(map_);
  scroll->setWidgetResizable(true);
  scroll->setMinimumHeight(160);
  layout->addWidget(scroll, 1);
  layout->addWidget(new QLabel(QStringLiteral("每天学会的词条（最近 30 天）："), this));
  chart_ = new LearntChart(this);
  layout->addWidget(chart_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(560, 520);
  // The course in practice first, else the oldest.
  int initial = 0;
  if (CourseSession* course = view_.course())
    for (std::size_t i = 0; i < courses_.size(); ++i)
      if (courses_[i].id == course->course().id) initial = static_cast<int>(i);
  chooser_->setCurrentIndex(initial);
  if (courses_.empty()) {
    counts_->setText(QStringLiteral("还没有学码课程：用“文件 > 导入输入法码表…”导入你所用输入法的码表。"));
    chooser_->setEnabled(false);
    scroll->hide();
    chart_->hide();
  } else {
    // Called directly because the chooser is not connected yet, and it would send no signal anyway
    // if its index did not change.
    ShowCourse(initial);
  }
  // Connected after the first values are set, so that filling the window neither loads a course
  // twice nor writes the speed back to the history.
  connect(chooser_, &QComboBox::currentIndexChanged, this, &CCourseProgress::ShowCourse);
  connect(speed_, &QSpinBox::valueChanged, this, [this](int speed) {
    history_.SetCourseTargetSpeed(speed);
    if (CourseSession* course = view_.course()) course->schedule().SetTargetSpeed(speed);
    // The counts are worked out with the speed in the box, so they are made again for the course
    // on show.
    ShowCourse(chooser_->currentIndex());
  });
}

void CCourseProgress::ShowCourse(int index) {
  // A chooser with no entries gives -1, which is how a speed change without any course ends here.
  if (index < 0 || index >= static_cast<int>(courses_.size())) return;
  const CourseListing& listing = courses_[static_cast<std::size_t>(index)];
  // The course in practice shows as it stands now; another as kept.
  const Course* course = nullptr;
  int today = 0;
  if (CourseSession* practised = view_.course(); practised && practised->course().id == listing.id) {
    course = &practised->course();
    today = practised->schedule().today();
  } else {
    int lastDay = 0;
    // Kept in a member, not a local, because the map goes on reading the course after this method
    // returns.
    loaded_ = history_.LoadCourse(listing.id, lastDay);
    if (!loaded_) return;
    course = &*loaded_;
    today = CourseTodayNow(lastDay);
  }
  Course copy = *course;  // the schedule reads states; this one must not change them
  // The schedule is a temporary one on the copy, built just to count; the one in practice is left
  // alone.
  const CourseCounts c = CourseSchedule(copy, today, speed_->value()).Counts();
  counts_->setText(QStringLiteral("已学会 %1 条　正在学 %2 条　未开始 %3 条\n今天已复习 %4 条，还要复习 %5 条")
                       .arg(c.learnt)
                       .arg(c.learning)
                       .arg(c.notStarted)
                       .arg(c.reviewedToday)
                       .arg(c.dueToday));
  // Given the course itself and not the copy, which ends with this method.
  map_->SetCourse(course);
  chart_->SetDays(history_.LearntPerDay(listing.id), today);
}

}  // namespace kt::ui
