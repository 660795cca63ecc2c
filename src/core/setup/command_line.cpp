/*
 * Turns the argument list into a CommandLine whose action tells the caller what to do, with
 * nothing opened or printed here. ParseCommandLine first looks for --import-table or
 * --class-admin, either of which hands the whole line to a parser with its own rules. Otherwise it
 * takes out a bare --class and gives the rest to Walk, which splits each argument, asks needsValue
 * how to read it and lets take store it or object. The first error ends the walk and comes back
 * through Failed as the Error action, and checks that need the whole line follow the walk.
 */
#include "core/setup/command_line.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "core/setup/shown_path.h"

namespace kt {

namespace {

// Qt's own options, read by QApplication: with a value, and without.
constexpr std::array<std::string_view, 16> kQtValueOptions = {
    "platform",   "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry", "geometry", "qwindowtitle",
    "title",      "qwindowicon",        "icon",          "session", "display",         "name",     "style",
    "stylesheet", "qmljsdebugger"};
// Names stand without dashes, as Split leaves them. The list a name is in decides whether Walk
// takes the next argument as its value, so a name in the wrong list would misread what follows it.
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse", "widgetcount", "testability",
                                                      "nograb",  "dograb",      "sync"};

bool IsOneOf(std::string_view name, const auto& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// One argument taken apart: an option's name (without its dashes) and the
// value written after "=", or a plain argument.
struct Word {
  bool option = false;
  // The views point into the argument given to Split, so a Word must not outlive that string.
  std::string_view written;  // as typed, up to any "="
  std::string_view name;
  // Empty and absent differ: "--into=" holds an empty value, while "--into" holds none and makes
  // Walk take the next argument.
  std::optional<std::string_view> value;
};

// Only the first "=" divides, so "--work-dir=/a=b" gives the name "work-dir" and the value "/a=b".
Word Split(std::string_view argument) {
  Word w;
  // A lone "-" is too short to be an option and counts as a plain argument.
  if (argument.size() < 2 || argument.front() != '-') return w;
  w.option = true;
  const size_t equals = argument.find('=');
  w.written = argument.substr(0, equals);
  // One dash or two give the same name, so "-help" and "--help" are alike from here on.
  w.name = w.written.substr(w.written.starts_with("--") ? 2 : 1);
  if (equals != std::string_view::npos) w.value = argument.substr(equals + 1);
  return w;
}

// Starts from a fresh CommandLine, so values read before the error do not reach the caller.
CommandLine Failed(std::string message) {
  CommandLine c;
  c.action = CommandLine::Error;
  c.error = std::move(message);
  return c;
}

std::string Quoted(std::string_view bytes) { return "'" + ShownPath(bytes) + "'"; }

// Walks the arguments; each option goes to take(word, value), which gives an
// error or nothing. A value is taken from the next argument when the option
// needs one and none was written after "=".
template <typename NeedsValue, typename Take>
std::optional<std::string> Walk(const std::vector<std::string>& arguments, NeedsValue needsValue, Take take) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // No plain arguments are accepted, so "--" may only end the line; anything after it is an
    // error.
    if (argument == "--") {
      if (i + 1 < arguments.size()) return "Unexpected argument " + Quoted(arguments[i + 1]) + ".";
      return std::nullopt;
    }
    Word w = Split(argument);
    if (!w.option) return "Unexpected argument " + Quoted(argument) + ".";
    // Reached by "-=x" or "--=x", where nothing stands between the dashes and the "=".
    if (w.name.empty()) return "Unknown option " + Quoted(w.written) + ".";
    // Three answers: no value for an unknown name, false for a flag, true for an option that needs
    // a value.
    const std::optional<bool> valued = needsValue(w.name);
    if (!valued) return "Unknown option " + Quoted(w.name) + ".";
    if (!*valued && w.value) return "Unexpected value after " + Quoted(w.written) + ".";
    if (*valued && !w.value) {
      if (i + 1 >= arguments.size()) return "Missing value after " + Quoted(w.written) + ".";
      // The next argument is taken whatever it looks like, even with a leading dash, and ++i keeps
      // it from being read again as an option.
      w.value = arguments[++i];
    }
    // For a name that needs a value, w.value is set by now, which is why the take callbacks
    // dereference it without a test.
    if (std::optional<std::string> error = take(w)) return error;
  }
  return std::nullopt;
}

