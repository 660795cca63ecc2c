/*
 * Backs the practice with Qt: a repeating tick, message boxes over the view and the clocks. The
 * tick callback is handed in once at construction, and starting or stopping the timer alone
 * decides when it runs.
 */
#include "frame/qt_practice_host.h"

#include <QMessageBox>
#include <QPushButton>
#include <chrono>
#include <ctime>

#include "app/message_box.h"
#include "practice/practice_clock.h"

QtPracticeHost::QtPracticeHost(QWidget* view, std::function<void()> onTick) : view_(view) {
  tick_.setInterval(kt::kTickMilliseconds);
  // Qt's default coarse timer may drift by about 5% of the interval.
  tick_.setTimerType(Qt::PreciseTimer);
  connect(&tick_, &QTimer::timeout, this, std::move(onTick));
}

void QtPracticeHost::SetTickTimer() { tick_.start(); }

void QtPracticeHost::KillTickTimer() { tick_.stop(); }

bool QtPracticeHost::AskYesNo(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, view_);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
  box.button(QMessageBox::No)->setText(QStringLiteral("否"));
  box.setAccessibleName(box.windowTitle());
  // Escape or closing the box counts as No, Qt's escape button here.
  return box.exec() == QMessageBox::Yes;
}

void QtPracticeHost::ShowReport(const std::string& text, const std::string& caption) {
  kt::ui::ShowCaptionedMessage(view_, QString::fromStdString(caption), QString::fromStdString(text));
}

void QtPracticeHost::ShowFileError(const std::string& text) {
  kt::ui::ShowAppMessage(view_, QString::fromStdString(text), QMessageBox::Critical);
}

std::time_t QtPracticeHost::Now() { return std::time(nullptr); }

std::int64_t QtPracticeHost::SteadyMilliseconds() {
  using namespace std::chrono;
  // Only differences between two readings mean anything; setting the wall clock does not disturb
  // them.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::tm QtPracticeHost::LocalTime(std::time_t t) {
  std::tm tm{};
  // Fills the caller's tm rather than localtime's shared static one.
  localtime_r(&t, &tm);
  return tm;
}
