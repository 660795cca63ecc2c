// The record window over a history of finished runs: the list, the charts'
// series, the chosen run's curve, the most-missed list, the empty history
// and the CSV export; the charts as drawn: round axes, every point inside
// the plot and seen, a single run too; why a run's overspend list is empty.
#include <QChartView>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QValueAxis>
#include <QtTest>
#include <cmath>
#include <limits>

#include "core/history/speed_bands.h"
#include "core/practice/typing_times.h"
#include "core/setup/practice_settings.h"
#include "core/text/gbk.h"
#include "store/history_store.h"
#include "ui/history/keyboard_picture.h"
#include "ui/history/record_window.h"
#include "ui/history/speed_strip.h"

using namespace kt;

namespace {

// The run list's columns.
constexpr int kRunColumns = 14;

RunRecord FinishedRun(std::time_t start, int kind, float typed, float valid, float average, float top) {
  RunRecord run;
  run.startUtc = start;
  run.endUtc = start + 120;
  gmtime_r(&run.startUtc, &run.startLocal);
  gmtime_r(&run.endUtc, &run.endLocal);
  run.practiceKind = kind;
  run.material = kind == kArticlePractice ? "test.txt" : "1jm.uuu";
  run.elapsedSeconds = 120;
  run.typedChars = typed;
  run.validChars = run.scoredChars = valid;
  run.averageSpeed = average;
  run.topSpeed = top;
  run.speedSamples = {top, average};
  run.keysPerChar = 2;
  MissTally t;
  t.item = gbk::FromUtf8("键");
  t.asked = 4;
  t.missed = 3;
  t.wrongTexts = {{gbk::FromUtf8("建"), 2}};
  run.tallies = {t};
  return run;
}

QList<QPointF> Points(QChartView* view, const QString& name) {
  for (QAbstractSeries* s : view->chart()->series())
    if (s->name() == name) return static_cast<QLineSeries*>(s)->points();
  return {};
}

// The labels drawn beside an axis of a chart, in the order of their values:
// the text items left of the plot (the y axis) or in the first row below it
// (the x axis, above its title and the legend).
QStringList DrawnAxisLabels(QChartView* view, Qt::Orientation orientation) {
  const QRectF plot = view->chart()->mapRectToScene(view->chart()->plotArea());
  std::vector<std::pair<QRectF, QString>> found;
  for (QGraphicsItem* item : view->scene()->items()) {
    auto* text = dynamic_cast<QGraphicsTextItem*>(item);
    if (!text || !text->isVisible() || text->toPlainText().isEmpty()) continue;
    const QRectF r = text->sceneBoundingRect();
    if (orientation == Qt::Vertical ? r.right() <= plot.left() && r.center().y() >= plot.top() - r.height() &&
                                          r.center().y() <= plot.bottom() + r.height() && r.height() < r.width() * 4
                                    : r.top() >= plot.bottom() && r.center().x() >= plot.left() - r.width() &&
                                          r.center().x() <= plot.right() + r.width())
      found.emplace_back(r, text->toPlainText());
  }
  if (orientation == Qt::Horizontal && !found.empty()) {
    const double firstRow = std::min_element(found.begin(), found.end(), [](auto& a, auto& b) {
                              return a.first.top() < b.first.top();
                            })->first.top();
    std::erase_if(found, [&](auto& f) { return f.first.top() > firstRow + 2; });
  }
  std::sort(found.begin(), found.end(), [orientation](auto& a, auto& b) {
    return orientation == Qt::Vertical ? a.first.center().y() > b.first.center().y()
                                       : a.first.center().x() < b.first.center().x();
  });
  QStringList labels;
  for (auto& f : found) labels << f.second;
  return labels;
}

// Checks that every point of every series of view lies inside the plot area
// and that the series' colour is drawn there; fails with the chart's title.
void CheckPointsDrawnInsidePlot(QChartView* view, int expectedPoints) {
  QChart* chart = view->chart();
  const QString title = chart->title();
  const QImage image = view->viewport()->grab().toImage();
  int checked = 0;
  for (QAbstractSeries* abstract : chart->series()) {
    auto* series = static_cast<QLineSeries*>(abstract);
    for (const QPointF& p : series->points()) {
      const QPointF inChart = chart->mapToPosition(p, series);
      QVERIFY2(chart->plotArea().contains(inChart),
               qPrintable(QStringLiteral("%1: (%2, %3) outside the plot").arg(title).arg(p.x()).arg(p.y())));
      const QPoint at = view->mapFromScene(chart->mapToScene(inChart));
      // The series' colour at the point or a pixel beside it (antialiased edges).
      const QColor want = series->color();
      bool drawn = false;
      for (int dy = -2; dy <= 2 && !drawn; ++dy)
        for (int dx = -2; dx <= 2 && !drawn; ++dx) {
          const QPoint q = at + QPoint(dx, dy);
          if (!image.rect().contains(q)) continue;
          const QColor c = image.pixelColor(q);
          drawn =
              std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) + std::abs(c.blue() - want.blue()) <
              40;
        }
      QVERIFY2(
          drawn,
          qPrintable(QStringLiteral("%1: %2 at (%3, %4) not drawn").arg(title, series->name()).arg(p.x()).arg(p.y())));
      ++checked;
    }
  }
  QCOMPARE(checked, expectedPoints);
}

