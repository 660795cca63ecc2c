#pragma once
// What the main frame needs of the practice view that fills it, and what both
// views do alike: the practice commands (stop, restart, ignore errors, loop
// and the limits dialog), the way typing reaches the practice (keys, the
// input method's commits and composition), the status line, and telling the
// frame when the command states may have changed.

#include <QAbstractScrollArea>
#include <QString>
#include <functional>
#include <memory>

#include "core/course/course_session.h"
#include "core/history/miss_history.h"
#include "core/practice/practice_run.h"
#include "ui/common/command_table.h"
#include "ui/common/key_down_adapter.h"

class CLimitDlg;

namespace kt {
struct PracticeLimits;
}

struct CommandState {
  bool handled = false;  // a command nobody handles is shown disabled
  bool enabled = false;
  bool checked = false;
  bool operator==(const CommandState&) const = default;
};

// The practice operations behind the shared commands.
class SharedPracticeCommands {
 public:
  virtual ~SharedPracticeCommands() = default;
  virtual const kt::PracticeRun& Run() const = 0;
  virtual bool CanStop() const = 0;
  virtual bool CanRestart() const = 0;
  virtual bool IgnoresErrors() const = 0;
  virtual bool Loops() const = 0;
  virtual void Stop() = 0;
  virtual bool StopForExit() = 0;
  virtual void Restart() = 0;
  virtual void ToggleIgnoreErrors() = 0;
  virtual void ToggleLoop() = 0;
};

// The shared commands on a practice engine's own operations.
template <class Practice>
class SharedPracticeCommandsOf final : public SharedPracticeCommands {
 public:
  explicit SharedPracticeCommandsOf(Practice& practice) : practice_(practice) {}
  const kt::PracticeRun& Run() const override { return practice_.run(); }
  bool CanStop() const override { return practice_.CanStop(); }
  bool CanRestart() const override { return practice_.CanRestart(); }
  bool IgnoresErrors() const override { return practice_.run().ignoreErrors(); }
  bool Loops() const override { return practice_.loopPractice(); }
  void Stop() override { practice_.StopPractice(); }
  bool StopForExit() override { return practice_.StopForExit(); }
  void Restart() override { practice_.RestartPractice(); }
  void ToggleIgnoreErrors() override { practice_.ToggleIgnoreErrors(); }
  void ToggleLoop() override { practice_.ToggleLoopPractice(); }

 private:
  Practice& practice_;
};

class PracticeView : public QAbstractScrollArea, public kt::ui::KeyDownTarget {
  Q_OBJECT

 public:
  // kind: the CommandHandler bit of this view in the command table.
  PracticeView(CommandHandler kind, QWidget* parent);
  ~PracticeView() override;

  // After the document loaded its material: take it over.
  virtual void OnInitialUpdate() = 0;
  // The document's material changed.
  virtual void OnUpdate() = 0;
  // One character byte, as a character message delivers it.
  virtual void OnChar(unsigned char c) = 0;
  // An input method's commit of chars characters arrives next through
  // OnChar, until CommitEnded.
  virtual void CommitArrives(int /*chars*/) {}
  virtual void CommitEnded() {}
  // One tick of the practice clock.
  virtual void OnTimer() = 0;
  // The enable and check state of a command; a command the table does not
  // give this view is not handled.
  CommandState QueryCommand(int id) const;
  // Carries a command out when this view handles it and it is enabled.
  void RunCommand(int id);
  // The program is to end: a run going on is ended after a yes to the
  // question, as the stop ends it. False when the user keeps practising.
  bool EndRunForExit();
  // Practises only the given entries of the material, when the view is one
  // that asks entries (the drill): the most-missed or the slowest ones, up
  // to limit. False when there is none to practise or the view asks no
  // entries.
  virtual bool PracticeWeakEntries(int /*limit*/, kt::WeakKind /*kind*/) { return false; }
  // Practises a course of 学码 in place of the material, when the view is
  // one that asks entries. False, with the session dropped, otherwise or
  // while a run goes on.
  virtual bool PracticeCourse(std::unique_ptr<kt::CourseSession> /*session*/) { return false; }
  // The course being practised; null when none.
  virtual kt::CourseSession* course() { return nullptr; }

 signals:
  // Something that the command states read has changed.
  void commandStatesChanged();
  // The view's line for the status bar changed: empty for "就绪", with more
  // lines for its tooltip.
  void statusLineChanged(const QString& text, const QString& details);
  // A run started (the first counted input after a start, a stop or a restart).
  void runStarted();
  // A notice for the status bar, standing until the next run starts.
  void noticeGiven(const QString& text);

 protected:
  // Called once the view's practice exists: the shared commands act on it,
  // and the limits dialog shows and sets its limits.
  template <class Practice>
  void HandleSharedCommands(Practice& practice) {
    shared_ = std::make_unique<SharedPracticeCommandsOf<Practice>>(practice);
    MakeLimitDialog(practice.limits(), [&practice](const kt::PracticeLimits& l) { practice.SetLimits(l); });
    seenRun_ = CurrentRunKey();
  }
  // The commands of this view alone.
  virtual CommandState QueryOwnCommand(int id) const = 0;
  // False when id is not one of them.
  virtual bool RunOwnCommand(int id) = 0;
  // After any command carried out, before the frame hears of it.
  virtual void CommandDone() {}

  // After input reached the practice or the clock ticked: the frame hears of
  // it when the run's state, which the command states read, has changed.
  void PracticeStepDone();
  // Sets the view's status line; the frame hears of it when the text changed.
  void ShowStatusLine(const QString& text, const QString& details = QString());

  // The input method's composition while the user composes.
  const QString& preedit() const { return preedit_; }
  // The composition changed (or stayed, after a commit): repaint where it shows.
  virtual void CompositionChanged(bool changed) = 0;
  // After a key or a commit was handled: paint now what must show at once.
  virtual void InputHandled() {}

  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  // Tab is a character here, not a move to the next control.
  bool focusNextPrevChild(bool next) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  struct RunKey {
    kt::RunState state = kt::RunState::Ready;
    bool canRestart = false;
    bool operator==(const RunKey&) const = default;
  };
  RunKey CurrentRunKey() const;
  void MakeLimitDialog(const kt::PracticeLimits& limits, std::function<void(const kt::PracticeLimits&)> store);

  CommandHandler kind_;
  std::unique_ptr<SharedPracticeCommands> shared_;
  CLimitDlg* limitDlg_ = nullptr;  // lives with the view
  RunKey seenRun_;
  QString preedit_;
  QString statusLine_;
};
