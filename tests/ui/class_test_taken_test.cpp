// A learner takes a class test in the main window against a real server:
// the chooser shows the open tests whole; the result of a run of the test
// goes to the server, or waits in the outbox while the server is down and
// goes by 文件 > 上传成绩 once it is back, stored once; a run of anything else
// is not sent. Each ends in its sentence in the status bar.
#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include "class/class_admin.h"
#include "class/class_results.h"
#include "class/class_schema.h"
#include "class/open_tests.h"
#include "core/practice/score_report.h"
#include "pg_cluster.h"
#include "ui/app/class_start.h"
#include "ui/app/class_test_dlg.h"
#include "ui/article/kt_view.h"
#include "ui/common/class_link.h"
#include "ui/common/command_table.h"
#include "ui/common/windows.h"
#include "ui/frame/main_frame.h"
#include "ui_test_support.h"

using namespace kt;

class ClassTestTakenTest : public QObject {
  Q_OBJECT

  testing::PgCluster cluster_;
  std::string password_;
  std::unique_ptr<WorkingFolder> folder_;
  std::unique_ptr<DataHome> dataHome_;

  ClassConnection Teacher() const {
    return ClassConnection(PQconnectdb(cluster_.Conninfo("kt_teacher").c_str()), &PQfinish);
  }
  ClassConnection Learner() const {
    return ClassConnection(testing::LogIn(cluster_.SocketFolder(), "kt_s01", password_), &PQfinish);
  }
  std::string One(const char* sql) const {
    const ClassConnection teacher = Teacher();
    PGresult* r = PQexec(teacher.get(), sql);
    std::string value = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? PQgetvalue(r, 0, 0) : "?";
    PQclear(r);
    return value;
  }
  int Outbox(const QString& pattern = QStringLiteral("*.ktr")) const {
    return QDir(QString::fromStdString(OutboxFolder(folder_->work().path()))).entryList({pattern}).size();
  }

  // The main window on the test as the start hands it over.
  std::unique_ptr<CMainFrame> OpenTest(const OpenTest& test) {
    const std::string path = folder_->work().FileIn(TestManuscriptName(test.id));
    if (ReplaceFile(path, test.manuscript)) return nullptr;
    auto frame = std::make_unique<CMainFrame>(SettingsOfTest(test, path), folder_->work());
    if (!frame->OnFileNew()) return nullptr;
    kt::ui::JoinClass(*frame, Learner(), TakenOf(test, path));
    frame->show();
    frame->view()->setFocus();
    return frame;
  }

  // Types the test's two characters, which end it by its count limit.
  static void TypeTheTest(CMainFrame& frame) {
    ModalAnswerer answers;
    answers.ThenAcceptMessage();
    CommitText(frame.view(), QStringLiteral("中国"));
    QTRY_COMPARE(answers.pending(), 0);
    QCOMPARE(answers.captions, QStringList{QStringLiteral("成绩报告")});
    frame.Action(CommandId::Restart)->trigger();
  }

 private slots:
  void initTestCase() {
    std::string error;
    QVERIFY2(cluster_.Start(error), error.c_str());
    ClassConnection teacher = Teacher();
    QVERIFY2(MigrateClassDatabase(teacher.get(), error), error.c_str());
    const std::string passwords = cluster_.SocketFolder() + "/pw.csv";
    QVERIFY2(AddStudents(teacher.get(), {{"张三", "S01"}}, passwords, error), error.c_str());
    password_ = testing::FirstPasswords(passwords).at("kt_s01");
    ClassTest test;
    test.title = "两个字的测验";
    test.manuscript = "\xd6\xd0\xb9\xfa\xc8\xcb";  // 中国人
    test.entryMode = kComparisonMode;
    test.limitKind = kCountLimit;
    test.limitValue = 2;
    test.openUntilUtc = std::time(nullptr) + 3600;
    QVERIFY2(PublishTest(teacher.get(), test, error) > 0, error.c_str());
    test.title = "一个很长的标题：第三单元的期末打字测验（二〇二七年春季学期）";
    test.limitKind = kTimeLimit;
    test.limitValue = 10;
    QVERIFY2(PublishTest(teacher.get(), test, error) > 0, error.c_str());
    folder_ = std::make_unique<WorkingFolder>();
    dataHome_ = std::make_unique<DataHome>();
  }
  void cleanupTestCase() {
    dataHome_.reset();
    folder_.reset();
  }

