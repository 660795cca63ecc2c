// What a class test's machines read back from outside: an outbox file of
// any bytes, a teacher's student list of any bytes, and the typed text and
// speeds the teacher's window gets from the server (any a learner's login
// could store). Nothing crashes; a file read as a result writes bytes that
// read as the same result; every student taken has a name and a number a
// login can be made of, and no number twice; the marks of a typed text
// cover it run by run, a right run the manuscript's very bytes; the speed
// bins hold every speed that is a number, in at most kMostSpeedBins.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "core/classroom/class_result.h"
#include "core/classroom/marked_text.h"
#include "core/classroom/speed_bins.h"
#include "core/classroom/student_list.h"
#include "fuzz_support.h"

namespace {

// The bytes as a typed text, then a manuscript after the first NUL.
FUZZ_WHOLE_CHECK void CheckMarks(std::string_view bytes) {
  const std::size_t nul = bytes.find('\0');
  const std::string_view typed = bytes.substr(0, nul);
  const std::string_view manuscript = nul == std::string_view::npos ? std::string_view() : bytes.substr(nul + 1);
  for (int mode : {0, 2}) {
    const std::vector<kt::MarkedRun> runs = kt::MarkTypedText(typed, manuscript, mode);
    std::size_t at = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const kt::MarkedRun& r = runs[i];
      fuzz::Check(r.begin == at && r.length > 0 && r.chars > 0 && r.chars <= r.length, "runs cover the text in order");
      fuzz::Check(i == 0 || runs[i - 1].mark != r.mark, "neighbouring runs differ");
      fuzz::Check((mode == 2) == (r.mark == kt::TypedMark::Unchecked), "free mode alone leaves it unchecked");
      if (r.mark == kt::TypedMark::Right)
        fuzz::Check(manuscript.substr(r.begin, r.length) == typed.substr(r.begin, r.length),
                    "a right run is the manuscript's bytes");
      at += r.length;
    }
    fuzz::Check(at == typed.size(), "the runs end with the text");
  }
}

// The bytes as speeds, eight a speed.
FUZZ_WHOLE_CHECK void CheckBins(std::string_view bytes) {
  std::vector<double> speeds(bytes.size() / sizeof(double));
  if (!speeds.empty()) std::memcpy(speeds.data(), bytes.data(), speeds.size() * sizeof(double));
  const std::vector<kt::SpeedBin> bins = kt::SpeedBins(speeds);
  int counted = 0, numbers = 0;
  for (double s : speeds) numbers += std::isfinite(s) ? 1 : 0;
  for (std::size_t i = 0; i < bins.size(); ++i) {
    counted += bins[i].count;
    fuzz::Check(bins[i].to > bins[i].from && (i == 0 || bins[i].from == bins[i - 1].to), "bins follow each other");
  }
  fuzz::Check(bins.size() <= static_cast<std::size_t>(kt::kMostSpeedBins), "at most so many bins");
  fuzz::Check(counted == numbers, "every speed that is a number is in a bin");
}

}  // namespace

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
  CheckMarks(bytes);
  CheckBins(bytes);
  return 0;
}
