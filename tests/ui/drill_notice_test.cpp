// The drill's status line: how an answer ends while the drill waits for its
// first answer, the right code and text after a wrong one; the drill page
// itself keeps its size and place.
#include <QLabel>
#include <QtTest>

#include "fakes.h"
#include "ui/drill/pro_exercise_view.h"
#include "ui/frame/main_frame.h"
#include "ui_test_support.h"

using namespace kt;

class DrillNoticeTest : public QObject {
  Q_OBJECT

  static std::unique_ptr<CMainFrame> Open(int ime) { return OpenDrillFrame(ime, QSize(640, 480)); }

 private slots:
  void codeEntryTeachesTheAnswer() {
    WorkingFolder folder;
    folder.WriteGbk(QStringLiteral("1jm.uuu"), QStringLiteral("a   一\r\n"));
    auto frame = Open(kOrvelIme);
    QVERIFY(frame);
    QLabel* pane = MessagePane(*frame);
    QVERIFY(pane && pane->isVisible());
    QCOMPARE(pane->text(), QString::fromUtf8(kDrillCodeHelp));
    const QRect viewPlace = frame->view()->geometry();
    const QSize frameSize = frame->size();

    auto* view = qobject_cast<CProExerciseView*>(frame->view());
    QTest::keyClicks(view, QStringLiteral("b "));
    QCOMPARE(pane->text(), QStringLiteral("正确编码：a 一"));
    QTest::keyClicks(view, QStringLiteral("a"));  // typing the next item: it stays
    QCOMPARE(pane->text(), QStringLiteral("正确编码：a 一"));
    QApplication::processEvents();
    QCOMPARE(frame->view()->geometry(), viewPlace);
    QCOMPARE(frame->size(), frameSize);
    QVERIFY(pane->isVisible());
    QTest::keyClicks(view, QStringLiteral(" "));
    QCOMPARE(pane->text(), QStringLiteral("就绪"));
  }

  void textEntryTeachesToo() {
    WorkingFolder folder;
    folder.WriteGbk(QStringLiteral("1jm.uuu"), QStringLiteral("a   一\r\n"));
    auto frame = Open(kOtherIme);
    QVERIFY(frame);
    QCOMPARE(MessagePane(*frame)->text(), QString::fromUtf8(kDrillTextHelp));
    CommitText(frame->view(), QStringLiteral("二"));
    QCOMPARE(MessagePane(*frame)->text(), QStringLiteral("正确编码：a 一"));
  }

  // A character asked by its full code that has a level-1 code in the
  // tables: the line names the short code too.
  void aShorterCodeIsNamed() {
    WorkingFolder folder;
    folder.WriteGbk(QStringLiteral("1jm.uuu"), QStringLiteral("a   一\r\n"));
    folder.WriteGbk(QStringLiteral("Qmz.uuu"), QStringLiteral("abcd一\r\n"));
    auto frame = OpenDrillFrame(kOrvelIme, QSize(640, 480), true);
    QVERIFY(frame);
    auto* view = qobject_cast<CProExerciseView*>(frame->view());
    DrillState& state = PracticeTestAccess::State(view->practice());
    QCOMPARE(view->practice().StatusNotice(), std::string(kDrillCodeHelp));
    // Every item asks 一 by abcd (the entries have one layout width).
    for (DrillItem& item : state.items) item.entryIndex = 1;
    QTest::keyClicks(view, QStringLiteral("b "));
    QCOMPARE(MessagePane(*frame)->text(), QStringLiteral("正确编码：abcd 一（一级简码：a）"));
    QVERIFY(MessagePane(*frame)->isVisible());
    QTest::keyClicks(view, QStringLiteral("abcd"));
    QCOMPARE(MessagePane(*frame)->text(), QStringLiteral("就绪"));
  }
};

QTEST_MAIN(DrillNoticeTest)
#include "drill_notice_test.moc"
