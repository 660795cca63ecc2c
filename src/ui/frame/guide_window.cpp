/*
 * Shows the guide, Markdown read from the program's resources, in a window that its parent owns
 * and Show finds again by type.
 */
#include "ui/frame/guide_window.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

CGuideWindow::CGuideWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("guideWindow"));
  setWindowTitle(QStringLiteral("kt 使用说明"));
  setAccessibleName(windowTitle());
  auto* layout = new QVBoxLayout(this);
  text_ = new QTextBrowser(this);
  text_->setAccessibleName(QStringLiteral("使用说明"));
  // A clicked link must not replace the guide with another page.
  text_->setOpenLinks(false);
  QFile guide(QStringLiteral(":/guide/guide.md"));
  // If the resource cannot be opened, the window still appears, with no text.
  if (guide.open(QIODevice::ReadOnly)) text_->setMarkdown(QString::fromUtf8(guide.readAll()));
  layout->addWidget(text_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  layout->addWidget(buttons);
  resize(640, 560);
}

CGuideWindow* CGuideWindow::Show(QWidget* parent) {
  // Closing only hides the window, so the next call finds it among the parent's direct children.
  // Without a parent, each call makes a new one.
  auto* window = parent ? parent->findChild<CGuideWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!window) window = new CGuideWindow(parent);
  window->show();
  // Brings forward a window that was already open behind others.
  window->raise();
  window->activateWindow();
  return window;
}
