// The coding coach in the article view: the best entry at the caret in the
// status bar, following typing, backspace and a new pass, and the keys per
// character after a run against the fewest the tables allow.
#include <QAction>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <QTemporaryDir>

#include "core/practice/panel_sink.h"
#include "core/practice/practice_figures.h"
#include "core/text/gbk.h"
#include "store/history_recorder.h"
#include "store/history_store.h"
#include "ui/article/keying_worker.h"
#include "ui/article/kt_view.h"
#include "ui/common/command_table.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/panels.h"
#include "ui/history/record_window.h"
#include "ui_test_support.h"

using namespace kt;

class CodingHintTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WorkingFolder> folder_;

  std::unique_ptr<CMainFrame> Open() {
    auto frame = OpenArticleFrame();
    if (!frame) return nullptr;
    if (!QTest::qWaitForWindowExposed(frame.get())) return nullptr;
    View(*frame)->keyingWorker()->WaitForKeying();
    QApplication::processEvents();
    View(*frame)->setFocus();
    return frame;
  }
  static CKtView* View(CMainFrame& f) { return qobject_cast<CKtView*>(f.view()); }
  // Three characters with 12 key-downs, committed at once, then the stop
  // with its question and report answered.
  static void TypeAndStop(CMainFrame& frame) {
    CKtView* view = View(frame);
    for (int i = 0; i < 12; ++i) view->OnKeyDown({0x41, 0x1E});
    CommitText(view, QStringLiteral("山水人"));
    ModalAnswerer answers;
    answers.ThenAnswer(true);
    answers.ThenAcceptMessage();
    frame.Action(CommandId::Stop)->trigger();
    QTRY_COMPARE(answers.pending(), 0);
  }
  static QString Status(CMainFrame& f) { return f.messagePane()->text(); }

 private slots:
  void initTestCase() {
    folder_ = std::make_unique<WorkingFolder>();
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("山水人猫"));
    folder_->WriteGbk(QStringLiteral("1jm.uuu"), QStringLiteral("a   人\r\n"));
    folder_->WriteGbk(QStringLiteral("Qmz.uuu"), QStringLiteral("abcd山\r\nefgh水\r\n"));
    folder_->WriteGbk(QStringLiteral("2zc.uuu"), QStringLiteral("ijkl山水\r\n"));
  }
  void cleanupTestCase() { folder_.reset(); }

  void hintFollowsTheCaret() {
    auto frame = Open();
    QVERIFY(frame);
    CKtView* view = View(*frame);
    QCOMPARE(Status(*frame), QStringLiteral("就绪"));  // off by default
    const QImage before = view->viewport()->grab().toImage();
    frame->Action(CommandId::CodingHint)->trigger();
    QVERIFY(frame->Action(CommandId::CodingHint)->isChecked());
    QCOMPARE(Status(*frame), QStringLiteral("下一词：山水 ijkl"));
    // The view's drawing does not change with the hint.
    QCOMPARE(view->viewport()->grab().toImage(), before);

    CommitText(view, QStringLiteral("山"));
    QCOMPARE(Status(*frame), QStringLiteral("下一字：水 efgh"));
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(Status(*frame), QStringLiteral("下一词：山水 ijkl"));
    CommitText(view, QStringLiteral("山水"));
    QCOMPARE(Status(*frame), QStringLiteral("下一字：人 a"));
    CommitText(view, QStringLiteral("人"));
    QCOMPARE(Status(*frame), QStringLiteral("下一字：猫 无编码"));
    // The last character ends the pass; the next pass starts over.
    CommitText(view, QStringLiteral("猫"));
    QCOMPARE(Status(*frame), QStringLiteral("下一词：山水 ijkl"));

    frame->Action(CommandId::CodingHint)->trigger();
    QCOMPARE(Status(*frame), QStringLiteral("就绪"));
  }

  void afterTheRunKeysPerCharacterAgainstTheFewest() {
    auto frame = Open();
    QVERIFY(frame);
    CKtView* view = View(*frame);
    // 4 keys a character; the fewest for 山水人 are 4 + 2 = 6 keys, 2 a
    // character.
    TypeAndStop(*frame);
    // The coach's line, then the run's typing figures: 12 keys for 3
    // characters, nothing taken back (击键 depends on whether a second went by).
    const QString status = Status(*frame);
    QVERIFY2(status.startsWith(QStringLiteral("本次每字按键 4.00，按码表最少每字 2.00 键；击键 ")), qPrintable(status));
    QVERIFY2(status.endsWith(QStringLiteral("，码长 4.00，回改 0，键准 100.0%")), qPrintable(status));
    // All 12 keys went to 山水, committed at once; 人 cost nothing.
    QCOMPARE(view->costliestEntries(), QStringList{QStringLiteral("山水 ijkl：12 键，最少 4 键")});
    QCOMPARE(frame->messagePane()->toolTip(), QStringLiteral("山水 ijkl：12 键，最少 4 键"));
    frame->Action(CommandId::Restart)->trigger();
    QCOMPARE(Status(*frame), QStringLiteral("就绪"));
  }

  // Keys pressed while no run goes on belong to no run: where the keystroke
  // count starts again from 0, so do the coach's keys per character, and
  // those of the next run add up to its keystroke count.
  void keysBetweenRunsAreNotChargedToTheNextRun() {
    enum Reset { Restart, NewManuscript };
    const struct {
      const char* name;
      int keysBetween;  // key-downs after the first run's stop
      Reset reset;
      int keysAfter;  // key-downs after the reset, before 山水 is committed
      QStringList costliest;
    } cases[] = {
        {"restart, the fewest keys", 9, Restart, 4, {}},
        {"restart, two keys over", 9, Restart, 6, {QStringLiteral("山水 ijkl：6 键，最少 4 键")}},
        {"a new manuscript, then the restart", 7, NewManuscript, 5, {QStringLiteral("山水 ijkl：5 键，最少 4 键")}},
        {"nothing between", 0, Restart, 5, {QStringLiteral("山水 ijkl：5 键，最少 4 键")}},
    };
    for (const auto& c : cases) {
      auto frame = Open();
      QVERIFY(frame);
      CKtView* view = View(*frame);
      TypeAndStop(*frame);
      for (int i = 0; i < c.keysBetween; ++i) view->OnKeyDown({0x41, 0x1E});
      QCOMPARE(view->stats().keystrokes, 12 + c.keysBetween);
      if (c.reset == NewManuscript) {
        view->OnUpdate();
        QCOMPARE(view->stats().keystrokes, 0);
        // The side panel drops the last run's figures, as the restart does,
        // and the new manuscript takes typing at once.
        QVERIFY(view->practice().run().AcceptsInput());
        QCOMPARE(frame->statsPanel()->Text(StatsId::Keystrokes), QStringLiteral("0个"));
        QCOMPARE(frame->statsPanel()->Text(StatsId::Valid), QStringLiteral("0.0个"));
        QCOMPARE(frame->statsPanel()->Text(StatsId::Average), QStringLiteral("0.0个/分"));
      }
      frame->Action(CommandId::Restart)->trigger();
      QCOMPARE(view->stats().keystrokes, 0);
      for (int i = 0; i < c.keysAfter; ++i) view->OnKeyDown({0x41, 0x1E});
      CommitText(view, QStringLiteral("山水"));
      QCOMPARE(view->stats().keystrokes, c.keysAfter);
      ModalAnswerer answers;
      answers.ThenAnswer(true);
      answers.ThenAcceptMessage();
      frame->Action(CommandId::Stop)->trigger();
      QTRY_COMPARE(answers.pending(), 0);
      QCOMPARE(view->costliestEntries(), c.costliest);
    }
  }

  // A space of the manuscript is named in the list of the run's costliest
  // entries, not shown as nothing.
  void aSpaceIsNamedInTheRunsEntries() {
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("山　人"));
    auto frame = Open();
    QVERIFY(frame);
    CKtView* view = View(*frame);
    for (int i = 0; i < 4; ++i) view->OnKeyDown({0x41, 0x1E});
    CommitText(view, QStringLiteral("山"));
    for (int i = 0; i < 3; ++i) view->OnKeyDown({0x41, 0x1E});
    CommitText(view, QStringLiteral("　"));
    ModalAnswerer answers;
    answers.ThenAnswer(true);
    answers.ThenAcceptMessage();
    frame->Action(CommandId::Stop)->trigger();
    QTRY_COMPARE(answers.pending(), 0);
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("山水人猫"));
    const QStringList lines = view->costliestEntries();
    QVERIFY2(lines.contains(QStringLiteral("空格：3 键，最少 1 键")), qPrintable(lines.join(QLatin1Char('|'))));
    QCOMPARE(frame->messagePane()->toolTip(), lines.join(QLatin1Char('\n')));
  }

  // The run's figures in the record window are the core's, and the same as
  // the after-run line's.
  void theHistoryKeepsTheSameFigures() {
    QTemporaryDir dataHome;
    const QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    auto frame = Open();
    QVERIFY(frame);
    TypeAndStop(*frame);

    const KeyingTable table(ReadAvailableCodeTables(folder_->work()));
    const std::string typed = gbk::FromUtf8("山水人");
    const std::string manuscript = gbk::FromUtf8("山水人猫");
    const BestKeying best(table, manuscript);
    const QString keys = QString::fromStdString(FormatTwoDecimals(12 / 3.0));
    const QString fewest = QString::fromStdString(FormatTwoDecimals(BestKeysPerCharacter(best, typed.size(), false)));
    QCOMPARE(fewest, QStringLiteral("2.00"));
    QVERIFY(Status(*frame).startsWith(QStringLiteral("本次每字按键 %1，按码表最少每字 %2 键；").arg(keys, fewest)));

    frame->recorder()->WaitUntilRecorded();
    HistoryStore store(HistoryStore::DefaultPath(), {});
    CRecordWindow window(store, kt::WorkFolder(QDir::tempPath().toStdString()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QAbstractItemModel* list = window.runList()->model();
    QCOMPARE(list->rowCount(), 1);
    const int keysColumn = 6, fewestColumn = 7;
    QCOMPARE(list->headerData(keysColumn, Qt::Horizontal).toString(), QStringLiteral("每字按键"));
    QCOMPARE(list->headerData(fewestColumn, Qt::Horizontal).toString(), QStringLiteral("最少每字按键"));
    QCOMPARE(list->index(0, keysColumn).data().toString(), keys);
    QCOMPARE(list->index(0, fewestColumn).data().toString(), fewest);
    // Both cells are on screen, not only in the model.
    const QRect visible = window.runList()->viewport()->rect();
    QVERIFY(visible.contains(window.runList()->visualRect(list->index(0, fewestColumn))));
    // The run's typing figures after them: 12 keys for 3 characters,
    // nothing taken back.
    const auto cell = [list](const char* header) {
      for (int column = 0; column < list->columnCount(); ++column)
        if (list->headerData(column, Qt::Horizontal).toString() == QString::fromUtf8(header))
          return list->index(0, column).data().toString();
      return QStringLiteral("no column");
    };
    QCOMPARE(cell("退格"), QStringLiteral("0"));
    QCOMPARE(cell("回改"), QStringLiteral("0"));
    QCOMPARE(cell("键准（%）"), QStringLiteral("100.0"));

    // The run's entries above the fewest keys: all 12 keys went to 山水.
    std::vector<std::uint16_t> keysAtByte(typed.size(), 0);
    keysAtByte[0] = 12;
    const std::vector<Overspend> core = CostliestSteps(table, best, gbk::FromUtf8("山水人猫"), keysAtByte, 20);
    QCOMPARE(core.size(), std::size_t{1});
    QTableWidget* overspends = window.overspendList();
    QCOMPARE(overspends->rowCount(), 1);
    const QStringList row = {overspends->item(0, 0)->text(), overspends->item(0, 1)->text(),
                             overspends->item(0, 2)->text(), overspends->item(0, 3)->text()};
    QCOMPARE(row, (QStringList{QString::fromStdString(gbk::ToUtf8(core[0].text)), QString::fromStdString(core[0].code),
                               QString::number(core[0].keysSpent), QString::number(core[0].keysBest)}));
    QCOMPARE(row,
             (QStringList{QStringLiteral("山水"), QStringLiteral("ijkl"), QStringLiteral("12"), QStringLiteral("4")}));
    QVERIFY(overspends->isVisible());
    QVERIFY(overspends->viewport()->rect().intersects(overspends->visualItemRect(overspends->item(0, 0))));
    qputenv("XDG_DATA_HOME", previousDataHome);
  }
};

QTEST_MAIN(CodingHintTest)
#include "coding_hint_test.moc"
