#pragma once
// The start-up parameter dialog without its window: the control ids, the
// values it exchanges with its controls, what a click on each control does to
// the others, and how OK turns the values into PracticeSettings.

#include <span>
#include <string>

#include "core/setup/practice_settings.h"

namespace kt {

namespace ParamId {
enum : int {
  Ok = 1,
  Cancel = 2,
  DefaultPath = 1000,
  CustomPath = 1001,
  Minutes = 1002,
  Count = 1003,
  Level1 = 1004,
  Level2 = 1005,
  FullCode = 1006,
  TwoChar = 1007,
  ThreeChar = 1008,
  MultiChar = 1009,
  OrvelIme = 1010,
  OtherIme = 1011,
  DefaultSource = 1013,
  CustomSource = 1014,
  Browse = 1015,
  Comparison = 1016,
  Manuscript = 1017,
  Free = 1018,
  CountLimit = 1019,
  TimeLimit = 1020,
  NoLimit = 1021,
  ManuscriptGroup = 1022,
  Article = 1023,
  Drill = 1024,
  OptionsGroup = 1025,
  ImeGroup = 1026,
  EntryGroup = 1027,
  LimitGroup = 1028,
};
}

// The dialog's values, in exchange order (which is also validation order).
struct ParamDialogValues {
  std::string customManuscriptPath;                // 1001
  std::string defaultManuscriptPath = "test.txt";  // 1000
  int manuscriptSource = 0;                        // 1013, 1014
  int entryMode = kComparisonMode;                 // 1016, 1017, 1018
  int timeLimitMinutes = 0;                        // 1002, 0..10000
  int limitKind = kNoLimit;                        // 1020, 1019, 1021
  float countLimit = 0;                            // 1003, 0..10000
  int practiceKind = kArticlePractice;             // 1023, 1024
  bool fullCode = false;                           // 1006
  int imeChoice = kOrvelIme;                       // 1010, 1011
  bool multiChar = false;                          // 1009
  bool level1 = true;                              // 1004
  bool threeChar = false;                          // 1008
  bool level2 = false;                             // 1005
  bool twoChar = false;                            // 1007
};

inline constexpr int kLimitMin = 0;
inline constexpr int kLimitMax = 10000;

// What OK copies into the settings, in the order start-up copies them.
PracticeSettings SettingsFromDialog(const ParamDialogValues& values);

// The manuscript an OK with the values opens the practice on, as named in
// the dialog: empty for the drill and for the free mode, which open none.
std::string ManuscriptToOpen(const ParamDialogValues& values);

// OK shows this note first when the drill is typed with the Orvel input method.
bool NeedsLowerCaseNote(const ParamDialogValues& values);
inline constexpr const char* kNoteCaption = "注意";
inline constexpr const char* kLowerCaseNote = "在练习时输入法应为英文输入\n并且是小写状态";

enum class ControlOp { ShowEnable, HideDisable, Hide, Enable, Disable, SetOptionsTitle };

struct ControlEffect {
  ControlOp op;
  std::span<const int> ids;
  const char* text = nullptr;  // for SetOptionsTitle
};

// The effects of clicking a control, in the order they are applied. Empty for
// a control whose click changes no other control.
std::span<const ControlEffect> ClickEffects(int controlId);

// Disabled when the dialog opens, whatever the values say.
std::span<const int> DisabledAtOpening();

// The limit dialog: its radios act on its minutes and count edits (the same
// ids as the start-up dialog's) as the start-up dialog's limit radios do.
namespace LimitId {
enum : int { Ok = 1, Cancel = 2, Minutes = 1002, Count = 1003, TimeLimit = 1006, CountLimit = 1007, NoLimit = 1008 };
}
std::span<const ControlEffect> LimitDialogClickEffects(int controlId);
std::span<const int> LimitDialogDisabledAtOpening();

}  // namespace kt
