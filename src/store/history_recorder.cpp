#include "store/history_recorder.h"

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

void HistoryRecorder::RunFinished(const RunRecord& run) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(run);
  }
  wake_.notify_one();
}

void HistoryRecorder::WaitUntilRecorded() {
  std::unique_lock lock(mutex_);
  recorded_.wait(lock, [this] { return queue_.empty() && !writing_; });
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
  for (;;) {
    RunRecord run;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // The queue is emptied before the thread ends.
      if (queue_.empty()) return;
      run = std::move(queue_.front());
      queue_.pop_front();
      writing_ = true;
    }
    const bool written = store.Record(run);
    {
      std::lock_guard lock(mutex_);
      writing_ = false;
    }
    recorded_.notify_all();
    Post([this, written] { emit runRecorded(written); });
  }
}

}  // namespace kt
