#pragma once
// The free-mode input box: a multi-line text box that takes whatever the user
// types, with its own editing. Its key-downs go to the practice run first,
// with the amount of text the box held before the key.

#include <QTextEdit>
#include <functional>
#include <memory>

#include "ui/common/key_down_adapter.h"

class QMenu;

class CKeystrokeEdit : public QTextEdit, public kt::ui::KeyDownTarget {
  Q_OBJECT

 public:
  // Returns whether the key goes on to the box's own editing.
  using KeyDownHandler = std::function<bool(const kt::ui::KeyDown& key, std::size_t textBytes)>;

  CKeystrokeEdit(KeyDownHandler handler, QWidget* parent = nullptr);

  // The byte length of the box's text in GBK, a line break counting as the
  // two bytes CR LF.
  std::size_t TextBytes() const;

  void OnKeyDown(const kt::ui::KeyDown& key) override;
  // The box's context menu: the edit's own, without Paste.
  std::unique_ptr<QMenu> MakeContextMenu(const QPoint& pos);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Only what is typed counts: nothing is pasted or dropped into the box.
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  KeyDownHandler handler_;
  mutable int cachedRevision_ = -1;
  mutable std::size_t cachedBytes_ = 0;
};
