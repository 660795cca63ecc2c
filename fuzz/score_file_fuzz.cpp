// The score file of any run, written under a locale whose decimal mark is a
// comma: eight GBK header lines, each with its label and a figure in the C
// format that reads back as the run's, then the typed text byte for byte.
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "core/practice/score_report.h"
#include "core/text/gbk.h"
#include "fuzz_support.h"

using fuzz::Check;

namespace {

constexpr const char* kLabels[8] = {"#开始时间 ", "#结束时间 ",   "#输入总字数 ", "#有效字数 ",
                                    "#错误字数 ", "#输入总时间 ", "#平均速度 ",   "#最高速度 "};

// The figure at the start of text, as written: digits, a point, digits.
double ReadFigure(std::string_view text) {
  double value = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  Check(ec == std::errc(), "figure does not read back");
  return value;
}

std::tm Time(FuzzedDataProvider& in) {
  const std::time_t t = in.ConsumeIntegralInRange<std::int64_t>(0, std::int64_t{1} << 40);
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  return tm;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  kt::ScoreRecord r;
  r.start = Time(in);
  r.stop = Time(in);
  const auto halves = [&in](std::int64_t most) {
    return static_cast<float>(in.ConsumeIntegralInRange<std::int64_t>(0, most) * 0.5);
  };
  r.typedChars = halves(std::int64_t{1} << 33);
  r.scoredChars = std::min(r.typedChars, halves(std::int64_t{1} << 33));
  r.errorChars = r.typedChars - r.scoredChars;
  r.elapsedSeconds = in.ConsumeIntegralInRange(0, INT32_MAX);
  r.maxSpeed = static_cast<float>(in.ConsumeFloatingPointInRange<double>(0, 1e9));
  r.enteredText = in.ConsumeRemainingBytesAsString();

  const std::string bytes = kt::ScoreFileBytes(r);
  std::size_t at = 0;
  double figures[8] = {};
  for (int line = 0; line < 8; ++line) {
    const std::size_t lf = bytes.find('\n', at);
    Check(lf != std::string::npos, "header line without its LF");
    const std::string text = kt::gbk::ToUtf8(std::string_view(bytes).substr(at, lf - at));
    Check(text.starts_with(kLabels[line]), "header label");
    const std::string_view figure = std::string_view(text).substr(std::string_view(kLabels[line]).size());
    Check(figure.find(',') == std::string_view::npos && figure.find('-') == std::string_view::npos,
          "figure in the locale's format or negative");
    if (line >= 2) figures[line] = ReadFigure(figure);
    at = lf + 1;
  }
  Check(bytes.compare(at, std::string::npos, r.enteredText) == 0 && bytes.size() - at == r.enteredText.size(),
        "typed text not written as it is");
  Check(std::abs(figures[2] - r.typedChars) <= 0.05 * (1 + r.typedChars * 1e-6), "typed characters");
  Check(std::abs(figures[3] - r.scoredChars) <= 0.05 * (1 + r.scoredChars * 1e-6), "scored characters");
  Check(figures[5] == r.elapsedSeconds, "time");
  Check(std::abs(figures[6] - kt::AverageSpeed(r.scoredChars, r.elapsedSeconds)) <= 0.05 * (1 + figures[6] * 1e-6),
        "average speed");
  return 0;
}
