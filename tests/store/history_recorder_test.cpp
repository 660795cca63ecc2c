// The recorder writes runs and course runs on its own thread in the order
// they came; what a failed course recording did not write goes with the
// course's next recording, since the session has handed it over.
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "core/setup/practice_settings.h"
#include "core/text/gbk.h"
#include "store/history_recorder.h"
#include "store/history_store.h"

using namespace kt;

namespace {

RunRecord DrillRun(float typed) {
  RunRecord run;
  run.practiceKind = kDrillPractice;
  run.material = "学码：五笔";
  run.typedChars = typed;
  return run;
}

// Runs SQL on the file with a connection of its own; the first value of
// the last statement.
QVariant OnFile(const QString& path, const QStringList& statements) {
  QVariant value;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("side"));
    db.setDatabaseName(path);
    QSqlQuery q(db);
    if (db.open())
      for (const QString& sql : statements)
        if (!q.exec(sql)) qWarning() << sql << "failed";
    if (q.isSelect() && q.next()) value = q.value(0);
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("side"));
  return value;
}

}  // namespace

class HistoryRecorderTest : public QObject {
  Q_OBJECT

 private slots:
  void aFailedCourseRecordingsStatesGoWithTheNext() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    Course course;
    course.name = "五笔";
    course.source = "/t/wubi.db";
    course.entries = {{"r", gbk::FromUtf8("的")}, {"g", gbk::FromUtf8("一")}, {"j", gbk::FromUtf8("是")}};
    course.itemIds = {11, 12, 13};
    course.states.resize(3);
    course.retired.assign(3, false);
    {
      HistoryStore store(path, {});
      QString error;
      QVERIFY2(store.SaveImportedCourse(course, error), qPrintable(error));
      course.id = store.Courses().front().id;
    }
    // The history refuses the course's answers while refuse holds a row.
    OnFile(path, {"CREATE TABLE refuse (x)", "INSERT INTO refuse VALUES (1)",
                  "CREATE TRIGGER refusing BEFORE INSERT ON course_answers WHEN (SELECT count(*) FROM refuse) > 0"
                  " BEGIN SELECT RAISE(ABORT, 'refused'); END"});

    HistoryRecorder recorder(path);
    QSignalSpy recorded(&recorder, &HistoryRecorder::runRecorded);
    QSignalSpy notices(&recorder, &HistoryRecorder::noticeGiven);
    course.states[0].stage = CourseStage::Learning;
    course.states[0].shownRight = 1;
    QVERIFY(recorder.RecordCourseRun(DrillRun(1), course, 100, {{0, -1, true, true}}, {0}));
    recorder.WaitUntilRecorded();
    OnFile(path, {"DELETE FROM refuse"});
    // The next run changes another item; then the course is left with a
    // third changed, and a plain run follows.
    course.states[1].stage = CourseStage::Learning;
    QVERIFY(recorder.RecordCourseRun(DrillRun(2), course, 101, {{1, -1, true, true}, {0, 900, true, true}}, {1}));
    course.states[2].stage = CourseStage::Learning;
    QVERIFY(recorder.RecordCourseProgress(course, 101, {2}));
    recorder.RunFinished(DrillRun(3));
    recorder.WaitUntilRecorded();

    QTRY_COMPARE(recorded.count(), 3);
    QCOMPARE(recorded.at(0).at(0).toBool(), false);
    QCOMPARE(recorded.at(1).at(0).toBool(), true);
    QCOMPARE(recorded.at(2).at(0).toBool(), true);
    QCOMPARE(notices.count(), 1);
    // SQLite's reason in kt's words, with its own beside a code kt has no
    // words for (1811, a trigger's refusal).
    QCOMPARE(notices.at(0).at(0).toString(),
             QStringLiteral("练习记录未能保存（%1：SQLite 错误 1811（refused））").arg(path));
    // The refused run is not there; the others are, in order, with their
    // answers; every item's state is, the refused run's too.
    QCOMPARE(OnFile(path, {"SELECT group_concat(typed, ' ') FROM (SELECT typed FROM runs ORDER BY id)"}).toString(),
             QStringLiteral("2.0 3.0"));
    QCOMPARE(OnFile(path, {"SELECT group_concat(item_id || ':' || ms, ' ') FROM course_answers"}).toString(),
             QStringLiteral("12:-1 11:900"));
    QCOMPARE(OnFile(path, {"SELECT group_concat(item_id || ':' || stage || ':' || shown_right, ' ') FROM"
                           " (SELECT * FROM course_states ORDER BY item_id)"})
                 .toString(),
             QStringLiteral("11:%1:1 12:%1:0 13:%1:0").arg(static_cast<int>(CourseStage::Learning)));
    QCOMPARE(OnFile(path, {"SELECT last_day FROM courses"}).toInt(), 101);
  }
};

QTEST_GUILESS_MAIN(HistoryRecorderTest)
#include "history_recorder_test.moc"
