#include "store/history_recorder.h"

#include <map>

#include "store/history_store.h"

namespace kt {

HistoryRecorder::HistoryRecorder(QString path, QObject* parent)
    : QObject(parent), path_(std::move(path)), thread_([this] { Work(); }) {}

HistoryRecorder::~HistoryRecorder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void HistoryRecorder::Queue(Recording recording) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(recording));
  }
  wake_.notify_one();
}

void HistoryRecorder::RunFinished(const RunRecord& run) { Queue({run, std::nullopt}); }

bool HistoryRecorder::RecordCourseRun(const RunRecord& run, const Course& course, int today,
                                      const std::vector<CourseAnswer>& answers,
                                      const std::vector<std::uint32_t>& changed) {
  Queue({run, CourseRunRowsOf(course, today, answers, changed)});
  return true;
}

bool HistoryRecorder::RecordCourseProgress(const Course& course, int today, const std::vector<std::uint32_t>& changed) {
  Queue({std::nullopt, CourseRunRowsOf(course, today, {}, changed)});
  return true;
}

void HistoryRecorder::WaitUntilRecorded() {
  std::unique_lock lock(mutex_);
  recorded_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

bool HistoryRecorder::Idle() {
  std::lock_guard lock(mutex_);
  return queue_.empty() && !writing_;
}

void HistoryRecorder::Post(std::function<void()> emitter) {
  // Emitted on the recorder's own thread, in the order posted; what is
  // posted while the recorder is being destroyed is dropped with it.
  QMetaObject::invokeMethod(this, std::move(emitter), Qt::QueuedConnection);
}

void HistoryRecorder::Work() {
  // Made and destroyed on this thread: a Qt SQL connection is used only on
  // the thread that made it. Its open runs the full integrity check, which
  // takes about a second on a file of a million runs.
  HistoryStore store(
      path_, [this](const QString& text) { Post([this, text] { emit noticeGiven(text); }); },
      HistoryStore::Check::Full);
  // By course, the states of items that a failed recording did not write;
  // a later state of the same item replaces them.
  std::map<std::int64_t, std::map<std::int64_t, CourseItemState>> unwritten;
  for (;;) {
    Recording recording;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // The queue is emptied before the thread ends.
      if (queue_.empty()) return;
      recording = std::move(queue_.front());
      queue_.pop_front();
      writing_ = true;
    }
    bool written = false;
    if (CourseRunRows* course = recording.course ? &*recording.course : nullptr) {
      std::map<std::int64_t, CourseItemState>& earlier = unwritten[course->courseId];
      course->states.insert(earlier.begin(), earlier.end());
      written = recording.run ? store.RecordCourseRun(*recording.run, *course) : store.RecordCourseProgress(*course);
      if (written)
        unwritten.erase(course->courseId);
      else
        earlier = std::move(course->states);
    } else {
      written = store.Record(*recording.run);
    }
    bool idle = false;
    {
      std::lock_guard lock(mutex_);
      writing_ = false;
      idle = queue_.empty();
    }
    recorded_.notify_all();
    if (recording.run) Post([this, written] { emit runRecorded(written); });
    if (idle) Post([this] { emit allRecorded(); });
  }
}

}  // namespace kt
