#pragma once
// What a practice run asks of the platform: the one-second tick, the stop
// question, the report box, the clock and local time.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace kt {

class PracticeHost {
 public:
  virtual ~PracticeHost() = default;
  // Starts or stops the tick: one call of the view's tick every 990 ms.
  virtual void SetTickTimer() = 0;
  virtual void KillTickTimer() = 0;
  // A Yes/No question without an icon; true for Yes.
  virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
  // A message box with an OK button and no icon.
  virtual void ShowReport(const std::string& text, const std::string& caption) = 0;
  // A message box with a stop icon, for a file that could not be written.
  virtual void ShowFileError(const std::string& text) = 0;
  // The score file could not be written: the same box, which also offers to
  // try again or to save the run elsewhere.
  enum class FailedWriteChoice { Retry, SaveElsewhere, Discard };
  virtual FailedWriteChoice AskAfterFailedWrite(const std::string& text) = 0;
  // A save dialog for the score; nullopt on Cancel.
  virtual std::optional<std::string> AskWhereToSave() = 0;
  // The wall clock: the start and stop times a score file records.
  virtual std::time_t Now() = 0;
  // A clock that never goes back, for measuring how long something took
  // (the user may set the wall clock while a question stands open).
  virtual std::int64_t SteadyMilliseconds() = 0;
  virtual std::tm LocalTime(std::time_t t) = 0;
};

}  // namespace kt
