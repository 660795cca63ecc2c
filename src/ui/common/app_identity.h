#pragma once
// Who the program is to the desktop: its version, the id of its desktop
// entry and its icon. All come from the build, so the About box, --version,
// the package and the installed files agree.

#include <QIcon>
#include <QString>

namespace kt::ui {

// The version of this build, e.g. "0.1".
QString AppVersion();
// The desktop entry's id (its file name without ".desktop"), also the icon's name.
QString DesktopId();
// The application icon in every size that is shipped.
QIcon AppIcon();

}  // namespace kt::ui
