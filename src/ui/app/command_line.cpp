/*
 * Supplies the texts for --help and --version from core's help and the application's version.
 */
#include "ui/app/command_line.h"

#include "core/setup/command_line.h"
#include "ui/common/app_identity.h"

namespace kt::ui {

QString HelpText() { return QString::fromStdString(CommandLineHelp()); }

QString VersionText() { return QStringLiteral("kt ") + AppVersion(); }

}  // namespace kt::ui
