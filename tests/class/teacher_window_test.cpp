// The teacher's window against a real throw-away server: a published test
// without results, results that learners send (each on its own login) shown
// without the test asking for them, the speed chart's bars and the marked
// typed text as drawn, the CSV export, and a connection that breaks and is
// made again.
#include <poll.h>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include <ctime>
#include <map>
#include <memory>

#include "class/class_admin.h"
#include "class/class_results.h"
#include "class/class_schema.h"
#include "pg_cluster.h"
#include "ui/classroom/marked_text_view.h"
#include "ui/classroom/speed_chart.h"
#include "ui/classroom/teacher_window.h"

using kt::ui::CTeacherWindow;

namespace {

// 中国人民 in GBK.
const std::string kManuscript = "\xD6\xD0\xB9\xFA\xC8\xCB\xC3\xF1";

// The colour the grab shows at p: the marked ground, the bar.
QColor At(const QImage& image, QPoint p) { return image.pixelColor(p); }

// Whether any pixel of rect in image has that colour.
bool AnyPixel(const QImage& image, const QRect& rect, const QColor& colour) {
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (image.rect().contains(x, y) && image.pixelColor(x, y) == colour) return true;
  return false;
}

}  // namespace

class TeacherWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void aTestWithoutResultsShowsNoRow();
  void resultsSentAppearInRankingOrder();
  void theChartDrawsABarForEachBinFilled();
  void theWrongCharactersAreDrawnMarked();
  void theExportWritesTheRankingAndSaysWhenItCannot();
  void aResultOfANewTestBringsItIntoTheList();
  void aResultToldDuringAReadingIsTakenAfterIt();
  void aBrokenConnectionIsToldAndMadeAgain();

 private:
  // Sends a result of the test as the student of that number, on a login of
  // its own, with the typed text given.
  void Send(const std::string& number, double speed, const std::string& typed, std::int64_t testId = 0);
  // Publishes a test of kManuscript, open for an hour, as the teacher.
  void Publish(const char* title, int entryMode, int limitKind, double limitValue, std::int64_t& id);

  kt::testing::PgCluster cluster_;
  std::map<std::string, std::string> passwords_;
  std::int64_t testId_ = 0;
  std::unique_ptr<CTeacherWindow> window_;
};

