#include "ui/app/command_line.h"

#include <QCommandLineParser>

#include "ui/common/app_identity.h"

namespace kt::ui {

namespace {

const QString kWorkDir = QStringLiteral("work-dir");
const QString kPlatform = QStringLiteral("platform");

struct Parser {
  QCommandLineParser parser;
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")};
  QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                             QStringLiteral("Show the version and exit.")};

  Parser() {
    parser.setApplicationDescription(
        QStringLiteral("kt: typing practice for Chinese text, for learners of the Orvel input method.\n"
                       "\n"
                       "kt works in a folder that holds its manuscripts (test.txt), code tables and\n"
                       "score.sco: the one given with --work-dir, else $KT_WORK_DIR, else\n"
                       "~/.local/share/kt. On first use it gets the shipped practice material; files\n"
                       "already there are never overwritten.\n"
                       "\n"
                       "On a Wayland session kt runs through XWayland (Qt's xcb platform), so that the\n"
                       "keys an input method takes are still counted. Choose another platform with\n"
                       "-platform NAME or QT_QPA_PLATFORM."));
    // Qt-style single-dash words, so that Qt's own -platform, -style etc. pass.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(QCommandLineOption(kWorkDir, QStringLiteral("Practise in folder DIR."), QStringLiteral("DIR")));
    // The table import runs before this parser sees the command line; its
    // options are listed here for --help.
    parser.addOption(QCommandLineOption(QStringLiteral("import-table"),
                                        QStringLiteral("Build the six drill tables from the input-method table "
                                                       "SOURCE (a file, or a name the dialog lists) and end."),
                                        QStringLiteral("SOURCE")));
    parser.addOption(QCommandLineOption(QStringLiteral("into"),
                                        QStringLiteral("With --import-table: write the tables into DIR "
                                                       "(default: the current folder)."),
                                        QStringLiteral("DIR")));

    // Qt's own options: QApplication reads them itself.
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowtitle",
          "title", "qwindowicon", "icon", "session", "display", "name", "style", "stylesheet", "qmljsdebugger"}) {
      QCommandLineOption qt(QString::fromLatin1(name), QString(), QStringLiteral("value"));
      qt.setFlags(QCommandLineOption::HiddenFromHelp);
      parser.addOption(qt);
    }
    for (const char* name : {"reverse", "widgetcount", "testability", "nograb", "dograb", "sync"}) {
      QCommandLineOption qt(QString::fromLatin1(name));
      qt.setFlags(QCommandLineOption::HiddenFromHelp);
      parser.addOption(qt);
    }
  }
};

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  Parser p;
  CommandLine result;
  if (!p.parser.parse(arguments)) {
    result.action = CommandLine::Error;
    result.error = p.parser.errorText();
    return result;
  }
  if (!p.parser.positionalArguments().isEmpty()) {
    result.action = CommandLine::Error;
    result.error = QStringLiteral("Unexpected argument '%1'.").arg(p.parser.positionalArguments().constFirst());
    return result;
  }
  if (p.parser.isSet(p.help)) {
    result.action = CommandLine::ShowHelp;
  } else if (p.parser.isSet(p.version)) {
    result.action = CommandLine::ShowVersion;
  }
  result.workDir = p.parser.value(kWorkDir);
  if (p.parser.isSet(kWorkDir) && result.workDir.isEmpty() && result.action == CommandLine::Run) {
    result.action = CommandLine::Error;
    result.error = QStringLiteral("--work-dir needs a folder.");
  }
  result.platformChosen = p.parser.isSet(kPlatform);
  return result;
}

QString HelpText() {
  // Qt names the program after argv[0], or not at all before QApplication
  // exists; the help always names it kt.
  const QString text = Parser().parser.helpText();
  return QStringLiteral("Usage: kt [options]") + text.mid(text.indexOf(QLatin1Char('\n')));
}

QString VersionText() { return QStringLiteral("kt ") + AppVersion(); }

}  // namespace kt::ui
