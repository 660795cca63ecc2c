#pragma once
// Message boxes captioned with the application title, as every box of the
// program is unless it names its own caption.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace kt::ui {

void ShowAppMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon);
void ShowCaptionedMessage(QWidget* parent, const QString& caption, const QString& text,
                          QMessageBox::Icon icon = QMessageBox::NoIcon);

}  // namespace kt::ui
