#pragma once
// "学码进度": how far the learner is in a course. The counts of learnt,
// learning and not started items and of today's reviews, a picture of the
// whole course in rank order (a cell an item, coloured by its state), a
// chart of the items learnt per day, and the target speed.

#include <QDialog>
#include <optional>
#include <vector>

#include "core/course/course_item.h"
#include "store/course_rows.h"

class PracticeView;
class QComboBox;
class QLabel;
class QSpinBox;

namespace kt {
class HistoryStore;
}

namespace kt::ui {

// The course, one small cell an item in rank order: not started grey,
// learning orange, learnt green, darker as its memory holds longer.
class CourseMap : public QWidget {
  Q_OBJECT
 public:
  explicit CourseMap(QWidget* parent = nullptr);
  void SetCourse(const Course* course);
  // The colour of an item's cell.
  static QColor CellColour(const CourseItemState& state);
  int cellSize() const;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Course* course_ = nullptr;
};

// Items first learnt per day over the last 30 days, as bars.
class LearntChart : public QWidget {
  Q_OBJECT
 public:
  explicit LearntChart(QWidget* parent = nullptr);
  void SetDays(std::vector<std::pair<int, int>> days, int today);
  QSize sizeHint() const override { return {420, 120}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<std::pair<int, int>> days_;
  int today_ = 0;
};

class CCourseProgress : public QDialog {
  Q_OBJECT
 public:
  CCourseProgress(HistoryStore& history, PracticeView& view, QWidget* parent = nullptr);

  QLabel* counts() const { return counts_; }
  CourseMap* map() const { return map_; }
  QSpinBox* targetSpeed() const { return speed_; }

 private:
  void ShowCourse(int index);

  HistoryStore& history_;
  PracticeView& view_;
  std::vector<CourseListing> courses_;
  std::optional<Course> loaded_;  // a course not in practice, read for the window
  QComboBox* chooser_;
  QLabel* counts_;
  QSpinBox* speed_;
  CourseMap* map_;
  LearntChart* chart_;
};

}  // namespace kt::ui
