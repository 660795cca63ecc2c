// Practising what went wrong: "练习易错字词" opens a manuscript of the
// characters typed wrong, or drills the entries answered wrong; the weighted
// draw asks entries missed before more often.
#include <QAction>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QtTest>
#include <tuple>

#include "core/record/typed_times.h"
#include "core/text/gbk.h"
#include "store/history_recorder.h"
#include "store/history_store.h"
#include "ui/article/kt_view.h"
#include "ui/common/command_table.h"
#include "ui/drill/pro_exercise_view.h"
#include "ui/frame/main_frame.h"
#include "ui_test_support.h"

using namespace kt;

namespace {

// A drill run in the history in which the entry "二" (code b) was missed.
void RecordDrillMisses(int missed) {
  HistoryStore store(HistoryStore::DefaultPath(), {});
  RunRecord run;
  run.practiceKind = kDrillPractice;
  run.typedChars = 10;
  MissTally t;
  t.item = gbk::FromUtf8("二");
  t.code = "b";
  t.asked = t.missed = missed;
  run.tallies = {t};
  QVERIFY(store.Record(run));
}

int ItemsAsking(CMainFrame& frame, const char* utf8) {
  int n = 0;
  for (const DrillItem& item : qobject_cast<CProExerciseView*>(frame.view())->practice().items())
    n += frame.document().codeEntries[item.entryIndex].text == gbk::FromUtf8(utf8);
  return n;
}

}  // namespace

class WeakPracticeTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WorkingFolder> folder_;
  std::unique_ptr<DataHome> dataHome_;

  // Answers the question how many items with count, after checking what it
  // offers.
  static void AnswerCount(ModalAnswerer& answers, int offered, int count,
                          const QString& title = QStringLiteral("练习易错字词")) {
    answers.Then([offered, count, title](QWidget* w) {
      auto* dialog = qobject_cast<QInputDialog*>(w);
      QVERIFY(dialog);
      QCOMPARE(dialog->windowTitle(), title);
      QCOMPARE(dialog->intValue(), offered);
      dialog->setIntValue(count);
      dialog->accept();
    });
  }

  static std::unique_ptr<CMainFrame> OpenArticle(float countLimit) {
    PracticeSettings s;
    s.limitKind = kCountLimit;
    s.countLimit = countLimit;
    s.manuscriptPath = "test.txt";
    auto frame = std::make_unique<CMainFrame>(s, WorkingFolder::Current());
    if (!frame->OnFileNew()) return nullptr;
    frame->resize(640, 480);
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame.get())) return nullptr;
    frame->view()->setFocus();
    return frame;
  }

 private slots:
  void initTestCase() { folder_ = std::make_unique<WorkingFolder>(); }
  void cleanupTestCase() { folder_.reset(); }
  void init() {
    dataHome_.reset();
    dataHome_ = std::make_unique<DataHome>();
  }

  void theCommandsAndTheirStates() {
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("一二三"));
    auto article = OpenArticle(3);
    QVERIFY(article);
    QAction* weak = article->Action(CommandId::PracticeWeak);
    QCOMPARE(weak->text(), QStringLiteral("练习易错字词(&W)"));
    QVERIFY(article->menuBar()->actions()[0]->menu()->actions().contains(weak));
    QVERIFY(weak->isEnabled());
    // The weighted draw is the drill's.
    QVERIFY(!article->Action(CommandId::WeightedDraw)->isEnabled());

    folder_->WriteGbk(QStringLiteral("1jm.uuu"), QStringLiteral("a   一\r\nb   二\r\n"));
    auto drill = OpenDrillFrame(kOrvelIme, QSize(640, 480));
    QVERIFY(drill);
    QAction* weighted = drill->Action(CommandId::WeightedDraw);
    QVERIFY(weighted->isEnabled() && weighted->isCheckable() && !weighted->isChecked());
    // In the 设置 menu, right after the loop toggle.
    const QList<QAction*> settings = drill->menuBar()->actions()[2]->menu()->actions();
    QCOMPARE(settings.indexOf(weighted), settings.indexOf(drill->Action(CommandId::LoopPractice)) + 1);
    QTest::keyClicks(drill->view(), QStringLiteral("a "));  // the run is going on
    QVERIFY(!weighted->isEnabled());
    QVERIFY(!drill->Action(CommandId::PracticeWeak)->isEnabled());
  }

  // 练习最慢字词: a manuscript of the characters typed slowest over the
  // runs, each typed at least three times; before there are any, a sentence
  // says so.
  void opensAManuscriptOfTheSlowestCharacters() {
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("一二三"));
    auto frame = OpenArticle(3);
    QVERIFY(frame);
    QAction* slow = frame->Action(CommandId::PracticeSlow);
    QCOMPARE(slow->text(), QStringLiteral("练习最慢字词(&D)"));
    QVERIFY(frame->menuBar()->actions()[0]->menu()->actions().contains(slow));
    {
      ModalAnswerer answers;
      answers.ThenAcceptMessage();
      slow->trigger();
      QTRY_COMPARE(answers.pending(), 0);
      QVERIFY2(answers.texts.value(0).startsWith(QStringLiteral("练习记录里还没有打过 3 次以上的字词")),
               qPrintable(answers.texts.value(0)));
    }
    {
      // 慢 at 1.5 s, 中 at 0.3 s, three times each over two runs; 人 slower
      // still but typed twice only.
      HistoryStore store(HistoryStore::DefaultPath(), {});
      for (int r = 0; r < 2; ++r) {
        RunRecord run;
        run.practiceKind = kArticlePractice;
        run.typedChars = 6;
        // A full-width space, slowest of all, is no character to practise.
        for (const auto& [text, ms, times] :
             {std::tuple{"慢", 1500, 1 + r}, {"中", 300, 2 - r}, {"人", 3000, 1}, {"\u3000", 4000, 2}})
          for (int i = 0; i < times; ++i) run.typedTimes.push_back({gbk::FromUtf8(text), ms});
        run.itemTimes = ItemTimesOf(run.typedTimes);
        QVERIFY(store.Record(run));
      }
    }
    ModalAnswerer answers;
    AnswerCount(answers, 200, 200, QStringLiteral("练习最慢字词"));
    slow->trigger();
    QTRY_COMPARE(answers.pending(), 0);
    const std::string expected = gbk::FromUtf8("慢中");
    QFile file(folder_->FilePath(QStringLiteral("最慢字词.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toStdString(), expected);
    QCOMPARE(qobject_cast<CKtView*>(frame->view())->practice().manuscript(), expected);
  }

  void opensAManuscriptOfTheCharactersTypedWrong() {
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("一二三四五六七八九十"));
    auto frame = OpenArticle(10);
    QVERIFY(frame);
    {
      ModalAnswerer answers;
      answers.ThenAcceptMessage();  // the report at the count limit
      CommitText(frame->view(), QStringLiteral("一二三四五陆七八九拾"));
      QTRY_COMPARE(answers.pending(), 0);
    }
    ModalAnswerer answers;
    AnswerCount(answers, 200, 200);
    frame->Action(CommandId::PracticeWeak)->trigger();
    QTRY_COMPARE(answers.pending(), 0);

    // Each missed character in its place, four characters either side;
    // 十 has no place of its own, it is in the place of 六.
    const std::string expected = gbk::FromUtf8("二三四五六七八九十");
    QFile file(folder_->FilePath(QStringLiteral("易错字词.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toStdString(), expected);
    QVERIFY2(frame->windowTitle().contains(QStringLiteral("易错字词.txt")), qPrintable(frame->windowTitle()));
    auto* view = qobject_cast<CKtView*>(frame->view());
    QCOMPARE(view->practice().manuscript(), expected);
    // Ready to type: the stopped run was started afresh.
    QVERIFY(view->practice().run().AcceptsInput());

    // The view draws what a manuscript of that text draws.
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("二三四五六七八九十"));
    auto same = OpenArticle(10);
    QVERIFY(same);
    QApplication::processEvents();
    QCOMPARE(view->viewport()->grab().toImage(), same->view()->viewport()->grab().toImage());
    // A run on it is recorded under its own name, not the start-up manuscript's.
    {
      QSignalSpy recorded(frame->recorder(), &HistoryRecorder::runRecorded);
      ModalAnswerer report;
      report.ThenAcceptMessage();
      frame->view()->setFocus();
      CommitText(frame->view(), QStringLiteral("二三四五六七八九十二"));
      QTRY_COMPARE(report.pending(), 0);
      QTRY_COMPARE(recorded.count(), 1);
    }
    const std::vector<RunSummary> runs = HistoryStore(HistoryStore::DefaultPath(), {}).Runs();
    QVERIFY(!runs.empty());
    QVERIFY2(QString::fromStdString(runs.back().material).endsWith(QStringLiteral("易错字词.txt")),
             runs.back().material.c_str());
  }

  // Right after a run, 练习易错字词 waits for the run's recording without
  // holding the window (here another kt holds the history): it asks how
  // many once the run is written, and the manuscript has the run's miss.
  void rightAfterARunTheCommandWaitsForTheRecordingWithoutHoldingTheWindow() {
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("一二三"));
    {
      HistoryStore made(HistoryStore::DefaultPath(), {});
      QVERIFY(made.Open());
    }
    auto frame = OpenArticle(3);
    QVERIFY(frame);
    OtherKtWriting otherKt;
    QTRY_VERIFY(otherKt.holding);
    {
      ModalAnswerer report;
      report.ThenAcceptMessage();
      CommitText(frame->view(), QStringLiteral("一贰三"));
      QTRY_COMPARE(report.pending(), 0);
    }
    bool heldWhenAsked = true;
    ModalAnswerer answers;
    answers.Then([&](QWidget* w) {
      heldWhenAsked = otherKt.holding;
      if (auto* dialog = qobject_cast<QInputDialog*>(w)) dialog->accept();
    });
    frame->Action(CommandId::PracticeWeak)->trigger();
    QVERIFY2(otherKt.holding, "the window waited for the recording");
    QCOMPARE(answers.pending(), 1);
    otherKt.LetGo();
    QTRY_COMPARE(answers.pending(), 0);
    QVERIFY(!heldWhenAsked);
    QCOMPARE(qobject_cast<CKtView*>(frame->view())->practice().manuscript(), gbk::FromUtf8("一二三"));
    QVERIFY2(frame->windowTitle().contains(QStringLiteral("易错字词.txt")), qPrintable(frame->windowTitle()));
  }

  void saysSoWhenNothingWasMissedAndAsksNothing() {
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("一二三"));
    QFile::remove(folder_->FilePath(QStringLiteral("易错字词.txt")));
    auto frame = OpenArticle(3);
    QVERIFY(frame);
    ModalAnswerer answers;
    answers.ThenAcceptMessage();
    frame->Action(CommandId::PracticeWeak)->trigger();
    QTRY_COMPARE(answers.pending(), 0);
    QVERIFY(answers.texts.value(0).startsWith(QStringLiteral("练习记录里还没有打错过的字词")));
    QVERIFY(!QFile::exists(folder_->FilePath(QStringLiteral("易错字词.txt"))));
    QCOMPARE(qobject_cast<CKtView*>(frame->view())->practice().manuscript(), gbk::FromUtf8("一二三"));
  }

  // The drill of the entries answered wrong, or of those typed slowest.
  void drillsTheWeakEntries_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("notice");
    QTest::newRow("answered wrong") << int(CommandId::PracticeWeak) << QStringLiteral("练习易错字词")
                                    << QStringLiteral(
                                           "所选码表里答错过的词条有 1 个，练习时与码表里其他的词条混在一起出。");
    QTest::newRow("slowest") << int(CommandId::PracticeSlow) << QStringLiteral("练习最慢字词")
                             << QStringLiteral(
                                    "所选码表里以往打得慢的词条有 1 个，练习时与码表里其他的词条混在一起出。");
  }
  void drillsTheWeakEntries() {
    QFETCH(int, command);
    QFETCH(QString, title);
    QFETCH(QString, notice);
    folder_->WriteGbk(QStringLiteral("1jm.uuu"), QStringLiteral("a   一\r\nb   二\r\n"));
    if (command == CommandId::PracticeWeak) {
      RecordDrillMisses(1);
    } else {
      // 二 answered three times in 900 ms each.
      HistoryStore store(HistoryStore::DefaultPath(), {});
      RunRecord run;
      run.practiceKind = kDrillPractice;
      run.typedChars = 3;
      run.typedTimes.assign(3, TypedTime(gbk::FromUtf8("二"), 900, "b"));
      run.itemTimes = ItemTimesOf(run.typedTimes);
      QVERIFY(store.Record(run));
    }
    auto frame = OpenDrillFrame(kOrvelIme, QSize(640, 480));
    QVERIFY(frame);
    PracticeView* view = frame->view();
    QVERIFY(ItemsAsking(*frame, "一") > 0);
    ModalAnswerer answers;
    AnswerCount(answers, 100, 100, title);
    frame->Action(command)->trigger();
    QTRY_COMPARE(answers.pending(), 0);
    // One weak entry does not fill the drill: it is mixed with the other
    // entries of the tables, here half and half (5000 of 10000, standard
    // deviation 50), and the status bar says how many there were.
    const int asked = ItemsAsking(*frame, "二");
    QVERIFY2(qAbs(asked - 5000) < 400, qPrintable(QString::number(asked)));
    QCOMPARE(asked + ItemsAsking(*frame, "一"), kDrillItemCount);
    QCOMPARE(MessagePane(*frame)->text(), notice);
    QVERIFY(view->isVisible());
  }

  void weightedDrawAsksMissedEntriesMoreOften() {
    folder_->WriteGbk(QStringLiteral("1jm.uuu"), QStringLiteral("a   一\r\nb   二\r\n"));
    RecordDrillMisses(20);  // weight 8 against 1: 二 is 8 of 9 items
    auto frame = OpenDrillFrame(kOrvelIme, QSize(640, 480));
    QVERIFY(frame);
    // Off by default: uniform, 5000 of 10000 with a standard deviation of 50.
    QVERIFY(qAbs(ItemsAsking(*frame, "二") - 5000) < 400);
    frame->Action(CommandId::WeightedDraw)->trigger();
    QVERIFY(frame->Action(CommandId::WeightedDraw)->isChecked());
    const int weighted = ItemsAsking(*frame, "二");
    QVERIFY2(qAbs(weighted - 8889) < 250, qPrintable(QString::number(weighted)));
    frame->Action(CommandId::WeightedDraw)->trigger();
    QVERIFY(!frame->Action(CommandId::WeightedDraw)->isChecked());
    QVERIFY(qAbs(ItemsAsking(*frame, "二") - 5000) < 400);
  }
};

QTEST_MAIN(WeakPracticeTest)
#include "weak_practice_test.moc"
