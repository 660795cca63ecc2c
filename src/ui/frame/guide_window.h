#pragma once
// 帮助 > 使用说明: the short guide, from the text the manual page is made
// of too, in a window beside the main window.

#include <QDialog>

class QTextBrowser;

class CGuideWindow : public QDialog {
  Q_OBJECT

 public:
  explicit CGuideWindow(QWidget* parent = nullptr);
  // Shows the one guide window of parent, made on first use.
  static CGuideWindow* Show(QWidget* parent);
  QTextBrowser* text() const { return text_; }

 private:
  QTextBrowser* text_;
};
