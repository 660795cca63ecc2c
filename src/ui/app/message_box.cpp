/*
 * Shows modal boxes with a single OK button and returns once they are closed; the caption doubles
 * as the box's accessible name.
 */
#include "app/message_box.h"

#include "material/title.h"

namespace kt::ui {

void ShowCaptionedMessage(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
  box.setAccessibleName(caption);
  box.exec();
}

void ShowAppMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
  ShowCaptionedMessage(parent, QString::fromUtf8(kAppTitle.data(), kAppTitle.size()), text, icon);
}

}  // namespace kt::ui
