#pragma once
// Work that may take a while (a large manuscript being read) runs away from
// the window's thread. The window waits quietly for a short while; a longer
// run shows a progress dialog whose Cancel asks the work to stop.

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>

class QWidget;

namespace kt::ui {

// How long work runs before the progress dialog shows.
inline constexpr std::chrono::milliseconds kQuietWait{300};

// Runs work(cancel) on a thread of its own and returns when it has ended.
// After quiet, a modal progress dialog (label, a Cancel button) shows until
// then; Cancel sets cancel, which the work reads between its steps, and the
// dialog closes when the work has stopped. True when the user cancelled.
bool RunWithProgress(QWidget* parent, const QString& label, const std::function<void(const std::atomic<bool>&)>& work,
                     std::chrono::milliseconds quiet = kQuietWait);

}  // namespace kt::ui
