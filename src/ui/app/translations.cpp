/*
 * Picks one of two Chinese locales and installs Qt's own translation for it. The application
 * object must exist first, since it becomes the translator's parent.
 */
#include "ui/app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kt::ui {

bool InstallTranslations() {
  const QLocale system = QLocale::system();
  // The language must be Chinese as well: a zh_HK locale gives zh_TW, while an English locale in
  // Hong Kong gives zh_CN.
  const bool traditional =
      system.language() == QLocale::Chinese &&
      (system.script() == QLocale::TraditionalChineseScript || system.territory() == QLocale::Taiwan ||
       system.territory() == QLocale::HongKong || system.territory() == QLocale::Macao);
  const QLocale chinese(traditional ? QStringLiteral("zh_TW") : QStringLiteral("zh_CN"));
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace kt::ui
