#pragma once
// The teacher's command line of the class database, kt --class-admin
// CONNECTION STEP ..., read from argv's bytes like the rest of kt's command
// line: which step (init, add-students, publish, results) and its values,
// checked before the server is reached, so that a mistyped line never
// changes the class.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace kt {

struct ClassAdminCommand {
  enum Step { Init, AddStudents, Publish, Results };
  Step step = Init;
  std::string connection;     // a libpq service name or a connection string
  std::string file;           // add-students: the list; publish: the manuscript
  std::string passwordsFile;  // add-students: where the first passwords go
  std::string title;          // publish, results
  int entryMode = 0;          // publish: comparison, manuscript or free
  int limitKind = 0;          // publish: time (minutes) or count (characters)
  double limitValue = 0;
  std::time_t openFrom = 0;   // publish: 0 for now
  std::time_t openUntil = 0;  // publish: the end of the test's opening
  std::string csvFile;        // results: write the ranking there instead of printing it
};

struct ClassAdminLine {
  bool help = false;
  std::optional<ClassAdminCommand> command;  // none with help or an error
  std::string error;                         // what was wrong (English, as kt's other command-line errors)
};

// How long a test is open when --until is not given: a day from its opening.
inline constexpr std::time_t kDefaultOpenSeconds = 24 * 3600;

// Reads the arguments after the program name of a line holding
// --class-admin. Times (--from, --until) are local: "YYYY-MM-DD HH:MM",
// "YYYY-MM-DDTHH:MM" or a day "YYYY-MM-DD" (its midnight); toLocalUtc turns
// a local broken-down time into seconds (mktime in the program).
ClassAdminLine ParseClassAdminLine(const std::vector<std::string>& arguments,
                                   std::time_t (*toLocalUtc)(std::tm&) = nullptr);

// The file add-students writes the first passwords to unless told another:
// beside the list, its name with "-初始密码" before the extension.
std::string DefaultPasswordsFile(const std::string& listFile);

// The help text of --class-admin, --class and --class-teacher.
std::string ClassCommandLineHelp();

}  // namespace kt
