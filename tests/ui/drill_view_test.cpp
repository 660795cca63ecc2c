// The drill in the main window: code entry through key events, text entry
// through input-method commits, the panels, the commands, the report.
#include <QAction>
#include <QDialog>
#include <QScrollBar>
#include <QtTest>

#include "core/practice/panel_sink.h"
#include "core/text/gbk.h"
#include "ui/common/command_table.h"
#include "ui/drill/pro_exercise_view.h"
#include "ui/frame/main_frame.h"
#include "ui_test_support.h"

using namespace kt;

// Plays the drill through the real window: keys for code entry, input-method commits for text
// entry, then checks the items, the panels, the command states and the painted pixels. The shared
// folder holds a table with one entry, so the right answer is known for whichever item comes up.
// Stopping a run opens a question and then a report, and their answers are queued before the
// command is triggered. Item positions are page coordinates, while a grabbed image starts at the
// top of the viewport.
class DrillViewTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WorkingFolder> folder_;

  std::unique_ptr<CMainFrame> Open(int ime) { return OpenDrillFrame(ime, QSize(800, 600)); }
  static CProExerciseView* View(CMainFrame& f) { return qobject_cast<CProExerciseView*>(f.view()); }

 private slots:
  void initTestCase() {
    folder_ = std::make_unique<WorkingFolder>();
    // One level-1 entry: every item asks 一 with the code a.
    folder_->WriteGbk(QStringLiteral("1jm.uuu"), QStringLiteral("a   一\r\n"));
  }
  void cleanupTestCase() { folder_.reset(); }

  // Before the first answer there is no run, so neither Stop nor Restart is enabled.
  void titleAndCommandStates() {
    auto frame = Open(kOrvelIme);
    QVERIFY(frame);
    QCOMPARE(frame->windowTitle(), QStringLiteral("Orvel打字练习-一级简码  - kt"));
    for (int id : {CommandId::ManuscriptMode, CommandId::ComparisonMode, CommandId::FreeMode, CommandId::Save,
                   CommandId::ChooseManuscript, CommandId::Stop, CommandId::Restart})
      QVERIFY2(!frame->Action(id)->isEnabled(), qPrintable(QString::number(id)));
    QVERIFY(frame->Action(CommandId::LoopPractice)->isChecked());
    QVERIFY(frame->Action(CommandId::SetLimits)->isEnabled());
  }

  void answersStayInViewWhileTheReportIsOpen() {
    auto frame = Open(kOrvelIme);
    QVERIFY(frame);
    CProExerciseView* view = View(*frame);
    // A space ends each code: the first item is answered a, which is right, and the second b,
    // which is wrong.
    QTest::keyClicks(view, QStringLiteral("a b "));
    const auto& wrong = view->practice().items()[1];
    // A point inside the error bar on the second item's answer line. The scroll value is
    // subtracted to turn the page position into one in the grabbed viewport.
    const QPoint bar(wrong.x + 4, wrong.y + 17 + 8 - view->verticalScrollBar()->value());
    QCOMPARE(view->viewport()->grab().toImage().pixelColor(bar), QColor(255, 0, 0));
    QColor duringReport, afterReport;
    ModalAnswerer answers;
    answers.ThenAnswer(true);
    // The first box is the question, answered yes above; this second one is the report. The colour
    // must be sampled here, before accept closes it.
    answers.Then([&](QWidget* box) {
      // Lets pending events run first, so that a wipe already under way would show in the sample.
      QApplication::processEvents();
      duringReport = view->viewport()->grab().toImage().pixelColor(bar);
      static_cast<QDialog*>(box)->accept();
    });
    frame->Action(CommandId::Stop)->trigger();
    QTRY_COMPARE(answers.pending(), 0);
    QApplication::processEvents();
    afterReport = view->viewport()->grab().toImage().pixelColor(bar);
    // The user looks the answers over while the report is open; the page is
    // wiped when it closes.
    QCOMPARE(duringReport, QColor(255, 0, 0));
    QCOMPARE(afterReport, QColor(191, 191, 191));
  }

  void codeEntryThroughKeys() {
    auto frame = Open(kOrvelIme);
    QVERIFY(frame);
    CProExerciseView* view = View(*frame);
    QTest::keyClicks(view, QStringLiteral("a b "));
    QCOMPARE(view->practice().currentItem(), 2);
    QVERIFY(view->practice().items()[0].correct);
    QVERIFY(!view->practice().items()[1].correct);
    QCOMPARE(frame->statsPanel()->Text(StatsId::Typed), QStringLiteral("2.0"));
    QCOMPARE(frame->statsPanel()->Text(StatsId::Valid), QStringLiteral("1.0"));
    // The spaces count as keystrokes: a, space, b, space make 4 for two answers.
    QCOMPARE(frame->statsPanel()->Text(StatsId::Keystrokes), QStringLiteral("4"));
    QVERIFY(frame->Action(CommandId::Stop)->isEnabled());
    // The wrong item shows its error bar: red on its answer line.
    const auto& wrong = view->practice().items()[1];
    const QImage image = view->viewport()->grab().toImage();
    // No scroll value is subtracted, so this relies on the page still being at its top.
    QCOMPARE(image.pixelColor(wrong.x + 1, wrong.y + 17 + 1), QColor(255, 0, 0));

    // Chinese typed for a code: the note, once for this item.
    ModalAnswerer note;
    note.ThenAcceptMessage();
    // Two characters arrive in one commit, but only one note may appear; the lists compared below
    // would hold a second.
    CommitText(view, QStringLiteral("一二"));
    QTRY_COMPARE(note.pending(), 0);
    QCOMPARE(note.captions, QStringList{QStringLiteral("注意")});
    QCOMPARE(note.texts, QStringList{QStringLiteral("请将输入法设成英文输入\n并且是小写状态")});

    // Stop with Yes: the report, and no score file.
    ModalAnswerer stop;
    stop.ThenAnswer(true);
    stop.ThenAcceptMessage();
    frame->Action(CommandId::Stop)->trigger();
    QTRY_COMPARE(stop.pending(), 0);
    // Entry 0 is the question and entry 1 the report. value() gives an empty string when the entry
    // is absent, so the test fails instead of reading past the end.
    QCOMPARE(stop.captions.value(1), QStringLiteral("成绩报告"));
    QVERIFY(stop.texts.value(1).startsWith(QStringLiteral("测试结束，")));
    QVERIFY(!QFile::exists(folder_->FilePath(QStringLiteral("score.sco"))));
    QCOMPARE(view->practice().currentItem(), 0);
    QVERIFY(frame->Action(CommandId::Restart)->isEnabled());
    frame->Action(CommandId::Restart)->trigger();
    // Restart is offered after a stop, and using it disables it again.
    QVERIFY(!frame->Action(CommandId::Restart)->isEnabled());
  }

  void textEntryThroughCommits() {
    auto frame = Open(kOtherIme);
    QVERIFY(frame);
    CProExerciseView* view = View(*frame);
    CommitText(view, QStringLiteral("一"));
    // Text entry needs no space: each commit of one character settles an item. Every item asks 一,
    // so 二 is wrong.
    CommitText(view, QStringLiteral("二"));
    QTest::keyClicks(view, QStringLiteral("a"));  // full-width a: two bytes, wrong
    QCOMPARE(view->practice().currentItem(), 3);
    QVERIFY(view->practice().items()[0].correct);
    QVERIFY(!view->practice().items()[1].correct);
    QVERIFY(!view->practice().items()[2].correct);
    QCOMPARE(frame->statsPanel()->Text(StatsId::Valid), QStringLiteral("1.0"));
    // Backspace with nothing pending goes back one item.
    QTest::keyClick(view, Qt::Key_Backspace);
    // Three answers left item 3 current, so one step back is item 2.
    QCOMPARE(view->practice().currentItem(), 2);
  }

  void followsTheAnswersDownThePage() {
    auto alone = OpenDrillView(kOrvelIme, QSize(780, 420));
    QVERIFY(alone);
    CProExerciseView* view = alone->view.get();
    // The page must be taller than the viewport, or the checks below would pass without any
    // scrolling.
    QVERIFY(view->verticalScrollBar()->maximum() > 0);
    // Each "a " answers one item, so 300 rounds from item 0 make item 300 the current one.
    for (int i = 0; i < 300; ++i) QTest::keyClicks(view, QStringLiteral("a "));
    const auto& current = view->practice().items()[300];
    const int top = view->verticalScrollBar()->value();
    // The item's top has to lie from the scroll value up to, but not including, that value plus
    // the viewport's height.
    QVERIFY(current.y >= top);
    QVERIFY(current.y < top + view->viewport()->height());
  }
};

QTEST_MAIN(DrillViewTest)
#include "drill_view_test.moc"
