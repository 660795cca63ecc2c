#pragma once
// kt --class CONNECTION at start: connects to the class (asking for a
// password the server wants), offers its open tests, and puts the chosen
// one's manuscript in the working folder; the practice then runs on it in
// place of the start-up dialog's choices.

#include <optional>
#include <string>

#include "class/class_connection.h"
#include "core/classroom/class_test_run.h"
#include "core/setup/practice_settings.h"
#include "core/setup/work_folder.h"

namespace kt::ui {

struct ClassStart {
  enum Outcome {
    Taken,      // a test chosen: settings, test and connection are set
    Cancelled,  // the learner closed the chooser: kt ends
    NoTest,     // no connection or no open test (the learner was told why): the start-up dialog follows
  };
  Outcome outcome = NoTest;
  PracticeSettings settings;
  TestTaken test;
  ClassConnection connection{nullptr, &PQfinish};
};

ClassStart StartClassTest(const std::string& connection, const WorkFolder& folder);

}  // namespace kt::ui
