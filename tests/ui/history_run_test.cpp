// Finished runs in the main window go into the history database; a history
// that cannot be written or is damaged never stops the run.
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "store/history_recorder.h"
#include "store/history_store.h"
#include "ui/article/kt_view.h"
#include "ui/common/command_table.h"
#include "ui/common/record_module.h"
#include "ui/frame/main_frame.h"
#include "ui/history/record_window.h"
#include "ui_test_support.h"

using namespace kt;

class HistoryRunTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WorkingFolder> folder_;
  std::unique_ptr<DataHome> dataHome_;

  // One run of one character, stopped by the count limit; its report is
  // answered, and unless asked not to, its recording on the recorder's
  // thread waited for.
  static void FinishRun(CMainFrame& frame, CKtView* view, bool waitForRecording = true) {
    QSignalSpy recorded(frame.recorder(), &HistoryRecorder::runRecorded);
    ModalAnswerer answers;
    answers.ThenAcceptMessage();
    CommitText(view, QStringLiteral("中"));
    QTRY_COMPARE(answers.pending(), 0);
    QCOMPARE(answers.captions, QStringList{QStringLiteral("成绩报告")});
    frame.Action(CommandId::Restart)->trigger();
    if (waitForRecording) QTRY_COMPARE(recorded.count(), 1);
  }

  std::unique_ptr<CMainFrame> Open() {
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("中文打字"));
    PracticeSettings s;
    s.limitKind = kCountLimit;
    s.countLimit = 1;
    s.manuscriptPath = "test.txt";
    auto frame = std::make_unique<CMainFrame>(s, WorkingFolder::Current());
    frame->OnFileNew();
    frame->show();
    frame->view()->setFocus();
    return frame;
  }

  static int RunsIn(const QString& path) {
    int runs = -1;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
      db.setDatabaseName(path);
      QSqlQuery q(db);
      if (db.open() && q.exec(QStringLiteral("SELECT count(*) FROM runs")) && q.next()) runs = q.value(0).toInt();
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return runs;
  }

 private slots:
  void initTestCase() { folder_ = std::make_unique<WorkingFolder>(); }
  void cleanupTestCase() { folder_.reset(); }
  void init() {
    dataHome_.reset();
    dataHome_ = std::make_unique<DataHome>();
  }

  void twoFinishedRunsAreRecorded() {
    auto frame = Open();
    auto* view = qobject_cast<CKtView*>(frame->view());
    FinishRun(*frame, view);
    FinishRun(*frame, view);
    QCOMPARE(RunsIn(HistoryStore::DefaultPath()), 2);
    QCOMPARE(frame->messagePane()->text(), QStringLiteral("就绪"));  // no notice
  }

  // 退出 (or Ctrl+Q, or closing the window) while a run goes on asks first;
  // a yes ends the run as the stop does (report, score file, history), then
  // the window closes; a no keeps both.
  void leavingDuringARunAsksAndKeepsTheRun() {
    for (const bool yes : {false, true}) {
      QFile::remove(folder_->FilePath(QStringLiteral("score.sco")));
      auto frame = Open();
      QVERIFY(QTest::qWaitForWindowActive(frame.get()));
      auto* view = qobject_cast<CKtView*>(frame->view());
      view->practice().SetLimits({0, 0, kNoLimit});
      CommitText(view, QStringLiteral("中文"));
      QVERIFY(view->practice().run().IsRunning());
      ModalAnswerer answers;
      answers.ThenAnswer(yes);
      if (yes) answers.ThenAcceptMessage();
      QTest::keyClick(view, Qt::Key_Q, Qt::ControlModifier);
      QTRY_COMPARE(answers.pending(), 0);
      QCOMPARE(answers.texts.value(0), QStringLiteral("练习还没有结束，确定要退出吗？"));
      QCOMPARE(frame->isVisible(), !yes);
      QCOMPARE(view->practice().run().IsRunning(), !yes);
      QCOMPARE(QFile::exists(folder_->FilePath(QStringLiteral("score.sco"))), yes);
      if (yes)
        QTRY_COMPARE(RunsIn(HistoryStore::DefaultPath()), 1);
      else
        QCOMPARE(RunsIn(HistoryStore::DefaultPath()), -1);
      if (yes) QCOMPARE(answers.captions.value(1), QStringLiteral("成绩报告"));
    }
  }

  void anUnwritableDataFolderLeavesTheRunWithANotice() {
    // A plain file where the data folder should be.
    const QString blocker = dataHome_->FilePath(QStringLiteral("blocked"));
    QFile(blocker).open(QIODevice::WriteOnly);
    qputenv("XDG_DATA_HOME", blocker.toUtf8());
    auto frame = Open();
    auto* view = qobject_cast<CKtView*>(frame->view());
    FinishRun(*frame, view);
    QVERIFY(QFile::exists(folder_->FilePath(QStringLiteral("score.sco"))));
    // The notice stands after the report and the restart.
    QTRY_VERIFY(!frame->messagePane()->text().startsWith(QStringLiteral("就绪")));
    const QString notice = frame->messagePane()->text();
    QVERIFY2(notice.startsWith(QStringLiteral("练习记录未能保存")), qPrintable(notice));
    // The next run goes on as well, tries again and says again that it was
    // not recorded (the first notice went when the run started).
    FinishRun(*frame, view);
    QTRY_VERIFY(frame->messagePane()->text().startsWith(QStringLiteral("练习记录未能保存")));
    QCOMPARE(view->practice().run().AcceptsInput(), true);
    // Once the folder can be made, the next run is recorded.
    QVERIFY(QFile::remove(blocker));
    FinishRun(*frame, view);
    QTRY_COMPARE(RunsIn(HistoryStore::DefaultPath()), 1);
  }

  void aDamagedFileIsMovedAsideAndTheRunRecordedInANewOne() {
    const QString path = HistoryStore::DefaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray(2048, 'k'));
    }
    auto frame = Open();
    FinishRun(*frame, qobject_cast<CKtView*>(frame->view()));
    const QStringList aside =
        QFileInfo(path).dir().entryList({QStringLiteral("history.sqlite.corrupt-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QTRY_VERIFY(frame->messagePane()->text().contains(path));
    const QString notice = frame->messagePane()->text();
    QVERIFY2(notice.contains(path) && notice.contains(aside[0]), qPrintable(notice));
    QCOMPARE(RunsIn(path), 1);
  }

  // 练习记录 right after a run opens at once, while the run still waits to
  // be written (here another kt holds the file): the command does not wait
  // for the recorder, and the window, made on the frame's recorder, shows
  // the run when the recorder has written it.
  void theRecordWindowOpensAtOnceAndShowsTheRunWhenItIsRecorded() {
    {
      HistoryStore made(HistoryStore::DefaultPath(), {});
      QVERIFY(made.Open());
    }
    auto frame = Open();
    OtherKtWriting otherKt;
    QTRY_VERIFY(otherKt.holding);
    FinishRun(*frame, qobject_cast<CKtView*>(frame->view()), false);
    {
      ModalAnswerer answers;
      answers.ThenReject();
      frame->Action(CommandId::ShowRecords)->trigger();
      QCOMPARE(answers.pending(), 0);
      QVERIFY2(otherKt.holding, "the command waited for the recording");
    }
    struct Shown {
      int rows = -1;
      bool emptyLine = false;
      QString newest;
      int curves = 0;  // of the article's charts, and their axes
      int axes = 0;
    };
    HistoryStore history(HistoryStore::DefaultPath(), {}, HistoryStore::Check::Header);
    CRecordWindow window(history, WorkingFolder::Current(), nullptr, frame->recorder());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto shown = [&window] {
      QAbstractItemModel* list = window.runList()->model();
      Shown s{list->rowCount(), window.findChild<QLabel*>()->isVisible(),
              list->rowCount() > 0 && window.runList()->visualRect(list->index(0, 1)).isValid()
                  ? list->index(0, 1).data().toString()
                  : QString(),
              0, 0};
      for (QChartView* chart : {window.speedChart(kArticlePractice), window.accuracyChart(kArticlePractice)}) {
        s.curves += static_cast<int>(chart->chart()->series().size());
        s.axes += static_cast<int>(chart->chart()->axes().size());
      }
      return s;
    };
    QVERIFY(otherKt.holding);
    const Shown before = shown();
    QCOMPARE(before.rows, 0);
    QVERIFY(before.emptyLine);
    QCOMPARE(before.curves, 3);
    otherKt.LetGo();
    QTRY_COMPARE(window.runList()->model()->rowCount(), 1);
    const Shown after = shown();
    QVERIFY(!after.emptyLine);
    QCOMPARE(after.newest, QStringLiteral("文章练习"));
    // Read again, the charts hold the new lines in place of the old.
    QCOMPARE(after.curves, 3);
    QCOMPARE(after.axes, 4);
  }

  // The record window opens beside the main window, not over it: typing
  // goes on in the main window while it stays open, each run shows in it
  // once recorded, asking again brings the same window to the front, and
  // the main window's end takes it along.
  void theRecordWindowStaysOpenBesideThePracticeAndFollowsItsRuns() {
    {
      HistoryStore made(HistoryStore::DefaultPath(), {});
      QVERIFY(made.Open());
    }
    auto frame = Open();
    auto* view = qobject_cast<CKtView*>(frame->view());
    HistoryStore history(HistoryStore::DefaultPath(), {}, HistoryStore::Check::Header);
    KtShowRecordWindow(history, *frame->recorder(), WorkingFolder::Current(), frame.get());
    auto* window = frame->findChild<CRecordWindow*>(QString::fromLatin1(kRecordWindowName));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!window->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowType(), Qt::Window);
    QCOMPARE(window->runList()->model()->rowCount(), 0);

    // Two runs typed in the main window while the record window is open.
    for (int run = 1; run <= 2; ++run) {
      FinishRun(*frame, view);
      QTRY_COMPARE(window->runList()->model()->rowCount(), run);
      QVERIFY(window->isVisible());
    }
    KtShowRecordWindow(history, *frame->recorder(), WorkingFolder::Current(), frame.get());
    QCOMPARE(frame->findChildren<CRecordWindow*>().size(), 1);

    QPointer<CRecordWindow> watched(window);
    frame.reset();
    QVERIFY(watched.isNull());
  }

  // kt quitting (the main window destroyed) while a run waits to be
  // recorded still records it: here the recorder's thread is held up by
  // another kt's write on the file when the window goes.
  void quittingWithARecordingQueuedStillRecordsIt() {
    const QString path = HistoryStore::DefaultPath();
    {
      HistoryStore made(path, {});
      QVERIFY(made.Open());
    }
    auto frame = Open();
    auto* view = qobject_cast<CKtView*>(frame->view());
    std::atomic<bool> locked{false};
    std::thread otherKt([&path, &locked] {
      {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-kt"));
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
          locked = true;
          std::this_thread::sleep_for(std::chrono::seconds(3));
          q.exec(QStringLiteral("COMMIT"));
        }
        db.close();
      }
      QSqlDatabase::removeDatabase(QStringLiteral("other-kt"));
    });
    QTRY_VERIFY(locked);
    QSignalSpy recorded(frame->recorder(), &HistoryRecorder::runRecorded);
    FinishRun(*frame, view, false);
    FinishRun(*frame, view, false);
    QCOMPARE(recorded.count(), 0);
    frame.reset();
    otherKt.join();
    QCOMPARE(RunsIn(path), 2);
  }
};

QTEST_MAIN(HistoryRunTest)
#include "history_run_test.moc"
