/*
 * Shows modal boxes with a single OK button and returns once they are closed. ShowAppMessage and
 * RefuseField both end in ShowCaptionedMessage, so its text format and button label apply to them
 * too.
 */
#include "ui/common/message_box.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/material/title.h"

namespace kt::ui {

void ShowCaptionedMessage(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon,
                          const QString& details) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
  // Outside text (a file name, a system reason) is shown as it is, never as markup.
  box.setTextFormat(Qt::PlainText);
  if (!details.isEmpty()) box.setDetailedText(details);
  box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
  box.setAccessibleName(caption);
  box.exec();
}

void ShowAppMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon, const QString& details) {
  ShowCaptionedMessage(parent, QString::fromUtf8(kAppTitle.data(), kAppTitle.size()), text, icon, details);
}

void RefuseField(QWidget* dialog, QLineEdit* edit, const std::string& message) {
  ShowAppMessage(dialog, QString::fromStdString(message), QMessageBox::Warning);
  // Focus is set after the box has closed, because a modal box holds it while open.
  edit->setFocus();
  edit->selectAll();
}

}  // namespace kt::ui
