#include <QApplication>
#include <QDate>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "class/class_admin_command.h"
#include "class/class_connection.h"
#include "core/setup/command_line.h"
#include "ui/app/command_line.h"
#include "ui/app/import_offer.h"
#include "ui/app/import_table_command.h"
#include "ui/app/kt_app.h"
#include "ui/app/start_up.h"
#include "ui/app/teacher_start.h"
#include "ui/app/translations.h"
#include "ui/common/app_identity.h"
#include "ui/common/file_names.h"
#include "ui/common/key_down_adapter.h"

int main(int argc, char* argv[]) {
  // The command line is read as argv's bytes before any window exists, so
  // --help and --version work without a display and paths stay as given.
  const kt::CommandLine command = kt::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  // The class's connections (a learner's results left waiting go at any
  // start): their time limits, before any thread starts. The teacher's own
  // steps may take longer than a learner's send.
  kt::UseClassConnectionDefaults(command.action != kt::CommandLine::ClassAdmin);
  switch (command.action) {
    case kt::CommandLine::Error:
      std::fprintf(stderr, "kt: %s\nTry 'kt --help' for the options.\n", command.error.c_str());
      return 2;
    case kt::CommandLine::ShowHelp: std::fputs(qUtf8Printable(kt::ui::HelpText()), stdout); return 0;
    case kt::CommandLine::ShowVersion: std::printf("%s\n", qUtf8Printable(kt::ui::VersionText())); return 0;
    // The table import needs no window.
    case kt::CommandLine::ImportTable:
      return RunImportTableCommandLine(command.importSource, command.importInto, argc, argv);
    // The teacher's steps need no window either.
    case kt::CommandLine::ClassAdmin:
      return kt::RunClassAdminCommand(command.classAdmin, kt::AskPasswordOnTerminal, stdout, stderr);
    case kt::CommandLine::Run:
    case kt::CommandLine::ClassTeacher: break;
  }
  const kt::SessionEnvironment session = kt::ui::ReadSession(command.platformChosen);
  if (!kt::HasDisplay(session)) {
    std::fprintf(stderr,
                 "kt is a desktop program and needs a display: start it in a desktop session, "
                 "or over ssh with X forwarding (ssh -X).\n");
    return 2;
  }
  kt::ui::ChoosePlatform(session);

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kt"));
  QApplication::setApplicationVersion(kt::ui::AppVersion());
  QApplication::setApplicationDisplayName(QString());
  QApplication::setDesktopFileName(kt::ui::DesktopId());
  // The icon's eight pictures are decoded once the first window is on the
  // screen, not before it: the window manager takes the icon a moment later.
  QTimer::singleShot(0, &app, [] { QApplication::setWindowIcon(kt::ui::AppIcon()); });
  kt::ui::InstallTranslations();
  if (command.action == kt::CommandLine::ClassTeacher) return kt::ui::RunTeacherWindow(command.classConnection);

  const std::optional<kt::WorkFolder> folder = kt::ui::PrepareWorkFolder(command.workDir);
  if (!folder) return 1;
  kt::ui::ImeKeyWatcher::InstallIfX11();
  // Before the main window: the real codes in place of the samples.
  kt::ui::OfferImportAtStart(*folder, kt::ui::EnvironmentValue, static_cast<int>(QDate::currentDate().toJulianDay()));
  CKtApp ktApp(*folder, command.classConnection, command.keptClass);
  if (!ktApp.InitInstance()) return ktApp.cancelled() ? 0 : 1;
  return app.exec();
}
