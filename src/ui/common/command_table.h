#pragma once
// Every command of the menu, the toolbar and the accelerators, described
// once: its id, texts, picture, key, whether it is checkable and who carries
// it out. The frame builds its actions from this table; a practice view is
// asked only about the commands it handles.

#include <QString>
#include <span>

namespace CommandId {
enum : int {
  Stop = 32771,
  IgnoreErrors = 32772,
  SetLimits = 32774,
  Restart = 32775,
  LoopPractice = 32789,
  Save = 32790,
  ManuscriptMode = 32795,
  ComparisonMode = 32796,
  FreeMode = 32797,
  CodingHint = 32800,
  ImportTable = 32801,
  ShowRecords = 32802,
  PracticeWeak = 32803,
  PracticeSlow = 32809,
  UploadResults = 32810,
  WeightedDraw = 32804,
  Course = 32805,
  CourseProgress = 32806,
  CourseTarget = 32807,
  Guide = 32808,
  FileNew = 57600,
  ChooseManuscript = 57601,
  FileSave = 57603,
  About = 57664,
  Exit = 57665,
  ViewToolbar = 59392,
  ViewStatusBar = 59393,
};
}

// Who carries a command out. A command with a view bit has its enable and
// check state decided by the view; one nobody handles is shown disabled.
enum CommandHandler : unsigned {
  kNobody = 0,
  kFrame = 1,
  kArticleView = 2,
  kDrillView = 4,
  kBothViews = kArticleView | kDrillView,
};

struct CommandInfo {
  int id;
  const char* caption;   // the menu item's text; null for a command only a key gives
  const char* icon;      // the toolbar picture in :/toolbar/, without ".png"; null for none
  const char* prompt;    // the status bar's text while the item is highlighted; null for none
  const char* tooltip;   // shown beside the toolbar button; null for none
  const char* key;       // the accelerator (portable key text), taken also while disabled; null for none
  const char* shownKey;  // a key the menu item shows though it is not its own; null for none
  bool checkable;
  unsigned handlers;       // CommandHandler bits
  const char* objectName;  // the action's name when not "command<id>"; null for that
};

// The whole table, in the order the actions are made.
std::span<const CommandInfo> Commands();
// The entry of a command id; null for an id not in the table.
const CommandInfo* FindCommand(int id);

// The layout of the menus and the toolbar: command ids, 0 for a separator.
struct MenuLayout {
  const char* title;
  std::span<const int> entries;
};
std::span<const MenuLayout> MenuBarLayout();
std::span<const int> ToolBarLayout();

// Keys the window takes from the view that carry out nothing: the editing
// keys of a text view, which would otherwise reach the typing.
std::span<const char* const> KeysTakenForNothing();

struct CommandText {
  QString prompt;   // shown in the status bar's message pane
  QString tooltip;  // shown beside a toolbar button
};

// The prompt and tooltip of a command; empty for a command that has none.
CommandText CommandTextOf(int id);
