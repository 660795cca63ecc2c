#pragma once
// A run of a class test as the learner's machine sends it to the class's
// server, and the bytes of the file it waits in (the outbox) until the
// server has it: written before anything is sent, so that no network fault
// loses what was typed, and named by a run id made here, so that a result
// sent twice is stored once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kt {

struct ClassResult {
  std::string runId;  // kRunIdLength lower-case hex digits
  std::int64_t testId = 0;
  std::int64_t startUtc = 0;
  std::int64_t endUtc = 0;
  int elapsedSeconds = 0;
  float typedChars = 0;
  float scoredChars = 0;
  float errorChars = 0;
  float maxSpeed = 0;
  double averageSpeed = 0;
  int keystrokes = 0;
  std::string typedText;  // GBK, as score.sco holds it
};

inline constexpr std::size_t kRunIdLength = 32;

// A new run id from the system's random source (128 bits); empty if it fails.
std::string NewRunId();
// Whether text is a run id: kRunIdLength lower-case hex digits. The outbox
// names its files by it.
bool IsRunId(std::string_view text);

// The outbox file: a first line "kt-result 1", a line "name value" for each
// figure, and a line "text N" followed by the N bytes of the typed text.
std::string ClassResultBytes(const ClassResult& result);
// The result back; none for bytes that are not such a file (another
// version, a missing or repeated figure, a figure that is no number or out
// of range, a text cut short or followed by more).
std::optional<ClassResult> ParseClassResult(std::string_view bytes);

}  // namespace kt
