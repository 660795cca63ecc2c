#include "core/drill/drill_practice.h"

#include "core/practice/run_recorder.h"

namespace kt {

DrillPractice::DrillPractice(const PracticeSettings& settings, const CodeEntryArray& entries, PracticeHost& host,
                             PanelSink& panels, DrillPainter& painter)
    : entries_(entries),
      painter_(painter),
      tables_(DrillTablesText(settings)),
      typing_(entries, settings.imeChoice),
      run_(host, panels, *this, {.restartUntilStart = false},
           {settings.timeLimitMinutes, settings.countLimit, settings.limitKind}) {}

void DrillPractice::NewSequence(std::mt19937_64& random) { UseSequence(BuildDrillSequence(entries_.size(), random)); }

void DrillPractice::OnChar(unsigned char c, const DrillVisibleRange& visible) {
  const DrillStep step = typing_.OnChar(c, run_.AcceptsInput(), visible);
  if (step.imeWarning) painter_.ShowImeWarning();
  if (step.newPass) {
    run_.recorder().NewPass();
    painter_.RepaintFromTop();
  }
  if (step.endOfMaterial) run_.StopByLimit();
  if (step.typed) run_.Start();
  if (step.answer) {
    const CodeEntry& entry = entries_[items()[step.answer->item].entryIndex];
    run_.recorder().Checked(step.answer->item, entry.text, entry.code, step.answer->typed, step.answer->right);
  }
  if (step.page == DrillPageMove::Down) painter_.PageDown();
  if (step.page == DrillPageMove::Up) painter_.PageUp();
  for (int k = step.firstChanged; k >= 0 && k <= step.lastChanged; ++k) painter_.UpdateItem(k);
  if (step.countsChanged) run_.RefreshCounts();
}

RunCounts DrillPractice::Counts() const {
  const float typed = CountItemChars(false);
  const float scored = CountItemChars(true);
  return {typed, run_.ignoreErrors() ? typed : scored, scored, typed - scored};
}

void DrillPractice::ClearAfterStop() {
  typing_.BackToFirstItem();
  painter_.RepaintFromTop();
}

void DrillPractice::Restarted() {
  typing_.Restart();
  painter_.RepaintFromTop();
}

void DrillPractice::DescribeRun(RunRecord& run) const {
  run.practiceKind = kDrillPractice;
  run.entryMode = typing_.state().imeChoice;
  run.material = tables_;
  std::uint64_t hash = MaterialHash({});
  for (const CodeEntry& e : entries_) hash = MaterialHash(e.text, MaterialHash(e.code + '\t', hash));
  run.materialHash = hash;
}

std::string DrillTablesText(const PracticeSettings& settings) {
  // In the tables' load order.
  const bool chosen[6] = {settings.level1,  settings.level2,    settings.fullCode,
                          settings.twoChar, settings.threeChar, settings.multiChar};
  std::string text;
  for (int i = 0; i < 6; ++i) {
    if (!chosen[i]) continue;
    if (!text.empty()) text += ',';
    text += kCodeTableFiles[i].name;
  }
  return text;
}

}  // namespace kt
