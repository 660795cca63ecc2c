/*
 * Hands out the version and desktop id set by build macros, and gathers the icon from one PNG
 * resource per size.
 */
#include "ui/common/app_identity.h"

namespace kt::ui {

QString AppVersion() { return QStringLiteral(KT_VERSION); }

QString DesktopId() { return QStringLiteral(KT_DESKTOP_ID); }

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/%1x%1/kt.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace kt::ui