  void theChooserShowsEachOpenTestWhole() {
    std::vector<kt::OpenTest> tests;
    std::string error;
    QVERIFY2(ReadOpenTests(Learner().get(), tests, error), error.c_str());
    QCOMPARE(tests.size(), 2u);
    CClassTestDlg chooser(tests);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QTableWidget* table = chooser.table();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("两个字的测验"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("对照方式"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("2 字"));
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("10 分钟"));
    // Every cell's text fits its column, and the table's columns fit the
    // dialog: nothing is cut off on screen.
    int right = 0;
    for (int column = 0; column < 4; ++column) {
      for (int row = 0; row < 2; ++row) {
        const QRect cell = table->visualItemRect(table->item(row, column));
        QVERIFY2(table->fontMetrics().horizontalAdvance(table->item(row, column)->text()) < cell.width(),
                 qPrintable(table->item(row, column)->text()));
        right = std::max(right, cell.right());
      }
    }
    QVERIFY(right <= table->viewport()->width());
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(chooser.chosen().title, tests[0].title);
    table->selectRow(1);
    QCOMPARE(chooser.chosen().title, tests[1].title);
  }

  // kt --class's start: the password asked in a dialog; a wrong one told in
  // a sentence, and the start-up dialog follows; the right one leads to the
  // chooser, and the test chosen is what the practice runs on.
  void theStartAsksThePasswordAndOffersTheTests() {
    const std::string connection = "host=" + cluster_.SocketFolder() + " dbname=postgres user=kt_s01";
    const auto typePassword = [](const QString& password) {
      return [password](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>();
        QVERIFY(edit);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        // An input method switched on for the practice never takes the password's keys.
        QVERIFY(!edit->testAttribute(Qt::WA_InputMethodEnabled));
        edit->setText(password);
        QMetaObject::invokeMethod(qobject_cast<QDialog*>(modal), &QDialog::accept, Qt::QueuedConnection);
      };
    };
    {
      ModalAnswerer answers;
      answers.Then(typePassword(QStringLiteral("not the password")));
      answers.ThenAcceptMessage();
      const kt::ui::ClassStart start = kt::ui::StartClassTest(connection, folder_->work());
      QCOMPARE(start.outcome, kt::ui::ClassStart::NoTest);
      QCOMPARE(answers.texts.size(), 1);
      QVERIFY2(answers.texts[0].startsWith(QStringLiteral("未能连接班级服务器：")), qPrintable(answers.texts[0]));
      QVERIFY(answers.texts[0].contains(QStringLiteral("登录名“kt_s01”的密码不对。")));
      QVERIFY(answers.texts[0].endsWith(QStringLiteral("kt 照常练习，成绩保存在 score.sco 中。")));
      QVERIFY(!answers.texts[0].contains(QStringLiteral("not the password")));
    }
    {
      ModalAnswerer answers;
      answers.Then(typePassword(QString::fromStdString(password_)));
      QString chooserTitle;
      answers.Then([&](QWidget* modal) {
        chooserTitle = modal->windowTitle();
        auto* chooser = qobject_cast<CClassTestDlg*>(modal);
        QVERIFY(chooser);
        chooser->table()->selectRow(1);
        QMetaObject::invokeMethod(chooser, &QDialog::accept, Qt::QueuedConnection);
      });
      const kt::ui::ClassStart start = kt::ui::StartClassTest(connection, folder_->work());
      QCOMPARE(chooserTitle, QStringLiteral("班级测验"));
      QCOMPARE(start.outcome, kt::ui::ClassStart::Taken);
      QVERIFY(start.connection);
      QCOMPARE(start.settings.limitKind, kTimeLimit);
      QCOMPARE(start.settings.timeLimitMinutes, 10);
      QFile manuscript(QString::fromStdString(start.settings.manuscriptPath));
      QVERIFY(manuscript.open(QIODevice::ReadOnly));
      QCOMPARE(manuscript.readAll(), QByteArray("\xd6\xd0\xb9\xfa\xc8\xcb"));
      QCOMPARE(QString::fromStdString(KeptClassConnection(folder_->work().path())),
               QString::fromStdString(ConnectionToKeep(connection)));
    }
  }

