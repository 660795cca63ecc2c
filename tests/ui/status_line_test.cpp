// The status bar's one channel: which text the pane shows when the view's
// line and notices meet.
#include <QLabel>
#include <QStatusBar>
#include <QtTest>

#include "ui/frame/status_line.h"

// Plays a fixed list of view lines, notices and run starts into one StatusLine and compares the
// pane's text and tooltip after each. The steps build on one another: a view line sent under a
// notice is not shown at once, yet it must appear when the notice goes, so moving or removing a
// step changes what later ones expect.
class StatusLineTest : public QObject {
  Q_OBJECT

 private slots:
  void aNoticeStandsOverTheViewsLineUntilTheNextRun() {
    enum Op { ViewLine, Notice, RunStarts };
    const struct {
      Op op;
      const char* text;
      const char* details;
      const char* shown;
      const char* tooltip;
    } steps[] = {
        {ViewLine, "下一字：人 a", "", "下一字：人 a", ""},
        {Notice, "文稿按 UTF-8 读入，其中 2 个字符 GBK 中没有，已换成“?”。", "",
         "文稿按 UTF-8 读入，其中 2 个字符 GBK 中没有，已换成“?”。", ""},
        // The hint moves on under the notice.
        {ViewLine, "下一字：猫 无编码", "", "文稿按 UTF-8 读入，其中 2 个字符 GBK 中没有，已换成“?”。", ""},
        {RunStarts, "", "", "下一字：猫 无编码", ""},
        {ViewLine, "本次每字按键 4.00，按码表最少每字 2.00 键", "山水 ijkl：12 键，最少 4 键",
         "本次每字按键 4.00，按码表最少每字 2.00 键", "山水 ijkl：12 键，最少 4 键"},
        // A notice has no tooltip; the view's comes back with its line.
        {Notice, "练习记录未能保存（x：y）", "", "练习记录未能保存（x：y）", ""},
        {Notice, "", "", "本次每字按键 4.00，按码表最少每字 2.00 键", "山水 ijkl：12 键，最少 4 键"},
        {ViewLine, "", "", "就绪", ""},
        {RunStarts, "", "", "就绪", ""},
    };
    QStatusBar bar;
    StatusLine line(&bar);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The pane has its resting text before anything is sent, the same text an empty view line
    // brings back later.
    QCOMPARE(line.pane()->text(), QStringLiteral("就绪"));
    int i = 0;
    for (const auto& s : steps) {
      const QString text = QString::fromUtf8(s.text);
      if (s.op == ViewLine) line.ShowViewLine(text, QString::fromUtf8(s.details));
      if (s.op == Notice) line.ShowNotice(text);
      if (s.op == RunStarts) line.RunStarted();
      QVERIFY(line.pane()->isVisible());
      // The step's index is paired with the text so that a failure tells which step it was: the
      // fourth, a run start, compares as 3 with the line sent under the notice.
      QCOMPARE(std::pair(i, line.pane()->text()), std::pair(i, QString::fromUtf8(s.shown)));
      QCOMPARE(std::pair(i, line.pane()->toolTip()), std::pair(i, QString::fromUtf8(s.tooltip)));
      ++i;
    }
  }
};

QTEST_MAIN(StatusLineTest)
#include "status_line_test.moc"
