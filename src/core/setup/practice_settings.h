#pragma once
// The practice parameters chosen at start-up. Written once from the
// parameter dialog, read by the document, the views and the title.

#include <string>

namespace kt {

enum LimitKind { kTimeLimit = 0, kCountLimit = 1, kNoLimit = 2 };
enum EntryMode { kComparisonMode = 0, kManuscriptMode = 1, kFreeMode = 2 };
enum PracticeKind { kArticlePractice = 0, kDrillPractice = 1 };
enum ImeChoice { kOrvelIme = 0, kOtherIme = 1 };

// The limits of a run: set at start-up, changed by the limit dialog.
struct PracticeLimits {
  int timeLimitMinutes = 0;
  float countLimit = 0;
  int limitKind = kNoLimit;
};

struct PracticeSettings {
  float countLimit = 0;
  int timeLimitMinutes = 0;
  int limitKind = 0;
  int entryMode = 0;
  int practiceKind = 0;
  bool fullCode = false;
  bool level1 = false;
  bool level2 = false;
  bool twoChar = false;
  bool threeChar = false;
  bool multiChar = false;
  int imeChoice = 0;
  std::string manuscriptPath;  // in the file system's encoding (UTF-8 here)
};

}  // namespace kt
