// The start-up and limit dialogs without their windows: any clicks in any
// order, any texts in the number edits, then OK. The effects name only the
// dialog's own controls and applying one twice changes nothing more; each
// limit edit is enabled exactly when its radio was the last one chosen; the
// drill's controls show while the drill is chosen; and OK copies what the
// dialog holds into the settings.
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>

#include "core/setup/number_field.h"
#include "core/setup/param_dialog_rules.h"
#include "core/text/gbk.h"
#include "fuzz_support.h"

using fuzz::Check;

namespace {

// A control starts visible and enabled. The defaulted comparison is what lets Click compare two
// whole dialogs with a single ==.
struct ControlState {
  bool visible = true;
  bool enabled = true;
  bool operator==(const ControlState&) const = default;
};
using Dialog = std::map<int, ControlState>;

// Carries out a list of effects on the model of the dialog. Each id is looked up in known before
// dialog[id] is used, because operator[] on a map would otherwise add an entry for a control the
// dialog lacks.
void Apply(Dialog& dialog, std::span<const kt::ControlEffect> effects, const std::set<int>& known) {
  for (const kt::ControlEffect& e : effects) {
    // A title effect is judged by its text and not by its ids, so it is dealt with before the
    // check that an effect names controls.
    if (e.op == kt::ControlOp::SetOptionsTitle) {
      Check(e.text && kt::gbk::IsValidUtf8(e.text) && *e.text, "options title");
      continue;
    }
    Check(!e.ids.empty(), "effect without controls");
    for (int id : e.ids) {
      Check(known.contains(id), "effect on a control the dialog lacks");
      ControlState& c = dialog[id];
      switch (e.op) {
        // ShowEnable and HideDisable set both flags, while the three below touch one and leave the
        // other: Hide on an enabled control gives {false, true}.
        case kt::ControlOp::ShowEnable: c = {true, true}; break;
        case kt::ControlOp::HideDisable: c = {false, false}; break;
        case kt::ControlOp::Hide: c.visible = false; break;
        case kt::ControlOp::Enable: c.enabled = true; break;
        case kt::ControlOp::Disable: c.enabled = false; break;
        // The branch above has already handled this value; the case makes the switch name it too.
        case kt::ControlOp::SetOptionsTitle: break;
      }
    }
  }
}

// Clicks on the controls of a dialog; returns the last of the limit radios
// clicked (0 for none) and whether the drill was chosen after the article.
struct Clicks {
  int lastLimit = 0;
  // Holds the id of Article or Drill, whichever was clicked last, or 0 if neither was.
  int lastKind = 0;
};

// Draws up to 64 clicks and feeds the effects of each to Apply. About half of the ids come from
// known and the rest are any int, so effects must also cope with ids that belong to no control.
Clicks Click(FuzzedDataProvider& in, Dialog& dialog, const std::set<int>& known, const std::set<int>& limitRadios,
             std::span<const kt::ControlEffect> (*effects)(int)) {
  Clicks clicks;
  // A set has no access by index, so the ids are copied to a vector. known must not be empty, or
  // size() - 1 would wrap round.
  const std::vector<int> ids(known.begin(), known.end());
  for (int n = in.ConsumeIntegralInRange(0, 64); n > 0; --n) {
    const int id =
        in.ConsumeBool() ? ids[in.ConsumeIntegralInRange<std::size_t>(0, ids.size() - 1)] : in.ConsumeIntegral<int>();
    Apply(dialog, effects(id), known);
    // The second application goes to a copy taken after the first, so dialog itself moves on by
    // one application a click.
    Dialog again = dialog;
    Apply(again, effects(id), known);
    Check(again == dialog, "a click applied twice differs from once");
    if (limitRadios.contains(id)) clicks.lastLimit = id;
    if (id == kt::ParamId::Article || id == kt::ParamId::Drill) clicks.lastKind = id;
  }
  return clicks;
}

// Each control that an effect of the start-up dialog may name has to be listed here, or the check
// in Apply fails.
std::set<int> ParamControls() {
  using namespace kt::ParamId;
  return {Ok,       Cancel,     DefaultPath,  CustomPath, Minutes,    Count,     Level1,        Level2,
          FullCode, TwoChar,    ThreeChar,    MultiChar,  OrvelIme,   OtherIme,  DefaultSource, CustomSource,
          Browse,   Comparison, Manuscript,   Free,       CountLimit, TimeLimit, NoLimit,       ManuscriptGroup,
          Article,  Drill,      OptionsGroup, ImeGroup,   EntryGroup, LimitGroup};
}

// With TimeLimit clicked last, minutes must be enabled and count disabled. With NoLimit last, or
// no radio clicked (0), both must be disabled.
void CheckLimitEdits(const Dialog& dialog, int lastLimit, int timeRadio, int countRadio, int minutes, int count) {
  Check(dialog.at(minutes).enabled == (lastLimit == timeRadio), "minutes edit against the limit radios");
  Check(dialog.at(count).enabled == (lastLimit == countRadio), "count edit against the limit radios");
}

// Builds a dialog with each known control in its default state, then disables those given. The
// at() throws if the opening list names a control that is not in known.
Dialog Opened(const std::set<int>& known, std::span<const int> disabled) {
  Dialog dialog;
  for (int id : known) dialog[id] = {};
  for (int id : disabled) dialog.at(id).enabled = false;
  return dialog;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Both dialogs and the values for OK draw from this one provider in turn, so reordering the
  // draws changes what a saved input means. Once it runs out, Click gets a count of 0 and does
  // nothing.
  FuzzedDataProvider in(data, size);
  using namespace kt::ParamId;

  const std::set<int> known = ParamControls();
  Dialog dialog = Opened(known, kt::DisabledAtOpening());
  const Clicks clicks = Click(in, dialog, known, {TimeLimit, CountLimit, NoLimit}, kt::ClickEffects);
  CheckLimitEdits(dialog, clicks.lastLimit, TimeLimit, CountLimit, Minutes, Count);
  // The state is looked at after all the clicks, so clicks on other controls since Drill must not
  // have hidden or disabled these either. With lastKind 0 neither this check nor the next applies.
  if (clicks.lastKind == Drill)
    for (int id : {FullCode, ImeGroup, OrvelIme, MultiChar, Level1, ThreeChar, Level2, TwoChar, OtherIme})
      Check(dialog.at(id).visible && dialog.at(id).enabled, "drill control hidden while the drill is chosen");
  if (clicks.lastKind == Article)
    for (int id : {FullCode, OrvelIme, OtherIme, Level1})
      Check(!dialog.at(id).visible, "drill control shown while the article is chosen");

  const std::set<int> limitKnown = {kt::LimitId::Ok,     kt::LimitId::Cancel,    kt::LimitId::Minutes,
                                    kt::LimitId::Count,  kt::LimitId::TimeLimit, kt::LimitId::CountLimit,
                                    kt::LimitId::NoLimit};
  Dialog limitDialog = Opened(limitKnown, kt::LimitDialogDisabledAtOpening());
  const Clicks limitClicks =
      Click(in, limitDialog, limitKnown, {kt::LimitId::TimeLimit, kt::LimitId::CountLimit, kt::LimitId::NoLimit},
            kt::LimitDialogClickEffects);
  CheckLimitEdits(limitDialog, limitClicks.lastLimit, kt::LimitId::TimeLimit, kt::LimitId::CountLimit,
                  kt::LimitId::Minutes, kt::LimitId::Count);

  // OK: the edits are read in the dialog's order, then copied.
  kt::ParamDialogValues values;
  values.customManuscriptPath = in.ConsumeRandomLengthString(64);
  values.defaultManuscriptPath = in.ConsumeRandomLengthString(64);
  values.manuscriptSource = in.ConsumeIntegralInRange(0, 1);
  values.entryMode = in.ConsumeIntegralInRange(0, 2);
  const auto minutes = kt::ReadIntegerField(in.ConsumeRandomLengthString(32), kt::kLimitMin, kt::kLimitMax);
  const auto count = kt::ReadNumberField(in.ConsumeRandomLengthString(32), kt::kLimitMin, kt::kLimitMax);
  // One refused edit is enough to stop here, and at least one of the two must then carry a
  // message. The return also guards the dereferences below, which need both values.
  if (!minutes.value || !count.value) {
    Check(!minutes.message.empty() || !count.message.empty(), "a refused number without a message");
    return 0;
  }
  values.timeLimitMinutes = *minutes.value;
  values.countLimit = *count.value;
  values.limitKind = in.ConsumeIntegralInRange(0, 2);
  values.practiceKind = in.ConsumeIntegralInRange(0, 1);
  values.imeChoice = in.ConsumeIntegralInRange(0, 1);
  values.fullCode = in.ConsumeBool();
  values.level1 = in.ConsumeBool();
  values.multiChar = in.ConsumeBool();
  const kt::PracticeSettings s = kt::SettingsFromDialog(values);
  Check(s.timeLimitMinutes >= kt::kLimitMin && s.timeLimitMinutes <= kt::kLimitMax && s.countLimit >= kt::kLimitMin &&
            s.countLimit <= kt::kLimitMax,
        "limit out of range");
  // Source 0 takes the default path and 1 the custom one, the only two values drawn above.
  Check(s.manuscriptPath == (values.manuscriptSource == 0 ? values.defaultManuscriptPath : values.customManuscriptPath),
        "manuscript path from the other source");
  Check(s.entryMode == values.entryMode && s.limitKind == values.limitKind && s.practiceKind == values.practiceKind &&
            s.imeChoice == values.imeChoice && s.fullCode == values.fullCode && s.level1 == values.level1 &&
            s.multiChar == values.multiChar,
        "settings differ from the dialog");
  Check(kt::NeedsLowerCaseNote(values) ==
            (values.practiceKind == kt::kDrillPractice && values.imeChoice == kt::kOrvelIme),
        "lower-case note");
  return 0;
}
