#pragma once
// A class test as the learner takes it: the practice settings it stands for
// in place of the start-up dialog's choices, the chooser's line for it, the
// file its manuscript is put in, and whether a finished run was of it (a
// run after the learner changed the manuscript, the mode or the limit is
// practice, not the test) and the result it sends.

#include <cstdint>
#include <ctime>
#include <string>

#include "core/classroom/class_result.h"
#include "core/record/run_record.h"
#include "core/setup/practice_settings.h"

namespace kt {

// A test as the server hands it to a learner.
struct OpenTest {
  std::int64_t id = 0;
  std::string title;       // UTF-8
  std::string manuscript;  // GBK
  int entryMode = kComparisonMode;
  int limitKind = kTimeLimit;  // time (minutes) or count (characters)
  double limitValue = 0;
  std::time_t openUntil = 0;
};

// The chooser's columns for a test: 方式 ("对照方式"), 限制 ("10 分钟",
// "500 字") and 截止 (local "YYYY-MM-DD HH:MM").
struct OpenTestLine {
  std::string mode, limit, until;
};
OpenTestLine LineOf(const OpenTest& test);

// The manuscript's file in the working folder: named by the test's id, so
// that no title (the teacher's text) becomes part of a path.
std::string TestManuscriptName(std::int64_t testId);

// Article practice on manuscriptPath in the test's mode, with its limit.
PracticeSettings SettingsOfTest(const OpenTest& test, const std::string& manuscriptPath);

// The test a learner takes, as the window keeps it.
struct TestTaken {
  std::int64_t id = 0;
  std::string manuscriptPath;
  int entryMode = kComparisonMode;
  PracticeLimits limits;
};
TestTaken TakenOf(const OpenTest& test, const std::string& manuscriptPath);

// Whether the run was the test: an article run on its manuscript, in its
// mode, with its limit.
bool IsRunOfTest(const RunRecord& run, const TestTaken& test);

// The result of such a run to send, with the run id given.
ClassResult ResultOfRun(const RunRecord& run, std::int64_t testId, std::string runId);

}  // namespace kt
