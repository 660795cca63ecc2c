// 学码 in the window: a course made by importing a made-up table with
// frequencies, opened from the 文件 menu in the drill. Its first items are
// the most frequent entries, a new item's code is drawn beside it, the
// learning set answered fast and right lets a new item in, and an item
// answered wrong comes back within three.
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <map>

#include "core/course/course_schedule.h"
#include "core/text/gbk.h"
#include "fakes.h"
#include "store/history_recorder.h"
#include "store/history_store.h"
#include "ui/app/import_table_command.h"
#include "ui/drill/pro_exercise_view.h"
#include "ui/frame/main_frame.h"
#include "ui_test_support.h"

using namespace kt;

namespace {

std::FILE* Input(const char* text) {
  std::FILE* f = std::tmpfile();
  std::fputs(text, f);
  std::rewind(f);
  return f;
}

// Twelve characters by one-letter codes, listed out of the order of their
// weights.
const char* const kTable =
    "---\nname: 练习五笔\nversion: \"1\"\ncolumns:\n  - text\n  - code\n  - weight\n...\n"
    "在\td\t300\n的\tr\t1000\n了\tb\t500\n一\tg\t900\n是\tj\t800\n不\ti\t700\n人\tw\t400\n"
    "有\te\t350\n我\tq\t200\n他\tt\t100\n这\tp\t90\n中\tk\t80\n";

// The darkest and lightest grey in the place beside item k where a new
// item's code is drawn.
std::pair<int, int> HintInks(CProExerciseView* view, int k) {
  const DrillItem& item = view->practice().items()[static_cast<std::size_t>(k)];
  const QImage image = view->viewport()->grab().toImage();
  const int x = item.x + 48, y = item.y + kDrillAnswerOffset - view->verticalScrollBar()->value();
  int darkest = 255, lightest = 0;
  for (int py = y; py < y + 16; ++py)
    for (int px = x; px < x + 8; ++px) {
      const int v = qGray(image.pixel(px, py));
      darkest = std::min(darkest, v);
      lightest = std::max(lightest, v);
    }
  return {darkest, lightest};
}

}  // namespace

class CourseTest : public QObject {
  Q_OBJECT

