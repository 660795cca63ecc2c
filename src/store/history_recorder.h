#pragma once
// Records finished runs in the history on a thread of its own, so that the
// window's thread only queues a copy of the run: opening, checking and
// migrating a large file, and the write itself, never hold up typing. The
// thread has its own connection to the file. Runs are written in the order
// they were queued, and a run queued when the recorder is destroyed (kt
// quits) is still recorded first. Course runs go the same way, with the
// rows the course wrote copied out of it.

#include <QObject>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "core/course/course_session.h"
#include "core/record/run_record.h"
#include "store/course_rows.h"

namespace kt {

class HistoryRecorder : public QObject, public RunObserver, public CourseStore {
  Q_OBJECT

 public:
  explicit HistoryRecorder(QString path, QObject* parent = nullptr);
  // Waits until every queued run is recorded, then ends the thread.
  ~HistoryRecorder() override;
  HistoryRecorder(const HistoryRecorder&) = delete;
  HistoryRecorder& operator=(const HistoryRecorder&) = delete;

  // Queues a copy of the run and returns at once.
  void RunFinished(const RunRecord& run) override;
  // CourseStore: queue a copy of the run and of what the course changed,
  // and return true at once. What could not be written (the notice says so)
  // goes with the course's next recording, so that the session can forget it.
  bool RecordCourseRun(const RunRecord& run, const Course& course, int today, const std::vector<CourseAnswer>& answers,
                       const std::vector<std::uint32_t>& changed) override;
  bool RecordCourseProgress(const Course& course, int today, const std::vector<std::uint32_t>& changed) override;
  // Waits until the runs queued so far are recorded (the tests' way to read
  // them back at once).
  void WaitUntilRecorded();
  // Whether nothing is queued or being written.
  bool Idle();

 signals:
  // After each queued run, on the thread the recorder belongs to (the
  // window's): whether it was written.
  void runRecorded(bool written);
  // After the last queued write, when nothing more waits.
  void allRecorded();
  // A message for the user (the same as the history gives on the window's
  // thread: a failed recording, a damaged file moved aside).
  void noticeGiven(const QString& text);

 private:
  // One queued write: a run, a course run (both), or a course's progress.
  struct Recording {
    std::optional<RunRecord> run;
    std::optional<CourseRunRows> course;
  };

  void Queue(Recording recording);
  void Work();
  void Post(std::function<void()> emitter);

  const QString path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable recorded_;
  bool writing_ = false;
  std::deque<Recording> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace kt
