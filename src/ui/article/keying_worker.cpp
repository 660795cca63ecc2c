/*
 * Runs MakeCoachKeying on a pool thread and hands its result out through keyingReady, keeping no
 * copy of its own beyond the watcher's.
 */
#include "ui/article/keying_worker.h"

#include <QtConcurrent/QtConcurrentRun>

KeyingWorker::KeyingWorker(QObject* parent) : QObject(parent) {
  connect(&watcher_, &QFutureWatcher<std::shared_ptr<const kt::CoachKeying>>::finished, this,
          [this] { emit keyingReady(watcher_.result()); });
}

KeyingWorker::~KeyingWorker() { watcher_.waitForFinished(); }

void KeyingWorker::Start(kt::SharedText manuscript, const kt::WorkFolder& folder) {
  // The tables are read in the background too: nothing here waits on a file.
  watcher_.setFuture(QtConcurrent::run(
      [manuscript = std::move(manuscript), folder] { return kt::MakeCoachKeying(folder, manuscript); }));
}

void KeyingWorker::WaitForKeying() {
  watcher_.waitForFinished();
  // Emits without waiting for the event loop; the finished signal still follows there, so
  // receivers must accept the same keying twice.
  if (watcher_.isFinished() && watcher_.future().resultCount() > 0) emit keyingReady(watcher_.result());
}
