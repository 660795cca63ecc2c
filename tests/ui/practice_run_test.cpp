// A whole article practice run in the main window: typing, the panels, the
// stop with its question and report, the score file, limits and restart.
#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "core/practice/panel_sink.h"
#include "core/text/gbk.h"
#include "ui/article/kt_view.h"
#include "ui/common/command_table.h"
#include "ui/frame/main_frame.h"
#include "ui_test_support.h"

using namespace kt;

// Each test opens its own main window on files in one shared folder. Text goes in through key
// clicks and CommitText, and seconds pass by calling OnTimer() directly, so no test waits for real
// time to run. Results are read from the panel texts, the recorded message boxes and the score
// file. A ModalAnswerer must have its handlers queued before the step that opens a box.
class PracticeRunTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WorkingFolder> folder_;

  // The frame owns the window; view is a plain pointer obtained from it and must not be used once
  // the frame is gone.
  struct Window {
    std::unique_ptr<CMainFrame> frame;
    CKtView* view = nullptr;
    QString Stats(int id) const { return frame->statsPanel()->Text(id); }
    QString Remain(int id) const { return frame->remainPanel()->Text(id); }
  };

  // Opens an article practice; the default arguments mean no limit. The text is written again on
  // each call, so a test starts from the same manuscript.
  Window Open(int limitKind = kNoLimit, int minutes = 0, float count = 0) {
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("中文打字练习,abc"));
    PracticeSettings s;
    s.limitKind = limitKind;
    s.timeLimitMinutes = minutes;
    s.countLimit = count;
    s.manuscriptPath = "test.txt";
    Window w;
    w.frame = std::make_unique<CMainFrame>(s, WorkingFolder::Current());
    w.frame->OnFileNew();
    w.frame->show();
    // Read after OnFileNew(), which sets up the practice. The cast gives null for a view of
    // another class, so this helper serves article practice only.
    w.view = qobject_cast<CKtView*>(w.frame->view());
    w.view->setFocus();
    return w;
  }

 private slots:
  void initTestCase() { folder_ = std::make_unique<WorkingFolder>(); }
  void cleanupTestCase() { folder_.reset(); }
  // Runs after each test, so a score file found later was written by the test that looks for it.
  // It removes a file, not a folder of that name.
  void cleanup() { QFile::remove(folder_->FilePath(QStringLiteral("score.sco"))); }

  void startsWithToolbarPanelsAndStatusBar() {
    Window w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w.frame.get()));
    QCOMPARE(w.Stats(StatsId::Valid), QStringLiteral("0.0个"));
    QCOMPARE(w.Stats(StatsId::Typed), QStringLiteral("0.0个"));
    QCOMPARE(w.Stats(StatsId::Elapsed), QStringLiteral("0分0秒"));
    QCOMPARE(w.Stats(StatsId::Average), QStringLiteral("0.0个/分"));
    QCOMPARE(w.Stats(StatsId::Instant), QStringLiteral("0.0个/分"));
    QCOMPARE(w.Stats(StatsId::Top), QStringLiteral("0.0个/分"));
    QCOMPARE(w.Stats(StatsId::Keystrokes), QStringLiteral("0个"));
    QCOMPARE(w.Stats(StatsId::KeysPerSecond), QStringLiteral("0.0个/秒"));
    // Without a limit there is nothing to count down, so both fields stay empty rather than
    // showing zero.
    QCOMPARE(w.Remain(RemainId::Time), QString());
    QCOMPARE(w.Remain(RemainId::Count), QString());

    // Toolbar: ten buttons and three separators, in the order of the commands.
    const QList<QAction*> entries = w.frame->toolBar()->actions();
    QCOMPARE(entries.size(), 13);
    QStringList tips;
    // Writing a separator as "|" lets one string check the order and the grouping together.
    for (QAction* a : entries) tips << (a->isSeparator() ? QStringLiteral("|") : a->toolTip());
    QCOMPARE(tips.join(QLatin1Char(',')),
             QStringLiteral(
                 "打开现有文稿,保存(S),|,停止练习,重新练习,|,忽略错误,设置限制,循环练习,|,文稿方式,对照方式,自由方式"));
    QCOMPARE(w.frame->Action(CommandId::Stop)->statusTip(), QStringLiteral("停止练习"));
    // Start layout: RemainPanel under the toolbar, StatsPanel at the right.
    QCOMPARE(w.frame->dockWidgetArea(w.frame->remainDock()), Qt::TopDockWidgetArea);
    QCOMPARE(w.frame->dockWidgetArea(w.frame->statsDock()), Qt::RightDockWidgetArea);
    QCOMPARE(w.frame->toolBarArea(w.frame->toolBar()), Qt::TopToolBarArea);
    // The panels can be dragged to another edge or floated, by their grip.
    for (QDockWidget* dock : {w.frame->statsDock(), w.frame->remainDock()}) {
      QVERIFY(dock->features().testFlag(QDockWidget::DockWidgetMovable));
      QVERIFY(dock->features().testFlag(QDockWidget::DockWidgetFloatable));
      QVERIFY(dock->titleBarWidget()->height() > 0);
    }
    bool ready = false;
    // Looks through all labels of the status bar, so the check does not depend on which one holds
    // the text.
    for (QLabel* l : w.frame->statusBar()->findChildren<QLabel*>()) ready |= l->text() == QStringLiteral("就绪");
    QVERIFY(ready);

    // Command states of the article view at rest.
    QVERIFY(!w.frame->Action(CommandId::Save)->isEnabled());
    QVERIFY(!w.frame->Action(CommandId::Stop)->isEnabled());
    QVERIFY(!w.frame->Action(CommandId::Restart)->isEnabled());
    QVERIFY(w.frame->Action(CommandId::ChooseManuscript)->isEnabled());
    QVERIFY(w.frame->Action(CommandId::LoopPractice)->isChecked());
    QVERIFY(!w.frame->Action(CommandId::IgnoreErrors)->isChecked());
  }

  void escapeBeforeTypingDoesNothing() {
    Window w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w.frame.get()));
    ModalAnswerer answers;
    // The handler is bait: had a question appeared, it would have been used up and pending() would
    // be 0.
    answers.ThenAcceptMessage();
    QTest::keyClick(w.view, Qt::Key_Escape);
    // Long enough for about five polls at 20 ms each.
    QTest::qWait(100);
    QCOMPARE(answers.pending(), 1);  // no question came
    QVERIFY(!w.view->practice().run().IsRunning());
    // The accelerator takes the key: it is no keystroke of the view.
    QCOMPARE(w.view->stats().keystrokes, 0);
  }

  void typingStoppingAndTheScoreFile() {
    Window w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w.frame.get()));
    CommitText(w.view, QStringLiteral("中文"));
    QTest::keyClicks(w.view, QStringLiteral("x"));  // wrong: 打 stands there
    // Two right characters and one wrong: all three count as typed, but only two as valid.
    QCOMPARE(w.Stats(StatsId::Typed), QStringLiteral("3.0"));
    QCOMPARE(w.Stats(StatsId::Valid), QStringLiteral("2.0"));
    QVERIFY(w.view->tickTimerActive());
    QVERIFY(w.frame->Action(CommandId::Stop)->isEnabled());
    QVERIFY(!w.frame->Action(CommandId::ChooseManuscript)->isEnabled());
    // Each call counts as one second of practice.
    for (int i = 0; i < 3; ++i) w.view->OnTimer();
    QCOMPARE(w.Stats(StatsId::Elapsed), QStringLiteral("0分3秒"));

    // Esc asks; No goes on.
    ModalAnswerer refuse;
    refuse.ThenAnswer(false);
    QTest::keyClick(w.view, Qt::Key_Escape);
    QTRY_COMPARE(refuse.pending(), 0);
    QCOMPARE(refuse.captions, QStringList{QStringLiteral("停止")});
    QVERIFY(w.view->practice().run().IsRunning());
    QVERIFY(w.view->tickTimerActive());

    // Esc again, Yes: the report, then the score file.
    ModalAnswerer accept;
    // Queued in the order in which the boxes appear: the question first, then the report.
    accept.ThenAnswer(true);
    accept.ThenAcceptMessage();
    // The question box took the activation away, and Esc works as a shortcut, which needs its
    // window to be active.
    w.frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.frame.get()));
    QTest::keyClick(w.view, Qt::Key_Escape);
    QTRY_COMPARE(accept.pending(), 0);
    QCOMPARE(accept.captions, (QStringList{QStringLiteral("停止"), QStringLiteral("成绩报告")}));
    QCOMPARE(accept.texts[0], QStringLiteral("是否停止当前练习"));
    // The average uses the valid characters: 2 in 3 seconds is 2 * 60 / 3 = 40.0 a minute.
    // Counting all three typed would give 60.0.
    QCOMPARE(accept.texts[1], QStringLiteral("测试结束，你的测试成绩为：\n\n平均速度 40.0个/分  最高速度 0.0个/分"));
    QVERIFY(!w.view->practice().run().IsRunning());
    QVERIFY(!w.view->tickTimerActive());
    QVERIFY(w.frame->Action(CommandId::Restart)->isEnabled());

    QFile score(folder_->FilePath(QStringLiteral("score.sco")));
    QVERIFY(score.open(QIODevice::ReadOnly));
    const QByteArray bytes = score.readAll();
    // The file is in GBK, so the expected text is converted before the search. The counts add up:
    // 3 typed are 2 valid and 1 wrong.
    QVERIFY(
        bytes.contains(QByteArray::fromStdString(gbk::FromUtf8("#输入总字数 3.0\n#有效字数 2.0\n#错误字数 1.0\n"))));
    // The entered text closes the file, wrong character included: the x is stored as the two bytes
    // A3 F8.
    QVERIFY(bytes.endsWith(QByteArray::fromStdString(gbk::FromUtf8("中文") + "\xA3\xF8")));

    // Stopped: typing changes nothing.
    QTest::keyClicks(w.view, QStringLiteral("abc"));
    QCOMPARE(w.Stats(StatsId::Typed), QStringLiteral("3.0"));
  }

  void failedScoreWriteOffersRetryAndSaveElsewhere() {
    // A folder where score.sco belongs: the write fails, also for root.
    QVERIFY(QDir(folder_->FilePath(QString())).mkdir(QStringLiteral("score.sco")));
    // With a count limit of 2, committing two characters ends the run and goes straight to saving,
    // without a question.
    Window w = Open(kCountLimit, 0, 2);
    QVERIFY(QTest::qWaitForWindowExposed(w.frame.get()));
    const QString kept = folder_->FilePath(QStringLiteral("kept.sco"));
    QStringList boxTexts, buttons;
    QList<bool> plain;
    // Builds a handler that notes what the box shows and presses the button with the given
    // caption. The lists are captured by reference and must outlive the answerer's use of them;
    // press is copied, because the handler runs after this call has returned.
    auto failedBox = [&](const QString& press) {
      return [&, press](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box) return static_cast<QDialog*>(widget)->reject();
        // The object name that Qt gives to the text label inside a QMessageBox.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        boxTexts << (label ? label->text() : QString());
        plain << (label && label->textFormat() == Qt::PlainText);
        // Keeps the captions of the latest box only, so the comparison below sees one set of
        // buttons, not two.
        buttons.clear();
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        for (QAbstractButton* b : box->buttons())
          if (b->text() == press) b->click();
      };
    };
    auto saveAs = [](const QString& path) {
      return [path](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog) return static_cast<QDialog*>(widget)->reject();
        // Typed into the name field, as a user does.
        dialog->setDirectory(QFileInfo(path).absolutePath());
        // This edit exists in Qt's own file dialog, not in a native one. Its content is what the
        // dialog reports as the selected file, so it must be filled before done().
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
          name->setText(QFileInfo(path).fileName());
        // Called by name because done() is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "done", Q_ARG(int, QDialog::Accepted));
      };
    };
    // Four handlers for one chain of windows: the report, the failed write, the same failure after
    // the retry, and the file dialog opened by the last button.
    ModalAnswerer answers;
    answers.ThenAcceptMessage();                      // the report
    answers.Then(failedBox(QStringLiteral("重试")));  // still a folder
    answers.Then(failedBox(QStringLiteral("另存为...")));
    answers.Then(saveAs(kept));
    CommitText(w.view, QStringLiteral("中文"));
    // Reaching zero shows that all four windows came; the two box texts then confirm the second
    // failure.
    QTRY_COMPARE(answers.pending(), 0);
    QCOMPARE(boxTexts.size(), 2);
    QVERIFY(boxTexts[0].contains(QStringLiteral("score.sco")));
    // The file name and the system's reason are shown as they are, never as markup.
    QCOMPARE(plain, (QList<bool>{true, true}));
    // Both lists are sorted because the order of the buttons is not under test.
    buttons.sort();
    QStringList expected{QStringLiteral("重试"), QStringLiteral("另存为..."), QStringLiteral("放弃")};
    expected.sort();
    QCOMPARE(buttons, expected);
    QFile score(kept);
    QVERIFY(score.open(QIODevice::ReadOnly));
    QVERIFY(score.readAll().endsWith(QByteArray::fromStdString(gbk::FromUtf8("中文"))));
    QVERIFY(!w.view->practice().run().AcceptsInput());
    // cleanup() cannot remove a folder, so it is done here; left behind, it would make later score
    // writes fail. rmdir succeeds only on an empty folder.
    QVERIFY(QDir(folder_->FilePath(QString())).rmdir(QStringLiteral("score.sco")));
  }

  void countLimitStopsAtOnceAndRestartClears() {
    Window w = Open(kCountLimit, 0, 2);
    QVERIFY(QTest::qWaitForWindowExposed(w.frame.get()));
    CommitText(w.view, QStringLiteral("中"));
    // The limit of 2 less the one character entered.
    QCOMPARE(w.Remain(RemainId::Count), QStringLiteral("1.0"));
    ModalAnswerer answers;
    answers.ThenAcceptMessage();
    // This character reaches the limit, so the report opens without Esc and without a timer tick.
    CommitText(w.view, QStringLiteral("文"));
    QTRY_COMPARE(answers.pending(), 0);
    QCOMPARE(answers.captions, QStringList{QStringLiteral("成绩报告")});
    QVERIFY(answers.texts[0].startsWith(QStringLiteral("已测试完规定的字数，")));
    QVERIFY(QFile::exists(folder_->FilePath(QStringLiteral("score.sco"))));

    w.frame->Action(CommandId::Restart)->trigger();
    // The reset text carries its unit, while a running count is shown bare, as "1.0" below.
    QCOMPARE(w.Stats(StatsId::Typed), QStringLiteral("0.0个"));
    QCOMPARE(w.Stats(StatsId::Elapsed), QStringLiteral("0分0秒"));
    // Empty again, not "2.0": the remaining count appears only once typing has started.
    QCOMPARE(w.Remain(RemainId::Count), QString());
    QVERIFY(w.view->practice().run().AcceptsInput());
    CommitText(w.view, QStringLiteral("中"));
    QCOMPARE(w.Stats(StatsId::Typed), QStringLiteral("1.0"));
  }

  void timeLimitCountsDownAndStopsAtTheTick() {
    Window w = Open(kTimeLimit, 1);
    QVERIFY(QTest::qWaitForWindowExposed(w.frame.get()));
    CommitText(w.view, QStringLiteral("中"));
    for (int i = 0; i < 30; ++i) w.view->OnKeyDown({0x41, 0x1E});
    // One tick short of the one-minute limit: 60 - 59 leaves 1 second.
    for (int i = 0; i < 59; ++i) w.view->OnTimer();
    QCOMPARE(w.Remain(RemainId::Time), QStringLiteral("1秒"));
    // 30 / 59 is about 0.51, shown with one decimal.
    QCOMPARE(w.Stats(StatsId::KeysPerSecond), QStringLiteral("0.5个/秒"));  // 30 keys in 59 s
    ModalAnswerer answers;
    answers.ThenAcceptMessage();
    w.view->OnTimer();
    // Compared at once, without waiting: the report opens and is answered inside the OnTimer()
    // call above.
    QCOMPARE(answers.pending(), 0);
    QVERIFY(answers.texts[0].startsWith(QStringLiteral("测试时间已到，")));
    QCOMPARE(w.Remain(RemainId::Time), QStringLiteral("0秒"));
    // The tick's last step still ran, after the report: 30 keys in 60 s.
    QCOMPARE(w.Stats(StatsId::KeysPerSecond), QStringLiteral("0.5个/秒"));
    QCOMPARE(w.Stats(StatsId::Elapsed), QStringLiteral("1分0秒"));
  }

  void ignoreErrorsTogglesFromTheMenu() {
    Window w = Open();
    w.frame->Action(CommandId::IgnoreErrors)->trigger();
    QVERIFY(w.frame->Action(CommandId::IgnoreErrors)->isChecked());
    // With errors ignored, wrong characters count as valid too, so both figures read 2.0.
    QTest::keyClicks(w.view, QStringLiteral("xy"));  // both wrong
    QCOMPARE(w.Stats(StatsId::Typed), QStringLiteral("2.0"));
    QCOMPARE(w.Stats(StatsId::Valid), QStringLiteral("2.0"));
    // Loop practice is on from the start, so one trigger switches it off, both in the menu and in
    // the typing state.
    w.frame->Action(CommandId::LoopPractice)->trigger();
    QVERIFY(!w.frame->Action(CommandId::LoopPractice)->isChecked());
    QVERIFY(!w.view->typingState().loopPractice());
  }

  void ctrlSDoesNotTriggerSave() {
    Window w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w.frame.get()));
    QSignalSpy saved(w.frame->Action(CommandId::Save), &QAction::triggered);
    QTest::keyClick(w.view, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saved.count(), 0);
    // The key must not reach the text either: Ctrl+S neither saves nor types an s.
    QCOMPARE(w.view->typingState().enteredText().size(), 0u);
  }

  void drillViewDisablesModesAndSave() {
    QFile table(folder_->FilePath(QStringLiteral("1jm.uuu")));
    QVERIFY(table.open(QIODevice::WriteOnly));
    // Written as raw GBK bytes: the code padded to four columns, then the text.
    table.write("a   \xB0\xA1\r\n");
    // Closing flushes the table to disk before OnFileNew() loads it.
    table.close();
    PracticeSettings s;
    s.practiceKind = kDrillPractice;
    // Level 1 selects 1jm.uuu, the one table written above.
    s.level1 = true;
    CMainFrame frame(s, WorkingFolder::Current());
    QVERIFY(frame.OnFileNew());
    // The frame is never shown; the command states are already settled when OnFileNew() returns.
    for (int id : {CommandId::ManuscriptMode, CommandId::ComparisonMode, CommandId::FreeMode, CommandId::Save,
                   CommandId::ChooseManuscript})
      QVERIFY2(!frame.Action(id)->isEnabled(), qPrintable(QString::number(id)));
  }
};

QTEST_MAIN(PracticeRunTest)
#include "practice_run_test.moc"