  void aRunOfTheTestGoesToTheServerOrWaitsForIt() {
    std::vector<kt::OpenTest> tests;
    std::string error;
    QVERIFY2(ReadOpenTests(Learner().get(), tests, error), error.c_str());
    auto frame = OpenTest(tests.at(0));
    QVERIFY(frame);

    // A file in the outbox that is no result does not change what is said
    // of the run's own result.
    const std::string junk = OutboxFile(folder_->work().path(), std::string(32, 'd'));
    QVERIFY(QDir().mkpath(QString::fromStdString(OutboxFolder(folder_->work().path()))));
    QVERIFY(!ReplaceFile(junk, "no result"));
    TypeTheTest(*frame);
    QTRY_COMPARE(frame->messagePane()->text(), QStringLiteral("成绩已上传到班级服务器。"));
    QVERIFY(QFile::remove(QString::fromStdString(junk)));
    QCOMPARE(One("SELECT count(*) FROM kt.results"), std::string("1"));
    QCOMPARE(One("SELECT encode(typed_text, 'hex') || ' ' || student_login || ' ' || scored FROM kt.results"),
             std::string("d6d0b9fa kt_s01 2"));
    QCOMPARE(Outbox(), 0);

    // The server down at the stop: the result waits, and the learner is told.
    QVERIFY2(cluster_.Stop(error), error.c_str());
    TypeTheTest(*frame);
    QTRY_COMPARE(frame->messagePane()->text(),
                 QStringLiteral("成绩已存在本机：班级服务器连不上，下次启动或选“文件 > 上传成绩”时再上传。"));
    // The sentence is seen whole in a small window; the reason is its tooltip.
    frame->resize(640, 480);
    QTRY_COMPARE(frame->width(), 640);
    QVERIFY(frame->messagePane()->fontMetrics().horizontalAdvance(frame->messagePane()->text()) <=
            frame->messagePane()->contentsRect().width());
    QVERIFY2(frame->messagePane()->toolTip().startsWith(QStringLiteral("连不上班级服务器：")),
             qPrintable(frame->messagePane()->toolTip()));
    QCOMPARE(Outbox(), 1);
    // Asked again while it is still down: it still waits.
    frame->Action(CommandId::UploadResults)->trigger();
    QTRY_COMPARE(frame->messagePane()->text(), QStringLiteral("还有 1 份成绩没有上传：班级服务器连不上，请稍后再试。"));
    QCOMPARE(Outbox(), 1);

    // Back: 文件 > 上传成绩 sends it, once.
    QVERIFY2(cluster_.Restart(error), error.c_str());
    frame->Action(CommandId::UploadResults)->trigger();
    QTRY_COMPARE(frame->messagePane()->text(), QStringLiteral("已上传 1 份成绩到班级服务器。"));
    QCOMPARE(Outbox(), 0);
    QCOMPARE(One("SELECT count(*) FROM kt.results"), std::string("2"));
    frame->Action(CommandId::UploadResults)->trigger();
    QTRY_COMPARE(frame->messagePane()->text(), QStringLiteral("没有等待上传的成绩。"));

    // The teacher closed the test meanwhile: the server refuses the result,
    // which stays, and the learner is told to see the teacher.
    QCOMPARE(One("WITH closed AS (UPDATE kt.tests SET open_until = now() WHERE title = '两个字的测验' RETURNING id)"
                 " SELECT count(*) FROM closed"),
             std::string("1"));
    TypeTheTest(*frame);
    QTRY_COMPARE(frame->messagePane()->text(),
                 QStringLiteral("班级服务器没有收下成绩（测验已经截止或还没有开始），成绩存在本机，请告诉老师。"));
    // Kept aside: not sent again at every start, only when the learner asks.
    QCOMPARE(Outbox(), 0);
    QCOMPARE(Outbox(QStringLiteral("*.refused")), 1);
    QCOMPARE(One("WITH opened AS (UPDATE kt.tests SET open_until = now() + interval '1 hour'"
                 " WHERE title = '两个字的测验' RETURNING id) SELECT count(*) FROM opened"),
             std::string("1"));
    frame->Action(CommandId::UploadResults)->trigger();
    QTRY_COMPARE(frame->messagePane()->text(), QStringLiteral("已上传 1 份成绩到班级服务器。"));
    QCOMPARE(Outbox(QStringLiteral("*.refused")), 0);
    QCOMPARE(One("SELECT count(*) FROM kt.results"), std::string("3"));

    // Practice on another mode is not the test: nothing is sent.
    frame->messagePane()->clear();
    frame->Action(CommandId::FreeMode)->trigger();
    frame->view()->setFocus();
    TypeTheTest(*frame);
    QTest::qWait(200);
    QCOMPARE(Outbox(), 0);
    QCOMPARE(One("SELECT count(*) FROM kt.results"), std::string("3"));
  }

