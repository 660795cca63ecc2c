#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/import_table_command.h"
#include "app/kt_app.h"
#include "article/key_down_adapter.h"

namespace {

// kt needs a window system; say so plainly instead of letting Qt fail with
// its platform-plugin message.
bool HasDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (auto rc = RunImportTableCommandFromArgs(argc, argv)) return *rc;
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "kt is a desktop program and needs a display; without one, try: xvfb-run -a kt\n");
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kt"));
  QApplication::setApplicationDisplayName(QString());
  kt::ui::ImeKeyWatcher::InstallIfX11();
  CKtApp ktApp;
  if (!ktApp.InitInstance()) return ktApp.cancelled() ? 0 : 1;
  return app.exec();
}
