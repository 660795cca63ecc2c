// The charts' value axes: the top and the tick labels for a table of
// largest values, and the rules every axis keeps over a sweep of values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/history/chart_axis.h"

namespace kt {
namespace {

using Labels = std::vector<std::string>;

struct AxisCase {
  double largest;
  AxisScale scale;
  double top;
  Labels labels;
};

TEST(ChartAxis, TopAndLabelsForLargestValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const AxisCase cases[] = {
      // The figures that read 0/28/56/84, 37/74/111 and 47/94/141 before.
      {100, AxisScale::Percent, 100, {"0", "20", "40", "60", "80", "100"}},
      {33.3, AxisScale::Amount, 40, {"0", "10", "20", "30", "40"}},
      {101, AxisScale::Amount, 120, {"0", "20", "40", "60", "80", "100", "120"}},
      {128, AxisScale::Amount, 150, {"0", "50", "100", "150"}},
      // Accuracy is 0 to 100 whatever the runs reached.
      {62.5, AxisScale::Percent, 100, {"0", "20", "40", "60", "80", "100"}},
      {0, AxisScale::Percent, 100, {"0", "20", "40", "60", "80", "100"}},
      // A largest value on a round number is the top.
      {5, AxisScale::Amount, 5, {"0", "1", "2", "3", "4", "5"}},
      {6, AxisScale::Amount, 6, {"0", "1", "2", "3", "4", "5", "6"}},
      {7, AxisScale::Amount, 8, {"0", "2", "4", "6", "8"}},
      {28, AxisScale::Amount, 30, {"0", "5", "10", "15", "20", "25", "30"}},
      {72, AxisScale::Amount, 80, {"0", "20", "40", "60", "80"}},
      {100, AxisScale::Amount, 100, {"0", "20", "40", "60", "80", "100"}},
      // Below 1, with as many decimals as the step has.
      {0.3, AxisScale::Amount, 0.3, {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25", "0.30"}},
      {0.37, AxisScale::Amount, 0.4, {"0.0", "0.1", "0.2", "0.3", "0.4"}},
      {0.004, AxisScale::Amount, 0.004, {"0.000", "0.001", "0.002", "0.003", "0.004"}},
      // Nothing to show: the axis of 1.
      {0, AxisScale::Amount, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {-3, AxisScale::Amount, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {nan, AxisScale::Amount, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {inf, AxisScale::Amount, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      // Counted things: whole steps, however few.
      {0, AxisScale::WholeAmount, 1, {"0", "1"}},
      {0.5, AxisScale::WholeAmount, 1, {"0", "1"}},
      {2, AxisScale::WholeAmount, 2, {"0", "1", "2"}},
      {3, AxisScale::WholeAmount, 3, {"0", "1", "2", "3"}},
      {11, AxisScale::WholeAmount, 12, {"0", "2", "4", "6", "8", "10", "12"}},
      {20, AxisScale::WholeAmount, 20, {"0", "5", "10", "15", "20"}},
      {61, AxisScale::WholeAmount, 80, {"0", "20", "40", "60", "80"}},
      // Huge values keep whole labels.
      {1'000'001, AxisScale::Amount, 1'200'000, {"0", "200000", "400000", "600000", "800000", "1000000", "1200000"}},
      {9.9e12,
       AxisScale::Amount,
       1e13,
       {"0", "2000000000000", "4000000000000", "6000000000000", "8000000000000", "10000000000000"}},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.largest << " scale " << static_cast<int>(c.scale));
    const ChartAxis axis = AxisFor(c.largest, c.scale);
    EXPECT_DOUBLE_EQ(axis.top, c.top);
    EXPECT_EQ(AxisLabels(axis), c.labels);
  }
}

// 1, 2 or 5 times a power of ten.
bool IsRoundStep(double step) {
  const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (std::abs(mantissa - m) < 1e-9) return true;
  return false;
}

TEST(ChartAxis, EveryAxisCoversItsValueInThreeToSixRoundSteps) {
  for (AxisScale scale : {AxisScale::Amount, AxisScale::WholeAmount}) {
    for (double largest = 0.0013; largest < 5e9; largest *= 1.0713) {
      SCOPED_TRACE(testing::Message() << largest << " scale " << static_cast<int>(scale));
      const ChartAxis axis = AxisFor(largest, scale);
      EXPECT_GE(axis.top, largest);
      EXPECT_TRUE(IsRoundStep(axis.step)) << axis.step;
      EXPECT_NEAR(axis.top, axis.intervals * axis.step, axis.step * 1e-9);
      // The next step down would have needed more than six intervals.
      EXPECT_LE(axis.intervals, 6);
      if (scale == AxisScale::WholeAmount) {
        EXPECT_GE(axis.step, 1);
        if (largest > 6) {
          EXPECT_GE(axis.intervals, 3);
        }
      } else {
        EXPECT_GE(axis.intervals, 3);
      }
      // The labels have no more decimals than the step needs.
      EXPECT_EQ(axis.decimals, axis.step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(axis.step) - 1e-9)));
    }
  }
}

}  // namespace
}  // namespace kt
