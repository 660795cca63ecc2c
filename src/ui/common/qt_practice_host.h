#pragma once
// The platform side of a practice run, shared by both practice views: the
// 990 ms tick as a Qt timer, the stop question and the report as message
// boxes on the view, the clock and local time.

#include <QObject>
#include <QTimer>
#include <functional>

#include "core/practice/practice_host.h"
#include "core/setup/work_folder.h"

class QWidget;

class QtPracticeHost : public QObject, public kt::PracticeHost {
  Q_OBJECT

 public:
  // The save dialog of a score opens in the working folder.
  QtPracticeHost(QWidget* view, const kt::WorkFolder& folder, std::function<void()> onTick);
  bool tickActive() const { return tick_.isActive(); }

  void SetTickTimer() override;
  void KillTickTimer() override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  void ShowReport(const std::string& text, const std::string& caption) override;
  void ShowFileError(const std::string& text) override;
  FailedWriteChoice AskAfterFailedWrite(const std::string& text) override;
  std::optional<std::string> AskWhereToSave() override;
  std::time_t Now() override;
  std::int64_t SteadyMilliseconds() override;
  std::tm LocalTime(std::time_t t) override;

 private:
  QWidget* view_;
  const kt::WorkFolder folder_;
  QTimer tick_;
};
