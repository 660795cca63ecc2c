#pragma once
// What the fuzz targets share: the invariant check, the fakes of the
// platform a practice run talks to, and the checks on the panel figures.

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "core/article/article_layout.h"
#include "core/material/manuscript.h"
#include "core/practice/panel_sink.h"
#include "core/practice/practice_figures.h"
#include "core/practice/practice_host.h"
#include "core/record/run_record.h"
#include "core/setup/practice_settings.h"
#include "core/setup/work_folder.h"

namespace fuzz {

// A check that walks a whole structure (every item of a page, every cell of
// a plan): its comparisons are the harness's own, so they are left out of the
// coverage the fuzzer follows, which spares a hook call per comparison.
#define FUZZ_WHOLE_CHECK __attribute__((no_sanitize("coverage")))

// A broken invariant aborts with its name, so that libFuzzer keeps the input.
inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// The score file of a stop goes to the working folder. The article target
// works in a folder that is gone, so every write fails at once instead of
// filling the disk and waiting for fsync: the failure path is exercised.
inline std::string& RemovedFolderPath() {
  static std::string path;
  return path;
}
inline kt::WorkFolder RemovedFolder() { return kt::WorkFolder(RemovedFolderPath()); }

// Makes the removed working folder, and the process's current directory as
// well. Paths on the command line are made absolute first, and crash inputs
// go to the folder the fuzzer was started in unless told otherwise.
inline void WorkInRemovedFolder(int* argc, char*** argv) {
  char here[4096];
  if (!::getcwd(here, sizeof here)) return;
  const std::string base = std::string(here) + "/";
  auto* args = new char*[static_cast<std::size_t>(*argc) + 2];
  bool prefixGiven = false;
  for (int i = 0; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    if (i > 0 && !arg.empty() && arg[0] != '-' && arg[0] != '/') arg = base + arg;
    if (arg.rfind("-artifact_prefix=", 0) == 0) {
      prefixGiven = true;
      if (arg.size() > 17 && arg[17] != '/') arg.insert(17, base);
    }
    args[i] = ::strdup(arg.c_str());
  }
  if (!prefixGiven) args[(*argc)++] = ::strdup(("-artifact_prefix=" + base).c_str());
  args[*argc] = nullptr;
  *argv = args;
  char folder[] = "/tmp/kt_fuzz_XXXXXX";
  if (::mkdtemp(folder) && ::chdir(folder) == 0) ::rmdir(folder);
  RemovedFolderPath() = folder;
}

// Any scroll request the view makes.
inline kt::ScrollRequest ConsumeScrollRequest(FuzzedDataProvider& in) {
  return static_cast<kt::ScrollRequest>(in.ConsumeIntegralInRange(0, static_cast<int>(kt::ScrollRequest::Top)));
}

// Limits as the limit dialog takes them.
inline kt::PracticeLimits ConsumeLimits(FuzzedDataProvider& in) {
  kt::PracticeLimits limits;
  limits.limitKind = in.ConsumeIntegralInRange(0, 2);
  limits.timeLimitMinutes = in.ConsumeIntegralInRange(0, 10000);
  limits.countLimit = in.ConsumeIntegralInRange(0, 20000) * 0.5f;
  return limits;
}

// The limits of the settings, as the parameter dialog gives them.
inline void ConsumeSettingsLimits(FuzzedDataProvider& in, kt::PracticeSettings& settings) {
  const kt::PracticeLimits limits = ConsumeLimits(in);
  settings.limitKind = limits.limitKind;
  settings.timeLimitMinutes = limits.timeLimitMinutes;
  settings.countLimit = limits.countLimit;
}

// A manuscript's text as the rule leaves it.
inline std::string Normalised(std::string text) {
  kt::NormaliseManuscriptInPlace(text);
  return text;
}

// A manuscript: a piece of the input, normalised as a file is, and repeated
// to reach large sizes (now and then up to maxBytes) from small inputs.
inline std::string ConsumeLargeManuscript(FuzzedDataProvider& in, std::size_t maxBytes) {
  const std::string piece = Normalised(in.ConsumeRandomLengthString(in.remaining_bytes()));
  const std::size_t most = piece.empty() ? 1 : in.ConsumeIntegralInRange(0, 7) == 0 ? maxBytes / piece.size() : 64;
  const std::size_t repeat = in.ConsumeIntegralInRange<std::size_t>(1, std::max<std::size_t>(1, most));
  std::string manuscript;
  manuscript.reserve(piece.size() * repeat);
  for (std::size_t i = 0; i < repeat; ++i) manuscript += piece;
  return manuscript;
}

// A side of a window: mostly one of a screen, now and then up to the
// largest Qt makes.
inline int ConsumeWindowSide(FuzzedDataProvider& in) {
  return in.ConsumeIntegralInRange(0, in.ConsumeIntegralInRange(0, 15) == 0 ? 16'777'215 : 4000);
}

// One of the two toggles of a practice run: looping or ignoring errors.
template <typename Run>
void ConsumeToggle(FuzzedDataProvider& in, Run& run) {
  if (in.ConsumeBool())
    run.ToggleLoopPractice();
  else
    run.ToggleIgnoreErrors();
}

// The platform as a run sees it: the answers to its questions come from the
// fuzz input, the clocks only go forward.
class FuzzHost : public kt::PracticeHost {
 public:
  explicit FuzzHost(FuzzedDataProvider& in) : in_(in) {}
  void SetTickTimer() override {}
  void KillTickTimer() override {}
  bool AskYesNo(const std::string&, const std::string&) override { return in_.ConsumeBool(); }
  void ShowReport(const std::string& text, const std::string&) override { CheckReport(text); }
  void ShowFileError(const std::string&) override {}
  FailedWriteChoice AskAfterFailedWrite(const std::string&) override {
    // A few retries at most: the folder never comes back.
    if (++failedWrites_ % 4 != 0 && in_.ConsumeBool())
      return in_.ConsumeBool() ? FailedWriteChoice::Retry : FailedWriteChoice::SaveElsewhere;
    return FailedWriteChoice::Discard;
  }
  std::optional<std::string> AskWhereToSave() override {
    if (in_.ConsumeBool()) return std::nullopt;
    return "elsewhere.sco";
  }
  std::time_t Now() override { return now_ += in_.ConsumeIntegralInRange<int>(0, 5); }
  std::int64_t SteadyMilliseconds() override {
    return steady_ += in_.ConsumeIntegralInRange<std::int64_t>(0, std::int64_t{1} << 40);
  }
  std::tm LocalTime(std::time_t t) override {
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    return tm;
  }

