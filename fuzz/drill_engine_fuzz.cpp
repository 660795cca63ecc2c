// A code table and a stream of typed bytes through both entry methods: the
// drill stays within its sequence and its counts stay sound.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "drill/drill_layout.h"
#include "drill/drill_practice.h"

namespace {

struct Host : kt::PracticeHost {
  void SetTickTimer() override {}
  void KillTickTimer() override {}
  bool AskYesNo(const std::string&, const std::string&) override { return true; }
  void ShowReport(const std::string&, const std::string&) override {}
  void ShowFileError(const std::string&) override {}
  FailedWriteChoice AskAfterFailedWrite(const std::string&) override { return FailedWriteChoice::Discard; }
  std::optional<std::string> AskWhereToSave() override { return std::nullopt; }
  std::time_t Now() override { return 0; }
  std::int64_t SteadyMilliseconds() override { return 0; }
  std::tm LocalTime(std::time_t) override { return {}; }
};
struct Panels : kt::PanelSink {
  void SetPanelText(kt::Panel, int, const std::string&) override {}
};
struct Painter : kt::DrillPainter {
  void UpdateItem(int) override {}
  void RepaintFromTop() override {}
  void PageDown() override {}
  void PageUp() override {}
  int VisibleTop() const override { return 0; }
  int VisibleBottom() const override { return 400; }
  void ShowImeWarning() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t split = data[0] % size;
  kt::CodeEntryArray entries;
  kt::ParseCodeTable(std::string_view(reinterpret_cast<const char*>(data + 1), split > 1 ? split - 1 : 0),
                     kt::CodeTableKind::FreeLength, entries);
  if (entries.empty()) return 0;
  kt::PracticeSettings settings;
  settings.imeChoice = data[1] & 1;
  settings.limitKind = kt::kNoLimit;
  Host host;
  Panels panels;
  Painter painter;
  kt::DrillPractice drill(settings, entries, host, panels, painter);
  std::mt19937_64 random(size);
  drill.NewSequence(random);
  kt::LayOutDrillItems(drill.itemsForLayout(), entries, 1 + data[1] % 40);
  for (size_t i = std::max<size_t>(split, 2); i < size; ++i) {
    drill.OnChar(data[i]);
    if (drill.CanRestart()) drill.RestartPractice();
    if (drill.currentItem() < 0 || drill.currentItem() > kt::kDrillItemCount) abort();
    if (drill.CountItemChars(true) > drill.CountItemChars(false)) abort();
  }
  return 0;
}
