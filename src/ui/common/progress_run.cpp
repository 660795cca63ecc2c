#include "ui/common/progress_run.h"

#include <QProgressDialog>
#include <QTimer>
#include <future>

namespace kt::ui {

bool RunWithProgress(QWidget* parent, const QString& label, const std::function<void(const std::atomic<bool>&)>& work,
                     std::chrono::milliseconds quiet) {
  std::atomic<bool> cancel{false};
  std::future<void> done = std::async(std::launch::async, [&work, &cancel] { work(cancel); });
  // A short run is waited for without a sign and without taking input.
  if (done.wait_for(quiet) == std::future_status::ready) {
    done.get();
    return false;
  }
  QProgressDialog dialog(label, QStringLiteral("取消"), 0, 0, parent);
  // Named for what it waits on, not left to the program's name.
  dialog.setWindowTitle(QStringLiteral("请稍候"));
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(0);
  dialog.setAccessibleName(label);
  QObject::connect(&dialog, &QProgressDialog::canceled, [&cancel] { cancel = true; });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
    if (done.wait_for(std::chrono::seconds(0)) == std::future_status::ready) dialog.reset();
  });
  poll.start(20);
  dialog.exec();
  // A cancelled run still ends its current step.
  done.get();
  return cancel;
}

}  // namespace kt::ui
