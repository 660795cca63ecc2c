#pragma once
// Computes the coding coach's keying of a manuscript away from the window's
// thread: reading the code tables and keying a long text takes a while.

#include <QFutureWatcher>
#include <QObject>
#include <memory>

#include "core/coach/run_coach.h"

class KeyingWorker : public QObject {
  Q_OBJECT

 public:
  explicit KeyingWorker(QObject* parent = nullptr);
  ~KeyingWorker() override;

  // Starts keying a new manuscript (GBK) over the code tables of the
  // working folder; the worker gets both as they are now.
  void Start(kt::SharedText manuscript, const kt::WorkFolder& folder);
  // Waits for the keying in progress and hands it on at once (tests, and a
  // view going away).
  void WaitForKeying();

 signals:
  // The keying of the manuscript last started is ready.
  void keyingReady(std::shared_ptr<const kt::CoachKeying> keying);

 private:
  QFutureWatcher<std::shared_ptr<const kt::CoachKeying>> watcher_;
};