void TeacherWindowTest::initTestCase() {
  std::string error;
  QVERIFY2(cluster_.Start(error), error.c_str());
  std::unique_ptr<PGconn, decltype(&PQfinish)> teacher(PQconnectdb(cluster_.Conninfo("kt_teacher").c_str()), &PQfinish);
  QVERIFY2(kt::MigrateClassDatabase(teacher.get(), error), error.c_str());
  const std::string passwords = cluster_.SocketFolder() + "/passwords.csv";
  QVERIFY2(kt::AddStudents(teacher.get(), {{"张三", "a1"}, {"李四", "b2"}, {"王五", "c3"}}, passwords, error),
           error.c_str());
  passwords_ = kt::testing::FirstPasswords(passwords);
  Publish("期中测验", 0, 0, 5, testId_);

  kt::ClassConnection conn(PQconnectdb(cluster_.Conninfo("kt_teacher").c_str()), &PQfinish);
  QCOMPARE(PQstatus(conn.get()), CONNECTION_OK);
  window_ = std::make_unique<CTeacherWindow>(std::move(conn));
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void TeacherWindowTest::cleanupTestCase() { window_.reset(); }

void TeacherWindowTest::Send(const std::string& number, double speed, const std::string& typed, std::int64_t testId) {
  const std::string login = kt::StudentLogin(number);
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn(
      kt::testing::LogIn(cluster_.SocketFolder(), login, passwords_.at(login)), &PQfinish);
  QCOMPARE(PQstatus(conn.get()), CONNECTION_OK);
  kt::ClassResult r = kt::testing::FinishedResult(testId ? testId : testId_, speed, 4, 3);
  r.typedText = typed;
  std::string error;
  QCOMPARE(kt::SendResult(conn.get(), r, error), kt::SendOutcome::Stored);
}

void TeacherWindowTest::Publish(const char* title, int entryMode, int limitKind, double limitValue, std::int64_t& id) {
  std::unique_ptr<PGconn, decltype(&PQfinish)> teacher(PQconnectdb(cluster_.Conninfo("kt_teacher").c_str()), &PQfinish);
  kt::ClassTest test;
  test.title = title;
  test.manuscript = kManuscript;
  test.entryMode = entryMode;
  test.limitKind = limitKind;
  test.limitValue = limitValue;
  test.openUntilUtc = std::time(nullptr) + 3600;
  std::string error;
  id = kt::PublishTest(teacher.get(), test, error);
  QVERIFY2(id > 0, error.c_str());
}

void TeacherWindowTest::aTestWithoutResultsShowsNoRow() {
  QCOMPARE(window_->windowTitle(), QStringLiteral("班级成绩"));
  QCOMPARE(window_->testChooser()->count(), 1);
  QVERIFY(window_->testChooser()->currentText().startsWith(QStringLiteral("期中测验（对照方式，限时 5 分钟）")));
  QCOMPARE(window_->ranking()->rowCount(), 0);
  QCOMPARE(window_->typedHeading()->text(), QStringLiteral("还没有人交卷。"));
  QVERIFY(window_->chart()->bins().empty());
  QCOMPARE(window_->notice()->text(), QStringLiteral("学生交卷时，排名随即更新。"));
}

void TeacherWindowTest::resultsSentAppearInRankingOrder() {
  // 中国民人: the last two characters wrong.
  Send("a1", 42.0, "\xD6\xD0\xB9\xFA\xC3\xF1\xC8\xCB");
  // Nothing but the event loop between the send and the row.
  QTRY_COMPARE(window_->ranking()->rowCount(), 1);
  QCOMPARE(window_->ranking()->item(0, 1)->text(), QStringLiteral("张三"));
  Send("b2", 61.5, kManuscript);
  QTRY_COMPARE(window_->ranking()->rowCount(), 2);
  const QStringList first = {"1", "李四", "b2", "3.0", "61.5", "75.0", "300"};
  const QStringList second = {"2", "张三", "a1", "3.0", "42.0", "75.0", "300"};
  for (int c = 0; c < first.size(); ++c) {
    QCOMPARE(window_->ranking()->item(0, c)->text(), first[c]);
    QCOMPARE(window_->ranking()->item(1, c)->text(), second[c]);
  }
  Send("c3", 45.0, "\xD6\xD0");
  QTRY_COMPARE(window_->ranking()->rowCount(), 3);
  // The columns fill the table's width, the names taking what is left.
  QHeaderView* header = window_->ranking()->horizontalHeader();
  QCOMPARE(header->length(), window_->ranking()->viewport()->width());
  QVERIFY(header->sectionSize(1) > window_->ranking()->viewport()->width() / 4);
  QCOMPARE(window_->ranking()->item(1, 1)->text(), QStringLiteral("王五"));
  QCOMPARE(window_->ranking()->item(2, 1)->text(), QStringLiteral("张三"));
}

void TeacherWindowTest::theChartDrawsABarForEachBinFilled() {
  // 42 and 45 in 40–50, none in 50–60, 61.5 in 60–70.
  const std::vector<kt::SpeedBin> bins = {{40, 50, 2}, {50, 60, 0}, {60, 70, 1}};
  QCOMPARE(window_->chart()->bins(), bins);
  const QImage image = window_->chart()->grab().toImage();
  const QColor bar = kt::ui::SpeedChart::BarColour();
  const QRect two = window_->chart()->BarRect(0), one = window_->chart()->BarRect(2);
  QVERIFY(!two.isEmpty());
  QCOMPARE(At(image, two.center()), bar);
  QCOMPARE(At(image, one.center()), bar);
  // The bar of one student half as high as that of two.
  QVERIFY(std::abs(one.height() * 2 - two.height()) <= 2);
  QVERIFY(!AnyPixel(image, window_->chart()->ColumnRect(1), bar));
  const QRect aboveOne(one.left(), window_->chart()->ColumnRect(2).top(), one.width(),
                       one.top() - 2 - window_->chart()->ColumnRect(2).top());
  QVERIFY(!AnyPixel(image, aboveOne, bar));
}

void TeacherWindowTest::theWrongCharactersAreDrawnMarked() {
  window_->ranking()->selectRow(2);  // 张三, who typed 中国民人
  QVERIFY(window_->typedHeading()->text().startsWith(QStringLiteral("张三（a1）打的字：错 2 字")));
  kt::ui::MarkedTextView* view = window_->typedText();
  QCOMPARE(view->toPlainText(), QStringLiteral("中国民人"));
  const QColor ground(255, 210, 210);
  const QImage image = view->viewport()->grab().toImage();
  for (int i = 0; i < 4; ++i) {
    QTextCursor c(view->document());
    c.setPosition(i);
    c.setPosition(i + 1, QTextCursor::KeepAnchor);
    const bool wrong = i >= 2;
    QCOMPARE(c.charFormat().fontUnderline(), wrong);
    QCOMPARE(c.charFormat().background().color() == ground, wrong);
    // Where the character is drawn, its ground shows.
    QTextCursor at(view->document());
    at.setPosition(i);
    const QRect left = view->cursorRect(at);
    at.setPosition(i + 1);
    const QRect cell(left.right() + 1, left.top(), view->cursorRect(at).left() - left.right() - 1, left.height());
    QVERIFY(cell.width() > 2);
    QCOMPARE(AnyPixel(image, cell, ground), wrong);
  }
  if (const char* shot = std::getenv("KT_TEACHER_SHOT")) window_->grab().save(QString::fromLocal8Bit(shot));
}

void TeacherWindowTest::theExportWritesTheRankingAndSaysWhenItCannot() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("期中测验.csv"));
  QVERIFY(window_->ExportTo(path));
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));  // UTF-8, said so for spreadsheets
  const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
  QCOMPARE(lines.size(), 5);  // the header, three rows, nothing after the last line end
  QCOMPARE(lines[0], QStringLiteral("名次,姓名,学号,有效字数,速度（字/分）,正确率（%）,用时（秒）,提交时间"));
  QVERIFY(lines[1].startsWith(QStringLiteral("1,李四,b2,3.0,61.5,75.0,300,20")));
  QVERIFY(lines[2].startsWith(QStringLiteral("2,王五,c3,3.0,45.0,75.0,300,20")));
  QVERIFY(lines[3].startsWith(QStringLiteral("3,张三,a1,3.0,42.0,75.0,300,20")));

  QString told;
  QTimer::singleShot(0, [&told] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      told = box->text();
      box->accept();
    }
  });
  const QString nowhere = dir.filePath(QStringLiteral("没有的文件夹/成绩.csv"));
  QVERIFY(!window_->ExportTo(nowhere));
  QVERIFY2(told.startsWith(QStringLiteral("无法写入文件“%1”：").arg(nowhere)), qPrintable(told));
}

