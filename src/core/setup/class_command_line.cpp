/*
 * Turns the arguments of a class-admin command line into a checked command, a request for help or
 * one error text; no step is carried out here. ParseClassAdminLine first sorts the arguments into
 * plain words and named options, then matches the first word to a step, checks the number of words
 * and that the options belong to that step, and only then reads the step's own values. The first
 * check that fails ends the parse. Dates go through LocalTime and limits through Number, while
 * DefaultPasswordsFile supplies a file name when --passwords is absent.
 */
#include "core/setup/class_command_line.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string_view>

#include "core/setup/shown_path.h"

namespace kt {
namespace {

std::string Quoted(std::string_view bytes) { return "'" + ShownPath(bytes) + "'"; }

// A local time as written on the line; none when it is not one of the forms.
std::optional<std::time_t> LocalTime(const std::string& text, std::time_t (*toLocalUtc)(std::tm&)) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  char separator = 0, rest = 0;
  // The number of fields read tells the forms apart: 3 for 2027-03-01, 6 for 2027-03-01 08:30.
  // Anything after the minutes fills rest and makes it 7, so trailing text is refused.
  const int n =
      std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%c", &year, &month, &day, &separator, &hour, &minute, &rest);
  // 2027-2-3 also reads as three fields; the length refuses it. The form with a time has no such
  // check and takes 2027-2-3 8:05.
  const bool dayOnly = n == 3 && text.size() == 10;
  const bool withTime = n == 6 && (separator == ' ' || separator == 'T');
  if (!dayOnly && !withTime) return std::nullopt;
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || hour < 0 ||
      minute < 0)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // -1 lets the conversion find out whether daylight saving time holds on that date.
  tm.tm_isdst = -1;
  // The conversion rewrites tm into a real date, 2027-02-30 into 2 March, so the fields asked for
  // are copied beforehand to compare with.
  const std::tm asked = tm;
  // A converter passed in takes the place of mktime. It has to normalize tm in the same way, or
  // the comparison below cannot notice an impossible day.
  const std::time_t t = toLocalUtc ? toLocalUtc(tm) : std::mktime(&tm);
  // A day past the month's end (2027-02-30) comes back as another day.
  if (t == static_cast<std::time_t>(-1) || tm.tm_mday != asked.tm_mday || tm.tm_mon != asked.tm_mon)
    return std::nullopt;
  return t;
}

std::optional<double> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // 12x stops at the x and is refused. Written as !(value > 0), the test refuses NaN too; the
  // upper bound refuses infinity and keeps the caller's cast to int in range.
  if (*end != '\0' || !(value > 0) || value > 1e6) return std::nullopt;
  return value;
}

ClassAdminLine Failed(std::string error) {
  ClassAdminLine line;
  line.error = std::move(error);
  return line;
}

}  // namespace