  std::unique_ptr<CMainFrame> OpenCourse() {
    folder_->WriteGbk(QStringLiteral("1jm.uuu"), QStringLiteral("a   一\r\n"));
    std::FILE* out = std::tmpfile();
    const QString source = folder_->FilePath(QStringLiteral("t.dict.yaml"));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly)) return nullptr;
    file.write(kTable);
    file.close();
    if (RunImportTableCommand(source, folder_->FilePath(QString()), Input("y\n"), out, std::tmpfile()) != 0)
      return nullptr;
    auto frame = OpenDrillFrame(kOrvelIme, QSize(640, 480));
    if (!frame) return nullptr;
    frame->Action(CommandId::Course)->trigger();
    return frame;
  }
  CProExerciseView* View(CMainFrame& frame) { return qobject_cast<CProExerciseView*>(frame.view()); }
  // Stops the run: yes to the question, OK to the report.
  static void Stop(CMainFrame& frame) {
    ModalAnswerer answers;
    answers.ThenAnswer(true);
    answers.ThenAcceptMessage();
    frame.Action(CommandId::Stop)->trigger();
    QTRY_COMPARE(answers.pending(), 0);
  }
  // The answers of each run, in the order of the runs: "3 2" ("none").
  static QString AnswersByRun() {
    QString counts;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("by-run"));
      db.setDatabaseName(HistoryStore::DefaultPath());
      QSqlQuery q(db);
      counts = QStringLiteral("unreadable");
      if (db.open() &&
          q.exec(QStringLiteral("SELECT coalesce(group_concat(n, ' '), 'none') FROM (SELECT count(*) AS n"
                                " FROM course_answers GROUP BY run_id ORDER BY run_id)")) &&
          q.next())
        counts = q.value(0).toString();
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("by-run"));
    return counts;
  }
  std::string CurrentText(CProExerciseView* view) {
    const auto& p = view->practice();
    return gbk::ToUtf8(p.entries()[p.items()[static_cast<std::size_t>(p.currentItem())].entryIndex].text);
  }
  // Answers the current item, right or wrong; returns its text.
  std::string Answer(CProExerciseView* view, bool right) {
    const auto& p = view->practice();
    const std::string text = CurrentText(view);
    const std::string code = p.entries()[p.items()[static_cast<std::size_t>(p.currentItem())].entryIndex].code;
    QTest::keyClicks(view, QString::fromStdString(right ? code : std::string("z")) + QLatin1Char(' '));
    return text;
  }

 private slots:
  void init() {
    data_ = std::make_unique<DataHome>();
    folder_ = std::make_unique<WorkingFolder>();
  }
  void cleanup() {
    folder_.reset();
    data_.reset();
  }

  void theMostFrequentComeFirstWithTheirCodeDrawn() {
    auto frame = OpenCourse();
    QVERIFY(frame);
    CProExerciseView* view = View(*frame);
    QVERIFY(view->course());
    QCOMPARE(QString::fromStdString(CurrentText(view)), QStringLiteral("的"));
    QCOMPARE(MessagePane(*frame)->text(), QStringLiteral("新码：的 r"));
    // The code in the hint's grey beside the item: no black there.
    const auto [darkest, lightest] = HintInks(view, 0);
    QVERIFY2(darkest >= 80 && darkest < 150, qPrintable(QString::number(darkest)));
    QCOMPARE(lightest, 191);
    // The first eight asked are the eight most frequent, in some order.
    QStringList asked;
    std::map<std::string, int> times;
    for (int i = 0; i < 24; ++i) {
      const std::string text = Answer(view, true);
      ++times[text];
      if (!asked.contains(QString::fromStdString(text))) asked << QString::fromStdString(text);
    }
    asked.sort();
    QStringList expected = {"的", "一", "是", "不", "了", "人", "有", "在"};
    expected.sort();
    QCOMPARE(asked, expected);
    // Answered right twice, an item is asked without its code.
    for (int i = 0; i < 40 && times[CurrentText(view)] < 2; ++i) ++times[Answer(view, true)];
    QVERIFY(times[CurrentText(view)] >= 2);
    QVERIFY(view->practice().CurrentHint().empty());
    const auto [plainDark, plainLight] = HintInks(view, view->practice().currentItem());
    QCOMPARE(plainDark, 191);
    QCOMPARE(plainLight, 191);
  }

  void fastRightAnswersBringANewItemAndAWrongOneComesBack() {
    auto frame = OpenCourse();
    QVERIFY(frame);
    CProExerciseView* view = View(*frame);
    bool newItem = false;
    for (int i = 0; i < 400 && !newItem; ++i) newItem = Answer(view, true) == "我" || CurrentText(view) == "我";
    QVERIFY(newItem);
    QCOMPARE(MessagePane(*frame)->text(), QStringLiteral("新码：我 q"));
    for (int i = 0; i < 5; ++i) Answer(view, true);
    const std::string missed = Answer(view, false);
    QVERIFY(MessagePane(*frame)->text().startsWith(QStringLiteral("正确编码：")));
    bool back = false;
    for (int i = 0; i < 3 && !back; ++i) back = Answer(view, true) == missed;
    QVERIFY(back);
  }

  void theRunIsKeptWithEveryAnswer() {
    auto frame = OpenCourse();
    QVERIFY(frame);
    CProExerciseView* view = View(*frame);
    for (int i = 0; i < 6; ++i) Answer(view, i != 2);
    QSignalSpy recorded(frame->recorder(), &HistoryRecorder::runRecorded);
    Stop(*frame);
    QVERIFY(
        MessagePane(*frame)->text().startsWith(QStringLiteral("学码：答 6 条，新学会 0 条，复习 0 条，正确率 83%")));
    QTRY_COMPARE(recorded.count(), 1);
    QCOMPARE(recorded.at(0).at(0).toBool(), true);
    HistoryStore history(HistoryStore::DefaultPath(), nullptr);
    const std::vector<CourseListing> courses = history.Courses();
    QCOMPARE(courses.size(), std::size_t{1});
    QCOMPARE(courses[0].name, std::string("练习五笔"));
    int lastDay = 0;
    const std::optional<Course> course = history.LoadCourse(courses[0].id, lastDay);
    QVERIFY(course);
    QVERIFY(lastDay > 0);
    QCOMPARE(course->states[0].stage, CourseStage::Learning);
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
      db.setDatabaseName(HistoryStore::DefaultPath());
      QVERIFY(db.open());
      QSqlQuery q(db);
      QVERIFY(q.exec(
          QStringLiteral("SELECT count(*), sum(right), sum(ms < 0), count(DISTINCT run_id) FROM course_answers")));
      QVERIFY(q.next());
      QCOMPARE(q.value(0).toInt(), 6);  // every answer
      QCOMPARE(q.value(1).toInt(), 5);
      QCOMPARE(q.value(2).toInt(), 1);  // the run's first is not timed
      QCOMPARE(q.value(3).toInt(), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
  }

  // A course run is recorded on the recorder's thread, not the window's:
  // while another kt holds the history for writing, two course runs end,
  // their lines show and nothing waits for the file (the other kt still
  // holds it after both). Once it lets go, kt quits, and both runs are
  // there with their answers, in order.
  void courseRunsAreRecordedOffTheWindowsThreadInOrderAndNoneIsLostAtTheEnd() {
    auto frame = OpenCourse();
    QVERIFY(frame);
    CProExerciseView* view = View(*frame);
    OtherKtWriting otherKt;
    QTRY_VERIFY(otherKt.holding);
    for (const int answered : {3, 2}) {
      frame->Action(CommandId::Restart)->trigger();
      for (int i = 0; i < answered; ++i) Answer(view, true);
      Stop(*frame);
      QVERIFY2(MessagePane(*frame)->text().startsWith(QStringLiteral("学码：答 %1 条").arg(answered)),
               qPrintable(MessagePane(*frame)->text()));
    }
    QVERIFY2(otherKt.holding, "the window waited for the history");
    QCOMPARE(AnswersByRun(), QStringLiteral("none"));
    otherKt.LetGo();
    frame.reset();
    QCOMPARE(AnswersByRun(), QStringLiteral("3 2"));
  }

 private:
  std::unique_ptr<DataHome> data_;
  std::unique_ptr<WorkingFolder> folder_;
};

QTEST_MAIN(CourseTest)
#include "course_test.moc"