  // The report of a stop shows two speeds: never negative, never NaN.
  static void CheckReport(std::string_view text) {
    Check(text.find("nan") == std::string_view::npos && text.find("inf") == std::string_view::npos,
          "report figure not a number");
    Check(text.find('-') == std::string_view::npos, "negative speed in the report");
  }

 private:
  FuzzedDataProvider& in_;
  std::time_t now_ = 1'700'000'000;
  std::int64_t steady_ = 0;
  int failedWrites_ = 0;
};

// Panels that check every figure written into them: numbers only, none
// NaN, and speeds, counts (keystrokes too) and times never negative.
class CheckedPanels : public kt::PanelSink {
 public:
  void SetPanelText(kt::Panel panel, int /*id*/, const std::string& text) override {
    Check(text.find("nan") == std::string::npos && text.find("inf") == std::string::npos, "panel figure not a number");
    if (panel != kt::Panel::Remain)
      Check(text.find('-') == std::string::npos, "negative speed, count or time on a panel");
  }
};

// Checks the record of each finished run.
class CheckedRuns : public kt::RunObserver {
 public:
  void RunFinished(const kt::RunRecord& run) override {
    Check(run.elapsedSeconds >= 0, "negative run time");
    Check(std::isfinite(run.typedChars) && std::isfinite(run.validChars) && run.typedChars >= 0 && run.validChars >= 0,
          "run figures");
    Check(run.endUtc >= run.startUtc, "run ends before it starts");
  }
};

}  // namespace fuzz
