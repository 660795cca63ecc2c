/*
 * Joins the typing check, the run's clock and limits, and the view for one drill. Each byte goes
 * first to typing_, whose DrillStep then tells what to record, count, page and repaint. Items come
 * from a sequence set beforehand or, while order_ is set, one at a time from a DrillOrder. The run
 * calls back through the RunPolicy overrides for counts, clearing, restarting and the record. Item
 * indices refer to *entries_, so entries_ and the entries typing_ uses are switched together.
 */
#include "core/drill/drill_practice.h"

#include <algorithm>

#include "core/practice/run_recorder.h"

namespace kt {

// run_ is declared last, so the members its callbacks use are already built when it is handed
// *this.
DrillPractice::DrillPractice(const PracticeSettings& settings, const CodeEntryArray& entries, PracticeHost& host,
                             PanelSink& panels, DrillPainter& painter)
    : tableEntries_(entries),
      entries_(&entries),
      host_(host),
      painter_(painter),
      tables_(DrillTablesText(settings)),
      typing_(entries, settings.imeChoice),
      run_(host, panels, *this, {.restartUntilStart = false},
           {settings.timeLimitMinutes, settings.countLimit, settings.limitKind}) {}

void DrillPractice::NewSequence(std::mt19937_64& random) { UseSequence(BuildDrillSequence(entries_->size(), random)); }

void DrillPractice::UseOrder(const CodeEntryArray& entries, DrillOrder& order, std::string material) {
  entries_ = &entries;
  typing_.UseEntries(entries);
  // Set before the restart, because Restarted() looks at order_ to choose between asking the order
  // and restarting the sequence.
  order_ = &order;
  orderMaterial_ = std::move(material);
  // A fresh run on the order; its restart asks for the first item.
  run_.Restart();
}

void DrillPractice::UseTables() {
  order_ = nullptr;
  entries_ = &tableEntries_;
  typing_.UseEntries(tableEntries_);
  // The old items index the order's entries, so they are dropped along with them.
  typing_.UseSequence({});
}

void DrillPractice::RestartOrder() {
  typing_.UseSequence({});
  // Comes before NextEntry(), so that the order can begin its run before it chooses the first
  // item. order_ must be set; the callers here test it.
  order_->RunBegins();
  typing_.AskNext(order_->NextEntry());
  currentSince_ = host_.SteadyMilliseconds();
  firstAnswer_ = true;
  painter_.ItemsChanged();
}

std::string DrillPractice::CurrentHint() const {
  const DrillState& s = typing_.state();
  if (!order_ || s.currentItem >= static_cast<int>(s.items.size())) return {};
  const std::uint32_t entry = s.items[s.currentItem].entryIndex;
  return order_->ShowsCode(entry) ? (*entries_)[entry].code : std::string();
}

void DrillPractice::OrderStep(const DrillStep& step, bool movedBack, DrillPageMove& page,
                              const DrillVisibleRange& visible) {
  // One clock reading ends the answered item and starts the next, so no time falls between them.
  const std::int64_t now = host_.SteadyMilliseconds();
  if (movedBack) currentSince_ = now;
  // A new pass needs a next item even when the step brought no answer.
  if (!step.answer && !step.newPass) return;
  if (step.answer) {
    std::optional<int> ms;
    // Clamped before the cast, so the value fits an int: a wait of 25 hours, 90,000,000 ms, is
    // passed on as 86,400,000.
    if (!firstAnswer_) ms = static_cast<int>(std::clamp<std::int64_t>(now - currentSince_, 0, 24 * 3600 * 1000));
    firstAnswer_ = false;
    order_->Answered(items()[step.answer->item].entryIndex, step.answer->right, ms);
  }
  typing_.AskNext(order_->NextEntry());
  currentSince_ = now;
  painter_.ItemsChanged();
  const int k = currentItem();
  // The typing check chose its paging before this item was added, so paging for it is settled
  // here, and OnChar carries it out through the reference. A move already chosen stands.
  if (page == DrillPageMove::None && k < static_cast<int>(items().size())) page = PagingOnAdvance(items()[k], visible);
}

void DrillPractice::OnChar(unsigned char c, const DrillVisibleRange& visible) {
  const int before = currentItem();
  DrillStep step = typing_.OnChar(c, run_.AcceptsInput(), visible);
  if (step.imeWarning) painter_.ShowImeWarning();
  if (step.newPass) {
    run_.recorder().NewPass();
    painter_.RepaintFromTop();
  }
  if (step.endOfMaterial) run_.StopByLimit();
  if (step.typed) run_.Start();
  if (step.answer) {
    const CodeEntry& entry = (*entries_)[items()[step.answer->item].entryIndex];
    run_.recorder().Checked(step.answer->item, entry.text, entry.code, step.answer->typed, step.answer->right);
    run_.times().CheckedItem(host_.SteadyMilliseconds(), entry.text, entry.code);
    // Typing codes, a wrong answer is a miss of the key it got wrong.
    if (!step.answer->right && typing_.state().imeChoice == kOrvelIme)
      if (const char32_t key = MissedKeyOf(step.answer->typed, entry.code)) run_.times().KeyMissed(key);
  }
  // Runs after the answer is recorded and before the paging below, since it may set step.page.
  if (order_) OrderStep(step, currentItem() < before, step.page, visible);
  if (step.page == DrillPageMove::Down) painter_.PageDown();
  if (step.page == DrillPageMove::Up) painter_.PageUp();
  // A negative firstChanged updates no item.
  for (int k = step.firstChanged; k >= 0 && k <= step.lastChanged; ++k) painter_.UpdateItem(k);
  if (step.countsChanged) run_.RefreshCounts();
}

RunCounts DrillPractice::Counts() const {
  const float typed = CountItemChars(false);
  const float scored = CountItemChars(true);
  // With 10 characters answered and 8 of them right, this gives 10, 8, 8, 2; when errors are
  // ignored the second figure is 10 as well.
  return {typed, run_.ignoreErrors() ? typed : scored, scored, typed - scored};
}

void DrillPractice::ClearAfterStop() {
  if (order_)
    RestartOrder();
  else
    typing_.BackToFirstItem();
  painter_.RepaintFromTop();
}

void DrillPractice::Restarted() {
  if (order_)
    RestartOrder();
  else
    typing_.Restart();
  painter_.RepaintFromTop();
}

void DrillPractice::DescribeRun(RunRecord& run) const {
  run.practiceKind = kDrillPractice;
  run.entryMode = typing_.state().imeChoice;
  run.material = order_ ? orderMaterial_ : tables_;
  std::uint64_t hash = MaterialHash({});
  // Each entry's hash is seeded with the one before, so the entries' order counts too. The tab
  // keeps code and text apart: code ab with text c is not taken for code a with text bc.
  for (const CodeEntry& e : *entries_) hash = MaterialHash(e.text, MaterialHash(e.code + '\t', hash));
  run.materialHash = hash;
}

std::string DrillTablesText(const PracticeSettings& settings) {
  // In the tables' load order.
  const bool chosen[6] = {settings.level1,  settings.level2,    settings.fullCode,
                          settings.twoChar, settings.threeChar, settings.multiChar};
  std::string text;
  // i picks both the flag and the file name, so chosen must keep the order of kCodeTableFiles.
  // With no table chosen the text stays empty.
  for (int i = 0; i < 6; ++i) {
    if (!chosen[i]) continue;
    if (!text.empty()) text += ',';
    text += kCodeTableFiles[i].name;
  }
  return text;
}

}  // namespace kt
