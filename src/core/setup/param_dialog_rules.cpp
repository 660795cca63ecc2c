/*
 * Keeps the behaviour of the two dialogs as data: a click's id selects a constant list of effects,
 * each an operation on a span of control ids, which the caller applies in order. The spans point
 * at arrays that live as long as the program, so they can be kept. SettingsFromDialog copies the
 * dialog's values into the settings, and ManuscriptToOpen takes its path from that result. The
 * limit dialog has no lists of its own; its radio ids are translated to those of the start-up
 * dialog.
 */
#include "core/setup/param_dialog_rules.h"

#include <array>

namespace kt {
namespace {
using namespace ParamId;

constexpr std::array<int, 10> kArticleControls = {Browse,     CustomPath,      DefaultPath, DefaultSource, Comparison,
                                                  EntryGroup, ManuscriptGroup, Manuscript,  CustomSource,  Free};
// kArticleControls without EntryGroup, which a click on Drill hides but does not disable. A
// control added to one list belongs in the other too.
constexpr std::array<int, 9> kArticleControlsExceptEntryGroup = {
    Browse, CustomPath, DefaultPath, DefaultSource, Comparison, ManuscriptGroup, Manuscript, CustomSource, Free};
constexpr std::array<int, 1> kEntryGroupOnly = {EntryGroup};
constexpr std::array<int, 9> kDrillControls = {FullCode,  ImeGroup, OrvelIme, MultiChar, Level1,
                                               ThreeChar, Level2,   TwoChar,  OtherIme};
// Browse and CustomPath are missing although Free disables them: a click on Comparison or
// Manuscript leaves them as they are, and CustomSource enables them.
constexpr std::array<int, 4> kSourceControls = {CustomSource, DefaultSource, DefaultPath, ManuscriptGroup};
constexpr std::array<int, 6> kFreeDisables = {CustomSource, DefaultSource, Browse,
                                              DefaultPath,  CustomPath,    ManuscriptGroup};
constexpr std::array<int, 2> kBrowseAndCustom = {Browse, CustomPath};
constexpr std::array<int, 1> kDefaultPathOnly = {DefaultPath};
constexpr std::array<int, 1> kCountOnly = {Count};
constexpr std::array<int, 1> kMinutesOnly = {Minutes};
constexpr std::array<int, 2> kCountAndMinutes = {Count, Minutes};
// For the title effects, which act through their text and name no control.
constexpr std::array<int, 0> kNone = {};

const std::array kArticleClick = {
    ControlEffect{ControlOp::ShowEnable, kArticleControls},
    ControlEffect{ControlOp::SetOptionsTitle, kNone, "文章练习选项"},
    ControlEffect{ControlOp::HideDisable, kDrillControls},
};
const std::array kDrillClick = {
    ControlEffect{ControlOp::HideDisable, kArticleControlsExceptEntryGroup},
    ControlEffect{ControlOp::Hide, kEntryGroupOnly},
    ControlEffect{ControlOp::SetOptionsTitle, kNone, "简码、词组练习选项"},
    ControlEffect{ControlOp::ShowEnable, kDrillControls},
};
const std::array kComparisonOrManuscriptClick = {ControlEffect{ControlOp::Enable, kSourceControls}};
const std::array kFreeClick = {ControlEffect{ControlOp::Disable, kFreeDisables}};
// This list and the next are mirror images: the path controls of the chosen source are enabled and
// the other's disabled.
const std::array kDefaultSourceClick = {ControlEffect{ControlOp::Disable, kBrowseAndCustom},
                                        ControlEffect{ControlOp::Enable, kDefaultPathOnly}};
const std::array kCustomSourceClick = {ControlEffect{ControlOp::Enable, kBrowseAndCustom},
                                       ControlEffect{ControlOp::Disable, kDefaultPathOnly}};
// Of Count and Minutes, the edit for the chosen limit is enabled and the other disabled; NoLimit
// disables both.
const std::array kTimeLimitClick = {ControlEffect{ControlOp::Disable, kCountOnly},
                                    ControlEffect{ControlOp::Enable, kMinutesOnly}};
const std::array kCountLimitClick = {ControlEffect{ControlOp::Enable, kCountOnly},
                                     ControlEffect{ControlOp::Disable, kMinutesOnly}};
const std::array kNoLimitClick = {ControlEffect{ControlOp::Disable, kCountAndMinutes}};

// Fits the default values of ParamDialogValues, which choose the default source and no limit.
constexpr std::array<int, 4> kDisabledAtOpening = {CustomPath, Count, Minutes, Browse};

}  // namespace

// Copies without checking, so the limits must have passed their range check before.
PracticeSettings SettingsFromDialog(const ParamDialogValues& v) {
  PracticeSettings s;
  s.limitKind = v.limitKind;
  s.countLimit = v.countLimit;
  s.entryMode = v.entryMode;
  s.timeLimitMinutes = v.timeLimitMinutes;
  // Source 0 is the default path and any other value the custom one. The path is filled in for
  // drills and free mode too, so ask ManuscriptToOpen whether one is to be opened.
  s.manuscriptPath = v.manuscriptSource == 0 ? v.defaultManuscriptPath : v.customManuscriptPath;
  s.fullCode = v.fullCode;
  s.level1 = v.level1;
  s.level2 = v.level2;
  s.imeChoice = v.imeChoice;
  s.twoChar = v.twoChar;
  s.practiceKind = v.practiceKind;
  s.threeChar = v.threeChar;
  s.multiChar = v.multiChar;
  return s;
}

std::string ManuscriptToOpen(const ParamDialogValues& v) {
  if (v.practiceKind != kArticlePractice || v.entryMode == kFreeMode) return {};
  return SettingsFromDialog(v).manuscriptPath;
}

bool NeedsLowerCaseNote(const ParamDialogValues& v) {
  // Both tests are needed, as imeChoice is kOrvelIme by default even when an article is practised.
  return v.practiceKind == kDrillPractice && v.imeChoice == kOrvelIme;
}

// An id without a case gives an empty span, so callers can pass any control's id.
std::span<const ControlEffect> ClickEffects(int controlId) {
  switch (controlId) {
    case Article: return kArticleClick;
    case Drill: return kDrillClick;
    case Comparison:
    case Manuscript: return kComparisonOrManuscriptClick;
    case Free: return kFreeClick;
    case DefaultSource: return kDefaultSourceClick;
    case CustomSource: return kCustomSourceClick;
    case TimeLimit: return kTimeLimitClick;
    case CountLimit: return kCountLimitClick;
    case NoLimit: return kNoLimitClick;
    default: return {};
  }
}

std::span<const int> DisabledAtOpening() { return kDisabledAtOpening; }

// The radios must be translated, because the same numbers mean other controls in the start-up
// dialog: 1006 is TimeLimit here but FullCode there. The resulting effects fit both dialogs, since
// Minutes (1002) and Count (1003) have the same ids in each.
std::span<const ControlEffect> LimitDialogClickEffects(int controlId) {
  switch (controlId) {
    case LimitId::TimeLimit: return ClickEffects(TimeLimit);
    case LimitId::CountLimit: return ClickEffects(CountLimit);
    case LimitId::NoLimit: return ClickEffects(NoLimit);
    default: return {};
  }
}

// The same state as after a click on NoLimit.
std::span<const int> LimitDialogDisabledAtOpening() { return kCountAndMinutes; }

}  // namespace kt