// The drawn labels of both axes, and the top label beside the top of the plot.
void CheckAxes(QChartView* view, const QStringList& x, const QStringList& y) {
  QCOMPARE(DrawnAxisLabels(view, Qt::Horizontal), x);
  QCOMPARE(DrawnAxisLabels(view, Qt::Vertical), y);
  const auto axes = view->chart()->axes(Qt::Vertical);
  QCOMPARE(axes.size(), 1);
  QCOMPARE(static_cast<QValueAxis*>(axes[0])->max(), y.back().toDouble());
}

// Dark pixels in what w draws: its text is there.
int DarkPixels(QWidget* w) {
  const QImage image = w->grab().toImage();
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 100;
  return dark;
}

QStringList Row(QTableView* table, int row) {
  QStringList cells;
  const QAbstractItemModel* m = table->model();
  for (int c = 0; c < m->columnCount(); ++c) cells << m->index(row, c).data().toString();
  return cells;
}

}  // namespace

class RecordWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void twoFinishedRunsAppearWithTheirFigures() {
    HistoryStore store(dir_.filePath(QStringLiteral("two.sqlite")), {});
    QVERIFY(store.Record(FinishedRun(1'800'000'000, kArticlePractice, 100, 90, 45, 60)));
    // The newer run with the coding coach's figure, the older without.
    RunRecord coached = FinishedRun(1'800'086'400, kArticlePractice, 200, 190, 55.5f, 72);
    coached.keysPerChar = 3.25;
    coached.bestKeysPerChar = 1.5;
    QVERIFY(store.Record(coached));
    CRecordWindow window(store, kt::WorkFolder(QDir::tempPath().toStdString()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.runList()->model()->rowCount(), 2);
    // Newest first, as shown.
    QCOMPARE(Row(window.runList(), 0), (QStringList{"2027-01-16 08:00:00", "文章练习", "test.txt", "2.0", "55.5",
                                                    "95.0%", "3.25", "1.50", "—", "0", "0", "—", "—", "0"}));
    QCOMPARE(Row(window.runList(), 1), (QStringList{"2027-01-15 08:00:00", "文章练习", "test.txt", "2.0", "45.0",
                                                    "90.0%", "2.00", "", "—", "0", "0", "—", "—", "0"}));
    QVERIFY(!window.findChild<QLabel*>()->isVisible());

    QCOMPARE(Points(window.speedChart(kArticlePractice), "平均速度"), (QList<QPointF>{{1, 45}, {2, 55.5}}));
    QCOMPARE(Points(window.speedChart(kArticlePractice), "最高速度"), (QList<QPointF>{{1, 60}, {2, 72}}));
    QCOMPARE(Points(window.accuracyChart(kArticlePractice), "正确率"), (QList<QPointF>{{1, 90}, {2, 95}}));
    QVERIFY(Points(window.speedChart(kDrillPractice), "平均速度").isEmpty());
    // The newest run is chosen: its 10-second speeds.
    QCOMPARE(Points(window.runCurve(), "速度（个/分）"), (QList<QPointF>{{10, 72}, {20, 55.5}}));
    window.runList()->setCurrentIndex(window.runList()->model()->index(1, 0));
    QCOMPARE(Points(window.runCurve(), "速度（个/分）"), (QList<QPointF>{{10, 60}, {20, 45}}));

    // The character missed in both runs, with the wrong text typed most.
    QTRY_COMPARE(window.missedList(kArticlePractice)->rowCount(), 1);
    // What the list shows: its first row is drawn, not only held.
    QVERIFY(window.runList()->visualRect(window.runList()->model()->index(0, 0)).isValid());
    QCOMPARE(Row(window.missedList(kArticlePractice), 0), (QStringList{"键", "", "6", "8", "建"}));
    // Shown whole at the window's own size: every column but the article's
    // empty code column lies inside the list, without scrolling.
    QTableWidget* missedList = window.missedList(kArticlePractice);
    QVERIFY(missedList->isColumnHidden(1));
    for (int c : {0, 2, 3, 4}) {
      QVERIFY2(missedList->viewport()->rect().contains(missedList->visualRect(missedList->model()->index(0, c))),
               qPrintable(QString::number(c)));
    }
    QCOMPARE(window.missedList(kDrillPractice)->rowCount(), 0);

    // The charts draw their lines: the speed chart is not blank.
    const QImage chart = window.speedChart(kArticlePractice)->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < chart.height(); y += 2)
      for (int x = 0; x < chart.width(); x += 2) colours << chart.pixel(x, y);
    QVERIFY(colours.size() > 3);
    // At the window's own size every axis label and title is drawn whole,
    // none cut short to "...".
    int labels = 0;
    for (QChartView* view : window.findChildren<QChartView*>()) {
      if (!view->isVisible()) continue;
      for (QGraphicsItem* item : view->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty()) continue;
        ++labels;
        QVERIFY2(!text->toPlainText().contains(QStringLiteral("...")) && !text->toPlainText().contains(QChar(0x2026)),
                 qPrintable(text->toPlainText()));
      }
    }
    QVERIFY(labels > 10);

    const QString csv = dir_.filePath(QStringLiteral("runs.csv"));
    QVERIFY(window.ExportCsv(csv));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains(QStringLiteral(
                 "2027-01-16 08:00:00,文章练习,test.txt,2.0,55.5,72.0,95.0,3.25,1.50,—,0,0,—,—,0,0.0\r\n")),
             qPrintable(text));
  }

  // One drill run and a few article runs: the axes read round numbers, every
  // point lies inside its plot and is drawn, the single drill run as well.
  void chartsDrawEveryPointInsideRoundAxes() {
    HistoryStore store(dir_.filePath(QStringLiteral("charts.sqlite")), {});
    // Article runs: speeds up to 128, one with the coach's entries above the
    // fewest keys, one with its fewest keys and none above them.
    QVERIFY(store.Record(FinishedRun(1'800'000'000, kArticlePractice, 100, 90, 45, 60)));
    RunRecord coached = FinishedRun(1'800'003'600, kArticlePractice, 200, 190, 55.5f, 72);
    coached.bestKeysPerChar = 2;
    coached.overspends = {{gbk::FromUtf8("山水"), "ijkl", 12, 4}};
    QVERIFY(store.Record(coached));
    RunRecord fast = FinishedRun(1'800'007'200, kArticlePractice, 300, 240, 101, 128);
    fast.bestKeysPerChar = 2;
    QVERIFY(store.Record(fast));
    // The one drill run, newest, all right, with one 10-second speed.
    RunRecord drill = FinishedRun(1'800'010'800, kDrillPractice, 20, 20, 33.3f, 47);
    drill.speedSamples = {47};
    QVERIFY(store.Record(drill));

    CRecordWindow window(store, kt::WorkFolder(QDir::tempPath().toStdString()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList percent = {"0", "20", "40", "60", "80", "100"};

    // The article runs, 1 to 3 on an axis to 4.
    CheckAxes(window.speedChart(kArticlePractice), {"0", "1", "2", "3", "4"}, {"0", "50", "100", "150"});
    CheckPointsDrawnInsidePlot(window.speedChart(kArticlePractice), 6);
    CheckAxes(window.accuracyChart(kArticlePractice), {"0", "1", "2", "3", "4"}, percent);
    CheckPointsDrawnInsidePlot(window.accuracyChart(kArticlePractice), 3);
    // The drill run chosen: its one speed at 10 s, on an axis to 20.
    CheckAxes(window.runCurve(), {"0", "5", "10", "15", "20"}, {"0", "10", "20", "30", "40", "50"});
    CheckPointsDrawnInsidePlot(window.runCurve(), 1);

    window.kindPages()->setCurrentIndex(kDrillPractice);
    QTRY_VERIFY(window.speedChart(kDrillPractice)->isVisible());
    QTRY_VERIFY(window.speedChart(kDrillPractice)->chart()->plotArea().width() > 100);
    CheckAxes(window.speedChart(kDrillPractice), {"0", "1", "2"}, {"0", "10", "20", "30", "40", "50"});
    CheckPointsDrawnInsidePlot(window.speedChart(kDrillPractice), 2);
    // 100 %: on the top of the plot, and still drawn.
    CheckAxes(window.accuracyChart(kDrillPractice), {"0", "1", "2"}, percent);
    CheckPointsDrawnInsidePlot(window.accuracyChart(kDrillPractice), 1);
  }

  // The chosen run's list of entries above the fewest keys says why it is
  // empty, and the sentence is drawn; a run with entries shows them alone.
  void anEmptyOverspendListSaysWhy() {
    HistoryStore store(dir_.filePath(QStringLiteral("overspends.sqlite")), {});
    RunRecord coached = FinishedRun(1'800'000'000, kArticlePractice, 200, 190, 55.5f, 72);
    coached.bestKeysPerChar = 2;
    coached.overspends = {{gbk::FromUtf8("山水"), "ijkl", 12, 4}};
    QVERIFY(store.Record(coached));
    RunRecord allFewest = FinishedRun(1'800'003'600, kArticlePractice, 100, 90, 45, 60);
    allFewest.bestKeysPerChar = 2;
    QVERIFY(store.Record(allFewest));
    QVERIFY(store.Record(FinishedRun(1'800'007'200, kArticlePractice, 100, 90, 45, 60)));
    QVERIFY(store.Record(FinishedRun(1'800'010'800, kDrillPractice, 20, 20, 33.3f, 47)));
    CRecordWindow window(store, kt::WorkFolder(QDir::tempPath().toStdString()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Newest first: the drill run, the article run without tables, the one
    // typed with the fewest keys, the one with an entry above them.
    const struct {
      int row;
      QString startsWith;  // empty: the list has entries and no line shows
    } rows[] = {
        {0, QStringLiteral("简码、词组练习不比较按键")},
        {1, QStringLiteral("这次练习没有算出码表的最少按键")},
        {2, QStringLiteral("这次练习没有比码表最少按键多按的字词")},
        {3, QString()},
    };
    QLabel* line = window.overspendEmptyLine();
    for (const auto& r : rows) {
      window.runList()->setCurrentIndex(window.runList()->model()->index(r.row, 0));
      QCOMPARE(window.overspendList()->rowCount(), r.startsWith.isEmpty() ? 1 : 0);
      QCOMPARE(line->isVisible(), !r.startsWith.isEmpty());
      if (r.startsWith.isEmpty()) continue;
      QVERIFY2(line->text().startsWith(r.startsWith), qPrintable(line->text()));
      QTRY_VERIFY(line->height() > 0);
      // Drawn, and whole: the wrapped sentence fits the line's height.
      QVERIFY(DarkPixels(line) > 50);
      QVERIFY(line->height() >= line->heightForWidth(line->width()));
    }
  }

  // A run of figures no run can have (a damaged or hostile file: no time,
  // infinite counts and speeds, 1e300): its cells show "—", drawn inside the
  // list, and the charts leave its points out, so that no "inf" or "nan" is
  // drawn and the axes fit the ordinary run.
  void figuresBeyondAnyRunShowAsADash() {
    HistoryStore store(dir_.filePath(QStringLiteral("hostile.sqlite")), {});
    QVERIFY(store.Record(FinishedRun(1'800'000'000, kArticlePractice, 100, 90, 45, 60)));
    const float inf = std::numeric_limits<float>::infinity();
    RunRecord hostile = FinishedRun(1'800'003'600, kArticlePractice, inf, inf, 0, inf);
    hostile.elapsedSeconds = 0;
    hostile.averageSpeed = 1e300;
    hostile.keysPerChar = -std::numeric_limits<double>::infinity();
    hostile.bestKeysPerChar = 1e300;
    QVERIFY(store.Record(hostile));
    CRecordWindow window(store, kt::WorkFolder(QDir::tempPath().toStdString()));
    window.resize(1200, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString dash = QStringLiteral("—");
    QCOMPARE(Row(window.runList(), 0), (QStringList{"2027-01-15 09:00:00", "文章练习", "test.txt", "0.0", dash, dash,
                                                    dash, dash, dash, "0", "0", dash, dash, "0"}));
    // Each dash is drawn: its cell lies in the list and holds dark pixels.
    QTableView* list = window.runList();
    const QImage drawn = list->viewport()->grab().toImage();
    for (int c = 4; c < 8; ++c) {
      const QRect cell = list->visualRect(list->model()->index(0, c));
      QVERIFY2(list->viewport()->rect().contains(cell), qPrintable(QString::number(c)));
      int darkest = 255;
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
      QVERIFY2(darkest < 128, qPrintable(QStringLiteral("column %1: darkest %2").arg(c).arg(darkest)));
    }
    for (QChartView* view : window.findChildren<QChartView*>())
      for (QGraphicsItem* item : view->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item)) {
          const QString t = text->toPlainText().toLower();
          QVERIFY2(!t.contains(QStringLiteral("inf")) && !t.contains(QStringLiteral("nan")), qPrintable(t));
        }
    // Only the ordinary run's points, on axes that fit them.
    QCOMPARE(Points(window.speedChart(kArticlePractice), "平均速度"), (QList<QPointF>{{1, 45}}));
    QCOMPARE(Points(window.accuracyChart(kArticlePractice), "正确率"), (QList<QPointF>{{1, 90}}));
    CheckAxes(window.speedChart(kArticlePractice), {"0", "1", "2"}, {"0", "10", "20", "30", "40", "50", "60"});
  }

  // A long history shows its newest runs at once and the older ones as the
  // list is scrolled down, and its charts a point a day.
  void aLongHistoryListsItsNewestRunsAndTheRestAsItScrolls() {
    HistoryStore store(dir_.filePath(QStringLiteral("long.sqlite")), {});
    // 450 article runs, one every three hours: 57 days.
    constexpr int kRuns = 450;
    for (int i = 0; i < kRuns; ++i)
      QVERIFY(store.Record(FinishedRun(1'800'000'000 + i * 10'800, kArticlePractice, 100, 90, 40 + i % 20, 70)));
    CRecordWindow window(store, kt::WorkFolder(QDir::tempPath().toStdString()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView* list = window.runList();
    const int first = list->model()->rowCount();
    QVERIFY2(first > 0 && first < kRuns, qPrintable(QString::number(first)));
    // The newest run on top, and shown in the list's first visible row.
    QCOMPARE(Row(list, 0).value(0), QStringLiteral("2027-03-12 11:00:00"));
    QCOMPARE(list->rowAt(0), 0);
    QCOMPARE(list->indexAt(QPoint(5, 5)).data().toString(), QStringLiteral("2027-03-12 11:00:00"));
    for (int tries = 0; tries < kRuns && list->model()->rowCount() < kRuns; ++tries) {
      list->scrollToBottom();
      QCoreApplication::processEvents();
    }
    QCOMPARE(list->model()->rowCount(), kRuns);
    QCOMPARE(Row(list, kRuns - 1).value(0), QStringLiteral("2027-01-15 08:00:00"));
    QCOMPARE(Points(window.speedChart(kArticlePractice), "平均速度").size(), 57);
    QCOMPARE(window.speedChart(kArticlePractice)->chart()->axes(Qt::Horizontal).value(0)->titleText(),
             QStringLiteral("天"));
  }

  // A run typed through an input method with known keys and times: the list
  // shows its figures, the speed strip draws its slow character in the slow
  // band's colour and its fast one in the fast band's, the slowest list
  // names them, and the keyboard fills its slowest key with the slow end of
  // its scale, its most missed by misses.
  void aRunsTimesAreDrawnWhereTheyWent() {
    TypingTimes t;
    const struct {
      std::int64_t ms;
      char32_t key;
      const char* commit;  // checked after the key, 10 ms later
    } steps[] = {
        {0, 'a', nullptr},     {100, 'b', nullptr},  {200, ' ', "中"},   // the first: no time
        {400, 'c', nullptr},   {500, 'd', nullptr},  {600, ' ', "人"},   // 400 ms
        {800, 'e', nullptr},   {2800, 'f', nullptr}, {2900, ' ', "慢"},  // 2 300 ms; f 2 000 ms after e
        {3000, 'g', nullptr},  {3100, ' ', "快"},                        // 200 ms
        {3300, 'h', nullptr},  {3400, ' ', "人"},                        // 300 ms
        {3500, '\b', nullptr},                                           // 人 taken back
        {3700, 'h', nullptr},  {3800, ' ', "人"},                        // 400 ms
    };
    for (const auto& step : steps) {
      t.KeyDown(step.ms, step.key);
      if (step.key == '\b') t.TakenBack(1);
      if (step.commit) t.Checked(step.ms + 10, gbk::FromUtf8(step.commit), 1, true);
    }
    t.KeyMissed('h');
    RunRecord run = FinishedRun(1'800'000'000, kArticlePractice, 5, 5, 75, 80);
    run.keystrokes = 16;
    run.typing = t.Figures(4, 5, -1);
    run.typedTimes = t.TypedTimes();
    run.itemTimes = t.ItemTimes();
    run.keyTimes = t.KeyTimes();
    HistoryStore store(dir_.filePath(QStringLiteral("times.sqlite")), {});
    QVERIFY(store.Record(run));
    // The code tables the slowest characters' codes come from.
    {
      QFile table(dir_.filePath(QStringLiteral("1jm.uuu")));
      QVERIFY(table.open(QIODevice::WriteOnly));
      table.write(QByteArray::fromStdString(gbk::FromUtf8("m   慢\r\nw   人\r\n")));
    }
    CRecordWindow window(store, kt::WorkFolder(dir_.path().toStdString()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // 16 keys over 4 s; 1 Backspace, 1 taken back; (16 − 1 − 1 × 16/5) / 16;
    // every character came alone, no pause.
    QCOMPARE(Row(window.runList(), 0).mid(8),
             (QStringList{"4.00", "1", "1", QString::number(100.0 * (16 - 1 - 16.0 / 5) / 16, 'f', 1), "0.0", "0"}));

    window.runPages()->setCurrentIndex(1);
    CSpeedStrip* strip = window.speedStrip();
    QTRY_VERIFY(strip->isVisible());
    // 中 人 慢 快 人: the 人 taken back is gone from the text.
    QCOMPARE(strip->CellCount(), 5);
    const QImage drawn = strip->grab().toImage();
    const auto pixelsOf = [&drawn](const QRect& r, const QColor& colour) {
      int n = 0;
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += drawn.pixelColor(x, y) == colour;
      return n;
    };
    const QColor slow = CSpeedStrip::BandColour(kSpeedBands - 1), fast = CSpeedStrip::BandColour(0);
    QVERIFY(pixelsOf(strip->CellRect(2), slow) > 5);  // 慢
    QCOMPARE(pixelsOf(strip->CellRect(2), fast), 0);
    QVERIFY(pixelsOf(strip->CellRect(3), fast) > 5);  // 快
    QCOMPARE(pixelsOf(strip->CellRect(3), slow), 0);
    QCOMPARE(pixelsOf(strip->CellRect(1), slow) + pixelsOf(strip->CellRect(1), fast), 0);  // 人, about the median
    // Slowest first: 慢 2 300, 人 (400, 300 taken back, 400), 快 200.
    QTableWidget* slowest = window.slowestList();
    QCOMPARE(slowest->rowCount(), 3);
    QCOMPARE(slowest->item(0, 0)->text(), QStringLiteral("慢"));
    QVERIFY(std::abs(slowest->item(0, 2)->text().toInt() - 2300) <= 30);
    QCOMPARE(slowest->item(1, 0)->text(), QStringLiteral("人"));
    QCOMPARE(slowest->item(1, 3)->text(), QStringLiteral("3"));
    // Each with its shortest code in the tables, once they are read; 快 has none.
    QVERIFY(!slowest->isColumnHidden(1));
    QTRY_VERIFY(slowest->item(0, 1) && slowest->item(1, 1));
    QCOMPARE(slowest->item(0, 1)->text(), QStringLiteral("m"));
    QCOMPARE(slowest->item(1, 1)->text(), QStringLiteral("w"));
    QCOMPARE(slowest->item(2, 1)->text(), QString());
    QVERIFY(slowest->viewport()->rect().contains(slowest->visualRect(slowest->model()->index(0, 3))));

    window.runPages()->setCurrentIndex(2);
    CKeyboardPicture* keyboard = window.keyboardPicture();
    QTRY_VERIFY(keyboard->isVisible());
    const auto fill = [keyboard](char32_t key) {
      const QImage image = keyboard->grab().toImage();
      const QRect r = keyboard->KeyRect(key);
      return image.pixelColor(r.left() + 3, r.top() + 3);  // inside the key, clear of its labels
    };
    QCOMPARE(fill(U'f'), CKeyboardPicture::ScaleColour(1));
    QCOMPARE(fill(U'q'), CKeyboardPicture::NoDataColour());
    window.keyboardFigure()->setCurrentIndex(1);
    QCOMPARE(fill(U'h'), CKeyboardPicture::ScaleColour(1));
    // The last 30 days hold no run of 2027's: no key has data.
    window.keyboardRuns()->setCurrentIndex(1);
    QCOMPARE(fill(U'h'), CKeyboardPicture::NoDataColour());
  }

  // The header's menu hides a column of the run list and shows it again:
  // the hidden column takes no room in the list as drawn.
  void aColumnIsHiddenFromTheHeadersMenu() {
    HistoryStore store(dir_.filePath(QStringLiteral("columns.sqlite")), {});
    QVERIFY(store.Record(FinishedRun(1'800'000'000, kArticlePractice, 100, 90, 45, 60)));
    CRecordWindow window(store, kt::WorkFolder(QDir::tempPath().toStdString()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView* list = window.runList();
    QHeaderView* header = list->horizontalHeader();
    const int column = 9;  // 退格
    QCOMPARE(list->model()->headerData(column, Qt::Horizontal).toString(), QStringLiteral("退格"));
    const auto toggleFromMenu = [&] {
      QTimer::singleShot(0, [column] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // Every column but the first, each checked while shown.
        QCOMPARE(menu->actions().size(), kRunColumns - 1);
        menu->actions().at(column - 1)->trigger();
        menu->close();
      });
      emit header->customContextMenuRequested(QPoint(5, 5));
    };
    toggleFromMenu();
    QVERIFY(list->isColumnHidden(column));
    QCOMPARE(header->sectionSize(column), 0);
    QCOMPARE(header->sectionViewportPosition(column + 1),
             header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1));
    toggleFromMenu();
    QVERIFY(!list->isColumnHidden(column));
    QVERIFY(header->sectionSize(column) > 0);
  }

  void anEmptyHistorySaysHowToGetOne() {
    HistoryStore store(dir_.filePath(QStringLiteral("empty.sqlite")), {});
    CRecordWindow window(store, kt::WorkFolder(QDir::tempPath().toStdString()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.runList()->model()->rowCount(), 0);
    auto* line = window.findChild<QLabel*>();
    QVERIFY(line->isVisible());
    QVERIFY(line->text().startsWith(QStringLiteral("还没有练习记录")));
  }
};

QTEST_MAIN(RecordWindowTest)
#include "record_window_test.moc"