void TeacherWindowTest::aResultOfANewTestBringsItIntoTheList() {
  std::int64_t makeUp = 0;
  Publish("补考", 2, 1, 100, makeUp);
  Send("b2", 20.0, "\xD6\xD0", makeUp);
  // Listed first, the newest; the test chosen stays chosen, its ranking as it was.
  QTRY_COMPARE(window_->testChooser()->count(), 2);
  QVERIFY(window_->testChooser()->itemText(0).startsWith(QStringLiteral("补考（自由方式，限 100 字）")));
  QCOMPARE(window_->testChooser()->currentIndex(), 1);
  QCOMPARE(window_->ranking()->rowCount(), 3);
  window_->testChooser()->setCurrentIndex(0);
  QCOMPARE(window_->ranking()->rowCount(), 1);
  QCOMPARE(window_->ranking()->item(0, 1)->text(), QStringLiteral("李四"));
  // Free mode compares nothing, and says so rather than "no mistake".
  QCOMPARE(window_->typedHeading()->text(), QStringLiteral("李四（b2）打的字：自由方式，不与文稿比对。"));
  QCOMPARE(window_->typedText()->toPlainText(), QStringLiteral("中"));
  window_->testChooser()->setCurrentIndex(1);
  QCOMPARE(window_->ranking()->rowCount(), 3);
  // The student chosen in the other test stays chosen.
  QVERIFY(window_->typedHeading()->text().startsWith(QStringLiteral("李四（b2）打的字")));
  QCOMPARE(window_->ranking()->currentRow(), 0);
}