ClassAdminLine ParseClassAdminLine(const std::vector<std::string>& arguments, std::time_t (*toLocalUtc)(std::tm&)) {
  // Maps each option to the one step it goes with; --class-admin and help are handled apart from
  // it.
  const std::map<std::string_view, std::string_view> kStepOptions = {
      {"mode", "publish"},  {"time", "publish"},           {"count", "publish"}, {"from", "publish"},
      {"until", "publish"}, {"passwords", "add-students"}, {"csv", "results"}};
  std::vector<std::string> words;
  std::map<std::string, std::string> options;
  std::optional<std::string> connection;
  bool help = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An empty argument or a lone dash counts as a word, which is how an empty title can reach the
    // publish step's own check.
    if (argument.size() < 2 || argument[0] != '-') {
      words.push_back(argument);
      continue;
    }
    const std::size_t equals = argument.find('=');
    // Without an equals sign, find gives npos and substr keeps the whole argument. One dash or two
    // name the same option: -time=30 and --time=30 both give time.
    const std::string written = argument.substr(0, equals);
    const std::string name = written.substr(written.starts_with("--") ? 2 : 1);
    if (name == "h" || name == "help") {
      // The scan goes on, so a bad option later in the line still ends in its error; a missing
      // connection or step no longer matters.
      help = true;
      continue;
    }
    if (name != "class-admin" && !kStepOptions.contains(name)) return Failed("Unknown option " + Quoted(written) + ".");
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      return Failed("Missing value after " + Quoted(written) + ".");
    }
    if (name == "class-admin") {
      if (connection) return Failed("--class-admin is given twice.");
      connection = value;
    } else {
      if (options.contains(name)) return Failed("--" + name + " is given twice.");
      options[name] = value;
    }
  }
  ClassAdminLine line;
  if (help) {
    line.help = true;
    return line;
  }
  if (!connection || connection->empty()) return Failed("--class-admin needs the class's connection.");
  if (words.empty()) return Failed("--class-admin needs a step: init, add-students, publish or results.");
  ClassAdminCommand c;
  c.connection = *connection;
  const std::string& step = words[0];
  // The number beside each step is how many words must follow it, neither more nor fewer.
  const std::map<std::string, std::pair<ClassAdminCommand::Step, std::size_t>> kSteps = {
      {"init", {ClassAdminCommand::Init, 0}},
      {"add-students", {ClassAdminCommand::AddStudents, 1}},
      {"publish", {ClassAdminCommand::Publish, 2}},
      {"results", {ClassAdminCommand::Results, 1}}};
  const auto known = kSteps.find(step);
  if (known == kSteps.end())
    return Failed("Unknown step " + Quoted(step) + ": init, add-students, publish or results.");
  c.step = known->second.first;
  const std::size_t wanted = known->second.second;
  // words holds at least the step by now, so the unsigned subtraction cannot wrap.
  if (words.size() - 1 < wanted) {
    // Indexed by the step's enum value, so the order must follow the enum. The first text stays
    // empty because init wants no words and never gets here.
    static const char* const kWhat[] = {"", "add-students needs the students' CSV file.",
                                        "publish needs a title and a manuscript file.",
                                        "results needs a test's title."};
    return Failed(kWhat[c.step]);
  }
  if (words.size() - 1 > wanted) return Failed("Unexpected argument " + Quoted(words[wanted + 1]) + ".");
  // Every name in options passed the kStepOptions check during the scan, so at() finds it.
  for (const auto& [name, value] : options)
    if (kStepOptions.at(name) != step)
      return Failed("--" + name + " goes with " + std::string(kStepOptions.at(name)) + ".");

  switch (c.step) {
    case ClassAdminCommand::Init: break;
    case ClassAdminCommand::AddStudents:
      c.file = words[1];
      c.passwordsFile = options.contains("passwords") ? options["passwords"] : DefaultPasswordsFile(c.file);
      if (c.passwordsFile.empty()) return Failed("--passwords needs a file.");
      break;
    case ClassAdminCommand::Results:
      c.title = words[1];
      if (options.contains("csv")) {
        c.csvFile = options["csv"];
        if (c.csvFile.empty()) return Failed("--csv needs a file.");
      }
      break;
    case ClassAdminCommand::Publish: {
      c.title = words[1];
      c.file = words[2];
      if (c.title.empty()) return Failed("A test's title may not be empty.");
      const std::map<std::string, int> kModes = {{"comparison", 0}, {"manuscript", 1}, {"free", 2}};
      if (!options.contains("mode")) return Failed("publish needs --mode comparison, manuscript or free.");
      const auto mode = kModes.find(options["mode"]);
      if (mode == kModes.end())
        return Failed("Unknown mode " + Quoted(options["mode"]) + ": comparison, manuscript or free.");
      c.entryMode = mode->second;
      // Equal means both or neither was given, and either case is refused.
      if (options.contains("time") == options.contains("count"))
        return Failed("publish needs one limit: --time MINUTES or --count CHARACTERS.");
      const bool timed = options.contains("time");
      const std::optional<double> limit = Number(options[timed ? "time" : "count"]);
      // Minutes must be whole: 1.5 casts to 1 and is refused. A missing limit is tested first,
      // before it is dereferenced.
      if (!limit || (timed && *limit != static_cast<int>(*limit)))
        return Failed(timed ? "--time needs whole minutes above 0." : "--count needs a number of characters above 0.");
      c.limitKind = timed ? 0 : 1;
      c.limitValue = *limit;
      if (options.contains("from")) {
        const std::optional<std::time_t> from = LocalTime(options["from"], toLocalUtc);
        if (!from) return Failed("--from needs a time as YYYY-MM-DD HH:MM.");
        c.openFrom = *from;
      }
      if (options.contains("until")) {
        const std::optional<std::time_t> until = LocalTime(options["until"], toLocalUtc);
        if (!until) return Failed("--until needs a time as YYYY-MM-DD HH:MM.");
        c.openUntil = *until;
      } else {
        // An openFrom of 0 stands for no start given, so the default period then counts from now.
        c.openUntil = (c.openFrom ? c.openFrom : std::time(nullptr)) + kDefaultOpenSeconds;
      }
      // A given start is compared with the end; without one, the end is compared with the present.
      if (c.openFrom && c.openUntil <= c.openFrom) return Failed("--until must come after --from.");
      if (!c.openFrom && c.openUntil <= std::time(nullptr)) return Failed("--until is past already.");
      break;
    }
  }
  line.command = c;
  return line;
}

