#pragma once
// What the main frame needs of the practice view that fills it.

#include <QAbstractScrollArea>

struct CommandState {
  bool handled = false;  // a command nobody handles is shown disabled
  bool enabled = false;
  bool checked = false;
};

class PracticeView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  using QAbstractScrollArea::QAbstractScrollArea;
  // After the document loaded its material: take it over.
  virtual void OnInitialUpdate() = 0;
  // The document's material changed.
  virtual void OnUpdate() = 0;
  // The enable and check state of a command, and carrying it out.
  virtual CommandState QueryCommand(int id) const = 0;
  virtual void RunCommand(int id) = 0;

 signals:
  // Something that the command states read has changed.
  void commandStatesChanged();
  // A line for the status bar's message pane, empty for its usual "就绪",
  // with more lines for its tooltip.
  void statusText(const QString& text, const QString& details);
  // The one-line notice for the status bar; empty for none.
  void noticeChanged(const QString& text);
};
