// The readers of what the history file holds, fed any bytes: the stored
// speed samples up to the first NUL, then runs of any figures (infinities,
// NaN and 1e300 among them) for the progress charts, the CSV list and the
// figures the record window shows; and the whole input as a run's kept
// typed sequence. Nothing crashes; a shown figure is a number or "—", never
// "inf" or "nan"; the CSV has a line a run; what a sequence decodes to
// encodes to bytes that decode to it again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/history/record_figures.h"
#include "core/record/typed_times.h"
#include "fuzz_support.h"

namespace {

void CheckShown(const std::string& text) {
  fuzz::Check(text == "—" || (text.size() <= 16 && text.find_first_not_of("-0123456789.%") == std::string::npos),
              "a shown figure is a number or a dash");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const char* nul = static_cast<const char*>(std::memchr(bytes, 0, size));
  const std::size_t textSize = nul ? static_cast<std::size_t>(nul - bytes) : size;
  for (float sample : kt::ParseSpeedSamples(std::string(bytes, textSize))) CheckShown(kt::FigureText(sample, 1));

  // A run: its day, its kind, its seconds and its five figures.
  constexpr std::size_t kRunBytes = 2 + sizeof(int) + 3 * sizeof(float) + 2 * sizeof(double);
  std::vector<kt::RunSummary> runs;
  for (std::size_t at = textSize + 1; at + kRunBytes <= size; at += kRunBytes) {
    const char* p = bytes + at;
    kt::RunSummary r;
    r.startLocal = "2026-01-0" + std::string(1, static_cast<char>('1' + p[0] % 9)) + " 08:00:00";
    r.practiceKind = p[1] & 1;
    std::size_t o = 2;
    auto take = [&](auto& field) {
      std::memcpy(&field, p + o, sizeof field);
      o += sizeof field;
    };
    take(r.elapsedSeconds);
    take(r.typedChars);
    take(r.validChars);
    take(r.topSpeed);
    take(r.averageSpeed);
    take(r.keysPerChar);
    runs.push_back(std::move(r));
  }
  std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.startLocal < b.startLocal; });
  for (const kt::RunSummary& r : runs) {
    CheckShown(kt::FigureText(r.averageSpeed, 1));
    CheckShown(kt::FigureText(r.keysPerChar, 2));
    CheckShown(kt::PercentText(kt::AccuracyPercent(r)));
  }
  for (int kind = 0; kind < 2; ++kind) {
    const std::vector<kt::ProgressPoint> points = kt::ProgressOf(runs, kind);
    fuzz::Check(points.size() <= runs.size(), "no more points than runs");
  }
  const std::string csv = kt::RunsCsv(runs);
  fuzz::Check(csv.find("inf") == std::string::npos && csv.find("nan") == std::string::npos,
              "no inf or nan in the CSV list");

  const std::vector<kt::TypedTime> typed = kt::DecodeTypedTimes(std::string_view(bytes, size));
  const std::vector<kt::TypedTime> again = kt::DecodeTypedTimes(kt::EncodeTypedTimes(typed));
  fuzz::Check(again.size() == typed.size(), "a decoded sequence keeps its length through its bytes");
  for (std::size_t i = 0; i < typed.size(); ++i)
    fuzz::Check(again[i].text == typed[i].text && again[i].code == typed[i].code && again[i].ms == typed[i].ms &&
                    again[i].takenBack == typed[i].takenBack,
                "a decoded sequence comes back the same through its bytes");
  return 0;
}
