// The figure panels as drawn: every figure a field can be given shows whole,
// from its first character, inside the field.
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "core/practice/practice_figures.h"
#include "ui/frame/panels.h"

using namespace kt;

namespace {

// The columns of the field's text area that hold text pixels (the glyphs are
// antialiased: grey as well as black).
std::pair<int, int> InkColumns(CFigureField* field) {
  const QImage image = field->grab().toImage();
  const QRect area = field->TextArea();
  int left = -1, right = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 180) {
        if (left < 0) left = x;
        right = x;
        break;
      }
  return {left, right};
}

}  // namespace

class PanelsTest : public QObject {
  Q_OBJECT

 private slots:
  void everyFigureShowsWhole_data() {
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    using namespace StatsId;
    const int stats = int(Panel::Stats), remain = int(Panel::Remain);
    for (int id : {Average, Instant, Top, Valid, Typed, Elapsed, Keystrokes, KeysPerSecond})
      QTest::addRow("stats %d widest", id) << stats << id << QString::fromStdString(WidestPanelText(Panel::Stats, id));
    for (int id : {RemainId::Time, RemainId::Count})
      QTest::addRow("remain %d widest", id)
          << remain << id << QString::fromStdString(WidestPanelText(Panel::Remain, id));
    // Figures seen cut on screen, and the reset texts.
    QTest::newRow("speed 126.0") << stats << int(Top) << QStringLiteral("126.0个/分");
    QTest::newRow("keys per second 512.8") << stats << int(KeysPerSecond) << QStringLiteral("512.8个/秒");
    QTest::newRow("remaining 5967 s") << remain << int(RemainId::Time) << QStringLiteral("5967秒");
    QTest::newRow("remaining 9998.0") << remain << int(RemainId::Count) << QStringLiteral("9998.0");
    QTest::newRow("reset keystrokes") << stats << int(Keystrokes) << QStringLiteral("0个");
    QTest::newRow("reset elapsed") << stats << int(Elapsed) << QStringLiteral("0分0秒");
  }

  void everyFigureShowsWhole() {
    QFETCH(int, panel);
    QFETCH(int, id);
    QFETCH(QString, text);
    std::unique_ptr<CFigurePanel> p(Panel(panel) == Panel::Stats ? MakeStatsPanel(nullptr) : MakeRemainPanel(nullptr));
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.get()));
    CFigureField* field = p->Field(id);
    QVERIFY(field);
    // A long figure first, as a run writes them one after another.
    p->SetText(id, QString::fromStdString(WidestPanelText(Panel(panel), id)) + QStringLiteral("99"));
    p->SetText(id, text);
    QCOMPARE(field->text(), text);
    const int advance = field->fontMetrics().horizontalAdvance(text);
    QVERIFY2(advance <= field->TextArea().width(), qPrintable(text));
    // What is drawn: ink from the start of the text area across the whole
    // advance of the text, and nothing outside the field.
    const auto [left, right] = InkColumns(field);
    QVERIFY2(left >= 0, qPrintable(text));
    QVERIFY2(left <= field->TextArea().left() + 3,
             qPrintable(QStringLiteral("%1: ink starts at %2").arg(text).arg(left)));
    QVERIFY2(right - left + 1 >= advance - 4,
             qPrintable(QStringLiteral("%1: ink %2 px, text %3 px").arg(text).arg(right - left + 1).arg(advance)));
    QVERIFY(right < field->width());
    // The field lies inside its panel.
    QVERIFY(p->rect().contains(field->geometry()));
  }

  void widenedFieldsPushWhatFollowsOnTheirLine() {
    std::unique_ptr<CFigurePanel> p(MakeRemainPanel(nullptr));
    CFigureField* time = p->Field(RemainId::Time);
    CFigureField* count = p->Field(RemainId::Count);
    QVERIFY(time->geometry().right() < count->geometry().left());
    for (QLabel* label : p->findChildren<QLabel*>())
      QVERIFY(!label->geometry().intersects(time->geometry()) && !label->geometry().intersects(count->geometry()));
  }
};

QTEST_MAIN(PanelsTest)
#include "panels_test.moc"