bool IsHelp(std::string_view name) { return name == "h" || name == "help"; }
bool IsVersion(std::string_view name) { return name == "v" || name == "version"; }

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  // This scan comes before the walk so that the order of options does not matter: in "--into d
  // --import-table t" the walk below would already refuse --into.
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    const Word w = Split(argument);
    if (w.option && w.name == "import-table") return ParseImportTableLine(arguments);
    if (w.option && w.name == "class-admin") {
      const ClassAdminLine admin = ParseClassAdminLine(arguments);
      CommandLine c;
      if (!admin.error.empty()) return Failed(admin.error);
      // With help there is no command to copy, and classAdmin keeps its defaults.
      c.action = admin.help ? CommandLine::ShowHelp : CommandLine::ClassAdmin;
      if (admin.command) c.classAdmin = *admin.command;
      return c;
    }
  }
  CommandLine c;
  // A bare --class (last, or before another option) names the class kept
  // from the last test; it is taken out before the walk, which would want
  // its value.
  std::vector<std::string> walked;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const bool bare = arguments[i] == "--class" || arguments[i] == "-class";
    // "--class school" is left for the walk with its value, and so is "--class=school", which does
    // not equal the bare spelling. "--class --help" is bare, because an option follows.
    if (bare && (i + 1 == arguments.size() || Split(arguments[i + 1]).option)) {
      if (c.keptClass) return Failed("--class is given twice.");
      c.keptClass = true;
      continue;
    }
    walked.push_back(arguments[i]);
  }
  bool workDirGiven = false;
  const auto needsValue = [](std::string_view name) -> std::optional<bool> {
    if (IsHelp(name) || IsVersion(name) || IsOneOf(name, kQtFlags)) return false;
    // --into is known here only so that take can say where it belongs, instead of Walk calling it
    // unknown.
    if (name == "work-dir" || name == "into" || name == "class" || name == "class-teacher" ||
        IsOneOf(name, kQtValueOptions))
      return true;
    return std::nullopt;
  };
  bool classGiven = false, teacherGiven = false;
  const std::optional<std::string> error = Walk(walked, needsValue, [&](const Word& w) -> std::optional<std::string> {
    if (w.name == "class" || w.name == "class-teacher") {
      bool& given = w.name == "class" ? classGiven : teacherGiven;
      // The bare form was removed before the walk, so a bare and a valued --class on one line meet
      // only here.
      if (w.name == "class" && c.keptClass) return std::string("--class is given twice.");
      if (given) return "--" + std::string(w.name) + " is given twice.";
      given = true;
      // Both options write the same field; the check after the walk refuses a line that has both.
      c.classConnection = std::string(*w.value);
      if (c.classConnection.empty()) return "--" + std::string(w.name) + " needs the class's connection.";
    } else if (IsHelp(w.name)) {
      c.action = CommandLine::ShowHelp;
    } else if (IsVersion(w.name)) {
      // Help wins over version in either order: "-h -v" and "-v -h" both show the help.
      if (c.action != CommandLine::ShowHelp) c.action = CommandLine::ShowVersion;
    } else if (w.name == "work-dir") {
      workDirGiven = true;
      c.workDir = std::string(*w.value);
    } else if (w.name == "into") {
      return std::string("--into goes with --import-table.");
    } else if (w.name == "platform") {
      c.platformChosen = true;
    }
    return std::nullopt;
  });
  if (error) return Failed(*error);
  if ((classGiven || c.keptClass) && teacherGiven) return Failed("--class and --class-teacher are not given together.");
  // Only a plain Run is changed, so --help and --version keep their action beside --class-teacher.
  if (teacherGiven && c.action == CommandLine::Run) c.action = CommandLine::ClassTeacher;
  // workDirGiven tells "--work-dir=" from no option at all, since workDir is empty in both cases.
  if (workDirGiven && c.workDir.empty() && c.action == CommandLine::Run) return Failed("--work-dir needs a folder.");
  return c;
}

