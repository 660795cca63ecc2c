#pragma once
// The status bar's message pane, fed through one channel by one rule. Three
// kinds of text meet there, and the first present wins:
//   1. the prompt of the menu item or toolbar button under the pointer (Qt's
//      status tips cover the pane while one is highlighted);
//   2. a notice of something that happened (what a manuscript's conversion
//      replaced, a history that could not be written): it stands until the
//      next notice replaces it, an empty notice takes it away, or the next
//      run starts;
//   3. the view's own line (the coding hint, the figures after a run, the
//      drill's help and right answers), with its tooltip;
// and "就绪" when there is none.

#include <QString>

class QLabel;
class QStatusBar;

class StatusLine {
 public:
  // Adds the pane to bar, stretched, showing "就绪".
  explicit StatusLine(QStatusBar* bar);

  QLabel* pane() const { return pane_; }
  // The view's line changed; empty for none. details: its tooltip.
  void ShowViewLine(const QString& text, const QString& details);
  // A notice; empty takes the last one away. details: its tooltip.
  void ShowNotice(const QString& text, const QString& details = QString());
  // A run started: the notice has been seen.
  void RunStarted();

 private:
  void Refresh();

  QLabel* pane_;
  QString viewLine_;
  QString viewDetails_;
  QString notice_;
  QString noticeDetails_;
};
