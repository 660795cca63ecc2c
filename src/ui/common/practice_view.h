#pragma once
// What the main frame needs of the practice view that fills it, and the
// practice commands both views carry out alike: stop, restart, ignore
// errors, loop and the limits dialog.

#include <QAbstractScrollArea>
#include <functional>
#include <memory>

#include "ui/common/command_table.h"

class CLimitDlg;

namespace kt {
struct PracticeLimits;
}

struct CommandState {
  bool handled = false;  // a command nobody handles is shown disabled
  bool enabled = false;
  bool checked = false;
};

// The practice operations behind the shared commands.
class SharedPracticeCommands {
 public:
  virtual ~SharedPracticeCommands() = default;
  virtual bool CanStop() const = 0;
  virtual bool CanRestart() const = 0;
  virtual bool IgnoresErrors() const = 0;
  virtual bool Loops() const = 0;
  virtual void Stop() = 0;
  virtual void Restart() = 0;
  virtual void ToggleIgnoreErrors() = 0;
  virtual void ToggleLoop() = 0;
};

// The shared commands on a practice engine's own operations.
template <class Practice>
class SharedPracticeCommandsOf final : public SharedPracticeCommands {
 public:
  explicit SharedPracticeCommandsOf(Practice& practice) : practice_(practice) {}
  bool CanStop() const override { return practice_.CanStop(); }
  bool CanRestart() const override { return practice_.CanRestart(); }
  bool IgnoresErrors() const override { return practice_.run().ignoreErrors(); }
  bool Loops() const override { return practice_.loopPractice(); }
  void Stop() override { practice_.StopPractice(); }
  void Restart() override { practice_.RestartPractice(); }
  void ToggleIgnoreErrors() override { practice_.ToggleIgnoreErrors(); }
  void ToggleLoop() override { practice_.ToggleLoopPractice(); }

 private:
  Practice& practice_;
};

class PracticeView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // kind: the CommandHandler bit of this view in the command table.
  PracticeView(CommandHandler kind, QWidget* parent);
  ~PracticeView() override;

  // After the document loaded its material: take it over.
  virtual void OnInitialUpdate() = 0;
  // The document's material changed.
  virtual void OnUpdate() = 0;
  // The enable and check state of a command, and carrying it out; a command
  // the table does not give this view is not handled.
  CommandState QueryCommand(int id) const;
  void RunCommand(int id);
  // Practises only the given entries of the material, when the view is one
  // that asks entries (the drill): the most-missed ones, up to limit. False
  // when there is none to practise or the view asks no entries.
  virtual bool PracticeWeakEntries(int /*limit*/) { return false; }

 signals:
  // Something that the command states read has changed.
  void commandStatesChanged();
  // A line for the status bar's message pane, empty for its usual "就绪",
  // with more lines for its tooltip.
  void statusText(const QString& text, const QString& details);
  // The one-line notice for the status bar; empty for none.
  void noticeChanged(const QString& text);

 protected:
  // Called once the view's practice exists: the shared commands act on it,
  // and the limits dialog shows and sets its limits.
  template <class Practice>
  void HandleSharedCommands(Practice& practice) {
    shared_ = std::make_unique<SharedPracticeCommandsOf<Practice>>(practice);
    MakeLimitDialog(practice.limits(), [&practice](const kt::PracticeLimits& l) { practice.SetLimits(l); });
  }
  // The commands of this view alone.
  virtual CommandState QueryOwnCommand(int id) const = 0;
  // False when id is not one of them.
  virtual bool RunOwnCommand(int id) = 0;
  // After any command carried out, before the frame hears of it.
  virtual void CommandDone() {}

 private:
  void MakeLimitDialog(const kt::PracticeLimits& limits, std::function<void(const kt::PracticeLimits&)> store);

  CommandHandler kind_;
  std::unique_ptr<SharedPracticeCommands> shared_;
  CLimitDlg* limitDlg_ = nullptr;  // lives with the view
};
