#pragma once
// Qt's own texts (the buttons of message boxes, the labels of file dialogs,
// the edits' context menus) in Chinese, as every text of the program is.

namespace kt::ui {

// Loads Qt's Chinese translations: traditional characters where the system
// locale asks for them (Taiwan, Hong Kong, Macao), simplified otherwise.
// Returns false when the translation files are not installed.
bool InstallTranslations();

}  // namespace kt::ui
