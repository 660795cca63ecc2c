#pragma once
// The command ids of menu, toolbar and accelerators, and their texts.

#include <QString>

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
  PracticeWeak = 32801,
  WeightedDraw = 32802,
  FileNew = 57600,
  ChooseManuscript = 57601,
  FileSave = 57603,
  About = 57664,
  Exit = 57665,
  ViewToolbar = 59392,
  ViewStatusBar = 59393,
};
}

struct CommandText {
  QString prompt;   // shown in the status bar's message pane
  QString tooltip;  // shown beside a toolbar button
};

// The string resource of a command: its prompt and tooltip; empty for a
// command that has none.
CommandText CommandTextOf(int id);
