// The speed and clock figures of any run: counters that typing can reach,
// ticks, refused stops of any length, limits lowered mid-run, restarts. No
// speed, count or time is ever negative or not a number, the top speed is
// never below a speed shown, and the report and averages agree.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/practice/practice_clock.h"
#include "core/practice/practice_figures.h"
#include "core/practice/score_report.h"
#include "fuzz_support.h"

using fuzz::Check;

namespace {

// Remembers the speeds shown.
class SpeedPanels : public fuzz::CheckedPanels {
 public:
  float shownInstant = 0;
  void SetPanelText(kt::Panel panel, int id, const std::string& text) override {
    CheckedPanels::SetPanelText(panel, id, text);
    if (panel == kt::Panel::Stats && id == kt::StatsId::Instant) shownInstant = std::stof(text);
  }
};

bool Finite(double v) { return std::isfinite(v) && v >= 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  kt::PracticeStats s;
  kt::PracticeLimits limits = fuzz::ConsumeLimits(in);
  SpeedPanels panels;
  std::int64_t steady = in.ConsumeIntegralInRange<std::int64_t>(0, std::int64_t{1} << 50);
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
      case 0: {
        // Typing: characters and errors within what was typed, up to the
        // counters' range.
        s.singleByteTyped = in.ConsumeIntegralInRange<std::int32_t>(0, INT32_MAX);
        s.doubleByteTyped = in.ConsumeIntegralInRange<std::int32_t>(0, INT32_MAX);
        s.singleByteErrors = in.ConsumeIntegralInRange<std::int32_t>(0, s.singleByteTyped);
        s.doubleByteErrors = in.ConsumeIntegralInRange<std::int32_t>(0, s.doubleByteTyped);
        s.ignoreErrors = in.ConsumeBool();
        kt::RefreshCounts(kt::TypedChars(s), kt::ValidChars(s), limits, panels);
        break;
      }
      case 1:
      case 2: {
        kt::AdvanceClock(s, limits, kt::ValidChars(s), panels);
        Check(s.maxSpeed >= 0 && std::isfinite(s.maxSpeed), "top speed");
        Check(s.maxSpeed >= panels.shownInstant - 0.05f, "top speed below an instant speed shown");
        kt::TimeLimitReached(s, limits);
        kt::ShowKeysPerSecond(s, panels);
        break;
      }
      case 3: {
        // A stop question refused after a while: the clock never goes back.
        const std::int64_t asked = steady;
        steady += in.ConsumeIntegralInRange<std::int64_t>(0, std::int64_t{1} << 40);
        const int seconds = kt::RefusedStopSeconds(asked, steady);
        Check(seconds >= 0 && seconds < 86400, "refused stop seconds");
        Check(kt::RefusedStopSeconds(steady, asked) == 0, "a clock going back adds time");
        if (s.elapsedSeconds < INT32_MAX - 86400) s.elapsedSeconds += seconds;
        break;
      }
      case 4: limits = fuzz::ConsumeLimits(in); break;
      default:
        kt::ResetClockAndSpeeds(s);
        kt::ResetStatsPanel(panels);
        kt::ClearRemainPanel(panels);
        panels.shownInstant = 0;
        break;
    }
    Check(Finite(kt::TypedChars(s)) && Finite(kt::ValidChars(s)) && Finite(kt::ScoredChars(s)) &&
              Finite(kt::ErrorChars(s)),
          "character figures");
    Check(kt::ScoredChars(s) <= kt::TypedChars(s), "more scored than typed characters");
    const double average = kt::AverageSpeed(kt::ScoredChars(s), s.elapsedSeconds);
    Check(Finite(average), "average speed");
    const std::string report =
        kt::ScoreReportText(limits, kt::TypedChars(s), kt::ScoredChars(s), s.maxSpeed, s.elapsedSeconds);
    fuzz::FuzzHost::CheckReport(report);
    Check(report.find(kt::FormatOneDecimal(average)) != std::string::npos, "report without its average");
  }
  return 0;
}
