/*
 * Builds a box with the program's icon, its name and version, and one button in a single row; it
 * keeps no state and closes through accept().
 */
#include "ui/frame/about_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/app_identity.h"
#include "ui/common/view_font.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("关于 kt"));
  setAccessibleName(windowTitle());
  setFont(kt::ui::DialogFont());
  auto* icon = new QLabel(this);
  icon->setPixmap(kt::ui::AppIcon().pixmap(32, 32));
  auto* text = new QLabel(QStringLiteral("kt %1 版\nOrvel 输入法打字练习").arg(kt::ui::AppVersion()), this);
  // Plain text keeps the line break and stops the label from guessing at markup.
  text->setTextFormat(Qt::PlainText);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(text, 1);
  // Aligned to the top so that the button does not centre itself beside taller contents.
  row->addWidget(ok, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
}