void TeacherWindowTest::aResultToldDuringAReadingIsTakenAfterIt() {
  std::int64_t weekly = 0;
  Publish("周测", 0, 0, 3, weekly);
  Send("a1", 30.0, kManuscript, weekly);
  // The server's notice waits on the window's socket; a reading of the
  // window's (choosing the other test) takes it in with its answer.
  pollfd told{PQsocket(window_->connection()), POLLIN, 0};
  QCOMPARE(::poll(&told, 1, 5000), 1);
  window_->testChooser()->setCurrentIndex(0);
  QCOMPARE(window_->ranking()->rowCount(), 1);  // 补考's
  told.revents = 0;
  QCOMPARE(::poll(&told, 1, 0), 0);  // nothing left on the socket to wake the window
  // The notice kept is taken all the same: the new test comes into the list.
  QTRY_COMPARE(window_->testChooser()->count(), 3);
  QVERIFY(window_->testChooser()->itemText(0).startsWith(QStringLiteral("周测")));
  window_->testChooser()->setCurrentIndex(2);
  QVERIFY(window_->testChooser()->currentText().startsWith(QStringLiteral("期中测验")));
  QCOMPARE(window_->ranking()->rowCount(), 3);
}

void TeacherWindowTest::aBrokenConnectionIsToldAndMadeAgain() {
  std::string error;
  QVERIFY2(cluster_.Stop(error), error.c_str());
  QTRY_COMPARE(window_->notice()->text(),
               QStringLiteral("与班级服务器的连接断了，排名不再更新；服务器恢复后请点“重新连接”。"));
  QVERIFY(window_->reconnectButton()->isVisible());
  QCOMPARE(window_->ranking()->rowCount(), 3);  // what was read stays
  // While the server is down, a try fails in a sentence.
  window_->reconnectButton()->click();
  QTRY_VERIFY(window_->notice()->text().startsWith(QStringLiteral("重新连接没有成功：")));
  QVERIFY2(cluster_.Restart(error), error.c_str());
  // A result sent while the window was not listening is read with the rest.
  Send("c3", 80.0, kManuscript);
  window_->reconnectButton()->click();
  QTRY_COMPARE(window_->notice()->text(), QStringLiteral("学生交卷时，排名随即更新。"));
  QVERIFY(!window_->reconnectButton()->isVisible());
  QCOMPARE(window_->ranking()->item(0, 1)->text(), QStringLiteral("王五"));
  QCOMPARE(window_->ranking()->item(0, 4)->text(), QStringLiteral("80.0"));
  // And it listens again.
  Send("a1", 90.0, kManuscript);
  QTRY_COMPARE(window_->ranking()->item(0, 1)->text(), QStringLiteral("张三"));
  window_->ranking()->selectRow(0);
  QCOMPARE(window_->typedHeading()->text(), QStringLiteral("张三（a1）打的字：没有错字。"));
}

QTEST_MAIN(TeacherWindowTest)
#include "teacher_window_test.moc"
