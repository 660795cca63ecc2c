#pragma once
// Message boxes captioned with the application title, as every box of the
// program is unless it names its own caption.

#include <QMessageBox>
#include <QString>

class QLineEdit;
class QWidget;

#include <string>

namespace kt::ui {

// details, when given, is shown under the box's details button: what only a
// curious reader needs.
void ShowAppMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon,
                    const QString& details = QString());
void ShowCaptionedMessage(QWidget* parent, const QString& caption, const QString& text,
                          QMessageBox::Icon icon = QMessageBox::NoIcon, const QString& details = QString());

// A number the user typed into edit was refused: say why, then put the
// focus and selection on the edit so it can be corrected.
void RefuseField(QWidget* dialog, QLineEdit* edit, const std::string& message);

}  // namespace kt::ui
