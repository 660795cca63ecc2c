// What a class test's learner machine reads back from outside: an outbox
// file of any bytes, and a teacher's student list of any bytes. Nothing
// crashes; a file read as a result writes bytes that read as the same
// result; every student taken has a name and a number a login can be made
// of, and no number twice.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "core/classroom/class_result.h"
#include "core/classroom/student_list.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const std::optional<kt::ClassResult> r = kt::ParseClassResult(bytes)) {
    const std::optional<kt::ClassResult> again = kt::ParseClassResult(kt::ClassResultBytes(*r));
    fuzz::Check(again.has_value(), "a result's own bytes read as a result");
    fuzz::Check(again->runId == r->runId && again->testId == r->testId && again->startUtc == r->startUtc &&
                    again->endUtc == r->endUtc && again->elapsedSeconds == r->elapsedSeconds &&
                    again->typedChars == r->typedChars && again->scoredChars == r->scoredChars &&
                    again->errorChars == r->errorChars && again->maxSpeed == r->maxSpeed &&
                    again->averageSpeed == r->averageSpeed && again->keystrokes == r->keystrokes &&
                    again->typedText == r->typedText,
                "a result comes back the same through its bytes");
  }
  const kt::StudentList list = kt::ParseStudentList(bytes);
  std::set<std::string> logins;
  for (const kt::Student& s : list.students) {
    fuzz::Check(!s.name.empty() && !s.number.empty() && s.number.size() <= kt::kStudentNumberMax,
                "a student has a name and a number");
    fuzz::Check(s.number.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_") ==
                    std::string::npos,
                "a number holds only what a login may");
    fuzz::Check(logins.insert(kt::StudentLogin(s.number)).second, "no login twice");
  }
  return 0;
}
