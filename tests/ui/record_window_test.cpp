// The record window over a history of finished runs: the list, the charts'
// series, the chosen run's curve, the most-missed list, the empty history
// and the CSV export.
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "core/setup/practice_settings.h"
#include "core/text/gbk.h"
#include "store/history_store.h"
#include "ui/history/record_window.h"

using namespace kt;

namespace {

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
    QCOMPARE(Row(window.runList(), 0),
             (QStringList{"2027-01-16 08:00:00", "文章练习", "test.txt", "2.0", "55.5", "95.0%", "3.25", "1.50"}));
    QCOMPARE(Row(window.runList(), 1),
             (QStringList{"2027-01-15 08:00:00", "文章练习", "test.txt", "2.0", "45.0", "90.0%", "2.00", ""}));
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
    QCOMPARE(window.missedList(kArticlePractice)->rowCount(), 1);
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
    QVERIFY(text.contains(QStringLiteral("2027-01-16 08:00:00,文章练习,test.txt,2.0,55.5,72.0,95.0\r\n")));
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