  void resultsLeftWaitingGoAtTheNextStart() {
    // A result from an earlier start waits; the class was kept.
    std::vector<kt::OpenTest> tests;
    std::string error;
    QVERIFY2(ReadOpenTests(Learner().get(), tests, error), error.c_str());
    ClassResult waiting = testing::FinishedResult(tests.at(0).id, 40, 2, 2);
    QVERIFY2(PutInOutbox(folder_->work().path(), waiting, error), error.c_str());
    QVERIFY2(KeepClassConnection(folder_->work().path(),
                                 "host=" + cluster_.SocketFolder() + " dbname=postgres user=kt_s01", error),
             error.c_str());
    // One the server refused before waits for the learner to ask: the start
    // does not send it.
    const std::string refusedFile = OutboxFolder(folder_->work().path()) + "/" + std::string(32, 'c') + ".refused";
    {
      ClassResult refused = testing::FinishedResult(tests.at(0).id, 30, 2, 2);
      refused.runId = std::string(32, 'c');
      QVERIFY(!ReplaceFile(refusedFile, ClassResultBytes(refused)));
    }
    PracticeSettings s;
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("中文"));
    s.manuscriptPath = "test.txt";
    for (const bool cancel : {true, false}) {
      CMainFrame frame(s, folder_->work());
      QVERIFY(frame.OnFileNew());
      // The password the server wants is asked once, in the window.
      int asked = 0;
      frame.classLink().askPassword = [&](const std::string& login) {
        ++asked;
        return !cancel && login == "kt_s01" ? std::optional<std::string>(password_) : std::nullopt;
      };
      frame.show();
      if (cancel) {
        QTRY_COMPARE(frame.messagePane()->text(),
                     QStringLiteral("还有 1 份成绩没有上传：没有输入密码，可以再选“文件 > 上传成绩”。"));
        QCOMPARE(Outbox(), 1);
      } else {
        QTRY_COMPARE(frame.messagePane()->text(), QStringLiteral("上次没有上传的 1 份成绩已上传到班级服务器。"));
        QCOMPARE(Outbox(), 0);
      }
      QCOMPARE(asked, 1);
      QVERIFY(QFile::exists(QString::fromStdString(refusedFile)));
    }
    const std::string stored = "SELECT count(*) FROM kt.results WHERE run_id = '" + waiting.runId + "'";
    QCOMPARE(One(stored.c_str()), std::string("1"));
  }
};

QTEST_MAIN(ClassTestTakenTest)
#include "class_test_taken_test.moc"