// Puts the suffix before the extension: lists/class.csv gives lists/class-初始密码.csv. A dot in a
// folder's name does not count, so a.b/list gives a.b/list-初始密码.csv.
std::string DefaultPasswordsFile(const std::string& listFile) {
  const std::size_t slash = listFile.rfind('/');
  const std::size_t dot = listFile.rfind('.');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // A leading dot starts a hidden file's name, not its extension.
  const bool hasExtension = dot != std::string::npos && dot > nameStart;
  return hasExtension ? listFile.substr(0, dot) + "-初始密码" + listFile.substr(dot) : listFile + "-初始密码.csv";
}

// The text repeats defaults set in code, the one-day opening and the passwords file's name, so a
// change to kDefaultOpenSeconds or DefaultPasswordsFile has to be made here as well.
std::string ClassCommandLineHelp() {
  return "\n"
         "A class on a PostgreSQL server (CONNECTION is a libpq service name from\n"
         "~/.pg_service.conf, or a connection string such as \"host=... dbname=...\"; a\n"
         "password comes from ~/.pgpass or is asked for, and kt never keeps it):\n"
         "  --class <CONNECTION>     Take a test of the class: choose one of its open\n"
         "                           tests, type it, and send the result to the server\n"
         "                           (kept in the working folder's 待上传成绩 until the\n"
         "                           server has it). Without CONNECTION: the class of the\n"
         "                           last test taken in the working folder.\n"
         "  --class-teacher <CONNECTION>\n"
         "                           Show the results of the class's tests as they come.\n"
         "  --class-admin <CONNECTION> STEP\n"
         "                           The teacher's steps, without a window:\n"
         "      init                 Create or upgrade the class's schema and roles.\n"
         "      add-students FILE.csv [--passwords FILE]\n"
         "                           Give each student of the list (name, number; UTF-8\n"
         "                           or GBK) a login. Their first passwords go to a new\n"
         "                           file only you can read (default: FILE-初始密码.csv).\n"
         "      publish TITLE MANUSCRIPT --mode comparison|manuscript|free\n"
         "              (--time MINUTES | --count CHARACTERS)\n"
         "              [--from \"YYYY-MM-DD HH:MM\"] [--until \"YYYY-MM-DD HH:MM\"]\n"
         "                           Hand out a test, open from now (or --from) for a\n"
         "                           day (or until --until).\n"
         "      results TITLE [--csv FILE]\n"
         "                           Print the ranking of a test, or write it as CSV.\n";
}

}  // namespace kt
