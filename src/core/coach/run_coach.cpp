/*
 * Follows which keys led to which characters of a run, and words the coach's hints and the figures
 * shown when the run stops. Keys not yet tied to a character wait in keysSinceLastCharacter_;
 * TypedTextChanged moves them to the byte where the new text begins, and RunStopped compares those
 * counts with the best keying. Without a keying, or with an empty table, there are hint messages
 * but no figures.
 */
#include "core/coach/run_coach.h"

#include <algorithm>

#include "core/material/sample_tables.h"
#include "core/practice/practice_figures.h"
#include "core/text/gbk.h"

namespace kt {

std::shared_ptr<const CoachKeying> MakeCoachKeying(const WorkFolder& folder, SharedText manuscript) {
  return std::make_shared<const CoachKeying>(ReadAvailableCodeTables(folder), std::move(manuscript),
                                             UsesSampleTables(folder));
}

std::string RunCoach::HintAt(std::size_t pos) const {
  if (!keying_) return "编码提示：正在计算……";
  if (keying_->table.size() == 0) return "编码提示：工作文件夹里没有码表";
  if (keying_->samples) return std::string("编码提示：") + kSampleTablesName + "，编码是编造的；请先导入输入法码表";
  const std::optional<KeyingStep> step = keying_->best.StepAt(pos);
  if (!step) return "编码提示：本遍已打完";
  return KeyingHint(keying_->table, *keying_->text, *step, pos);
}

void RunCoach::TypedTextChanged(std::size_t before, std::size_t after) {
  if (after > before) {
    keysAtByte_.resize(after, 0);
    // The keys go to the first new byte and the others stay 0. If 5 keys turn 10 bytes into 14,
    // byte 10 gets 5 and bytes 11 to 13 get 0.
    keysAtByte_[before] = static_cast<std::uint16_t>(std::min(keysSinceLastCharacter_, 0xFFFF));
    keysSinceLastCharacter_ = 0;
  } else if (after < before && after < keysAtByte_.size()) {
    // Keys of deleted text become waiting keys again, so they count towards whatever is typed in
    // its place.
    for (std::size_t i = after; i < keysAtByte_.size(); ++i) keysSinceLastCharacter_ += keysAtByte_[i];
    keysAtByte_.resize(after);
  }
}

void RunCoach::KeyTakenBack() {
  // Waiting keys are the most recent, so they go first; otherwise the last byte with a count loses
  // one.
  if (keysSinceLastCharacter_ > 0) {
    --keysSinceLastCharacter_;
    return;
  }
  for (auto k = keysAtByte_.rbegin(); k != keysAtByte_.rend(); ++k)
    if (*k > 0) {
      --*k;
      return;
    }
}

void RunCoach::PassCompleted() {
  passCompleted_ = true;
  // The next pass starts at byte 0 again, so the old counts would mix with its own.
  keysAtByte_.clear();
}

const RunCoaching& RunCoach::RunStopped(int keystrokes, double typedChars, std::size_t typedBytes) {
  lastRun_ = RunCoaching();
  if (!keying_ || keying_->table.size() == 0) return lastRun_;
  if (keying_->samples) {
    // Figures from made-up codes would mislead, and stay in the history.
    if (typedChars > 0)
      lastRun_.afterRunLine = "本次每字按键 " + FormatTwoDecimals(keystrokes / typedChars) + "（" + kSampleTablesName +
                              "，不比较最少键数）";
    return lastRun_;
  }
  const BestKeying& best = keying_->best;
  // With nothing typed and no pass completed, bestKeysPerChar stays unset instead of becoming 0,
  // and the comparison line is left out.
  if (passCompleted_ || best.CharactersBefore(typedBytes) > 0)
    lastRun_.bestKeysPerChar = BestKeysPerCharacter(best, typedBytes, passCompleted_);
  if (lastRun_.bestKeysPerChar && typedChars > 0)
    lastRun_.afterRunLine = "本次每字按键 " + FormatTwoDecimals(keystrokes / typedChars) + "，按码表最少每字 " +
                            FormatTwoDecimals(*lastRun_.bestKeysPerChar) + " 键";
  lastRun_.overspends = CostliestSteps(keying_->table, best, *keying_->text, keysAtByte_, kCostliestShown);
  for (const Overspend& o : lastRun_.overspends) {
    std::string line = OverspendName(o);
    if (!o.code.empty()) line += " " + o.code;
    line += "：" + FormatInteger(o.keysSpent) + " 键，最少 " + FormatInteger(o.keysBest) + " 键";
    lastRun_.overspendLines.push_back(std::move(line));
  }
  return lastRun_;
}

void RunCoach::TypedTextCleared() {
  // passCompleted_ is kept here, unlike in Restart, so a finished pass still counts for the run.
  keysAtByte_.clear();
  keysSinceLastCharacter_ = 0;
}

void RunCoach::Restart() {
  passCompleted_ = false;
  KeysReset();
  lastRun_ = RunCoaching();
}

void RunCoach::KeysReset() {
  keysAtByte_.clear();
  keysSinceLastCharacter_ = 0;
}

int RunCoach::KeysCounted() const {
  int keys = keysSinceLastCharacter_;
  for (std::uint16_t k : keysAtByte_) keys += k;
  return keys;
}

}  // namespace kt