CommandLine ParseImportTableLine(const std::vector<std::string>& arguments) {
  CommandLine c;
  c.action = CommandLine::ImportTable;
  bool help = false, version = false, sourceGiven = false, intoGiven = false;
  const auto needsValue = [](std::string_view name) -> std::optional<bool> {
    if (IsHelp(name) || IsVersion(name) || IsOneOf(name, kQtFlags)) return false;
    // --work-dir and Qt's options are listed so that Walk reads their values and take can refuse
    // them as out of place.
    if (name == "import-table" || name == "into" || name == "work-dir" || IsOneOf(name, kQtValueOptions)) return true;
    return std::nullopt;
  };
  const std::optional<std::string> error =
      Walk(arguments, needsValue, [&](const Word& w) -> std::optional<std::string> {
        if (IsHelp(w.name)) {
          help = true;
        } else if (IsVersion(w.name)) {
          version = true;
        } else if (w.name != "into" && w.name != "import-table") {
          // An option of the practice's own is not unknown, only out of place.
          return Quoted(w.written) + " has no use here.";
        } else {
          bool& given = w.name == "into" ? intoGiven : sourceGiven;
          if (given) return "--" + std::string(w.name) + " is given twice.";
          given = true;
          (w.name == "into" ? c.importInto : c.importSource) = std::string(*w.value);
        }
        return std::nullopt;
      });
  // This prefix must match Walk's wording. A missing value is reported alone; other errors get the
  // hint about --into.
  if (error && error->starts_with("Missing value")) return Failed(*error);
  if (error) return Failed(*error + " With --import-table, the only other option is --into DIR.");
  // Help and version come before the checks on SOURCE and DIR, so "--import-table= --help" still
  // shows the help. An error from the walk has already ended the parse.
  if (help)
    c.action = CommandLine::ShowHelp;
  else if (version)
    c.action = CommandLine::ShowVersion;
  else if (c.importSource.empty())
    return Failed("--import-table needs a table file.");
  else if (intoGiven && c.importInto.empty())
    return Failed("--into needs a folder.");
  return c;
}

std::string CommandLineHelp() {
  return "Usage: kt [options]\n"
         "       kt --import-table SOURCE [--into DIR]\n"
         "       kt --class CONNECTION | --class-teacher CONNECTION\n"
         "       kt --class-admin CONNECTION STEP [...]\n"
         "kt: typing practice for Chinese text, for learners of the Orvel input method.\n"
         "\n"
         "kt works in a folder that holds its manuscripts (test.txt), code tables and\n"
         "score.sco: the one given with --work-dir, else $KT_WORK_DIR, else\n"
         "~/.local/share/kt. On first use it gets the shipped practice material; files\n"
         "already there are never overwritten.\n"
         "\n"
         "On a Wayland session kt runs through XWayland (Qt's xcb platform), so that the\n"
         "keys an input method takes are still counted. Choose another platform with\n"
         "-platform NAME or QT_QPA_PLATFORM.\n"
         "\n"
         "Options:\n"
         "  -h, --help               Show this help and exit.\n"
         "  -v, --version            Show the version and exit.\n"
         "  --work-dir <DIR>         Practise in folder DIR.\n"
         "  --import-table <SOURCE>  Build the six drill tables from the input-method\n"
         "                           table SOURCE and end. SOURCE is a table file, or\n"
         "                           the file name of an installed table that\n"
         "                           文件 > 导入输入法码表… lists (e.g. wbx.main.dict).\n"
         "  --into <DIR>             With --import-table: write the tables into DIR\n"
         "                           (default: the current folder).\n" +
         ClassCommandLineHelp();
}

}  // namespace kt
