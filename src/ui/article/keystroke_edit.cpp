#include "ui/article/keystroke_edit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextDocument>

#include "core/text/gbk.h"

CKeystrokeEdit::CKeystrokeEdit(KeyDownHandler handler, QWidget* parent)
    : QTextEdit(parent), handler_(std::move(handler)) {
  setAcceptRichText(false);
  setAccessibleName(QStringLiteral("自由录入"));
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setAcceptDrops(false);
}

std::size_t CKeystrokeEdit::TextBytes() const {
  // Counted once per change of the text, not once per key.
  if (document()->revision() != cachedRevision_) {
    const QString text = toPlainText();
    cachedBytes_ =
        kt::gbk::FromUtf8(text.toStdString()).size() + static_cast<std::size_t>(text.count(QLatin1Char('\n')));
    cachedRevision_ = document()->revision();
  }
  return cachedBytes_;
}

void CKeystrokeEdit::OnKeyDown(const kt::ui::KeyDown& key) { handler_(key, TextBytes()); }

void CKeystrokeEdit::keyPressEvent(QKeyEvent* event) {
  if (kt::ui::IsMenuKey(*event)) {
    // Left to the menus: it neither counts nor starts the run.
    event->ignore();
    return;
  }
  if (handler_(kt::ui::KeyDownFromEvent(*event), TextBytes()) && isEnabled()) QTextEdit::keyPressEvent(event);
  // The box has counted the key: a key its editing does not use (Shift, an
  // F-key) must not go on to the view, which would count it again.
  event->accept();
}

bool CKeystrokeEdit::canInsertFromMimeData(const QMimeData*) const { return false; }

void CKeystrokeEdit::insertFromMimeData(const QMimeData*) {}

std::unique_ptr<QMenu> CKeystrokeEdit::MakeContextMenu(const QPoint& pos) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu(pos));
  for (QAction* action : menu->actions())
    if (action->objectName() == QLatin1String("edit-paste")) menu->removeAction(action);
  return menu;
}

void CKeystrokeEdit::contextMenuEvent(QContextMenuEvent* event) {
  MakeContextMenu(event->pos())->exec(event->globalPos());
}
