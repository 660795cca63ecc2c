/*
 * Routes commands and typed input to a practice, using an adapter for the operations both views
 * share. A key press is first reported as a key-down and then fed as character bytes, while an
 * input method's commit arrives as bytes between CommitArrives and CommitEnded.
 * HandleSharedCommands must have set up the adapter and the limits dialog before a shared command
 * is queried or run. seenRun_ holds the run state last announced, so signals about steps go out
 * only on a difference.
 */
#include "ui/common/practice_view.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include "ui/common/limit_dlg.h"
#include "ui/common/typing_input.h"

PracticeView::PracticeView(CommandHandler kind, QWidget* parent) : QAbstractScrollArea(parent), kind_(kind) {}

PracticeView::~PracticeView() = default;

void PracticeView::MakeLimitDialog(const kt::PracticeLimits& limits,
                                   std::function<void(const kt::PracticeLimits&)> store) {
  limitDlg_ = new CLimitDlg(limits, std::move(store), this);
}

CommandState PracticeView::QueryCommand(int id) const {
  const CommandInfo* command = FindCommand(id);
  // handlers is a bit mask; without this view's bit the default state comes back, neither handled
  // nor enabled.
  if (!command || !(command->handlers & kind_)) return {};
  switch (id) {
    case CommandId::Stop: return {true, shared_->CanStop(), false};
    case CommandId::Restart: return {true, shared_->CanRestart(), false};
    case CommandId::IgnoreErrors: return {true, true, shared_->IgnoresErrors()};
    case CommandId::LoopPractice: return {true, true, shared_->Loops()};
    case CommandId::SetLimits: return {true, true, false};
    default: return QueryOwnCommand(id);
  }
}

bool PracticeView::EndRunForExit() {
  if (!shared_) return true;
  const bool end = shared_->StopForExit();
  // The frame is told here even when the user keeps practising.
  PracticeStepDone();
  return end;
}

void PracticeView::RunCommand(int id) {
  // A disabled command is not carried out, whatever asked for it.
  const CommandState state = QueryCommand(id);
  if (!state.handled || !state.enabled) return;
  switch (id) {
    case CommandId::Stop:
      // A key the input method took just before belongs to the run.
      kt::ui::ImeKeyWatcher::HandOnWaitingPresses();
      shared_->Stop();
      break;
    case CommandId::Restart: shared_->Restart(); break;
    case CommandId::IgnoreErrors: shared_->ToggleIgnoreErrors(); break;
    case CommandId::LoopPractice: shared_->ToggleLoop(); break;
    // The tick goes on while the dialog is open; a limit already passed
    // stops the run at the next tick or counted character.
    case CommandId::SetLimits: limitDlg_->DoModal(); break;
    default:
      if (!RunOwnCommand(id)) return;  // one the frame carries out
      break;
  }
  CommandDone();
  // Recorded before the signal, so the next PracticeStepDone does not announce this command's
  // change again.
  seenRun_ = CurrentRunKey();
  emit commandStatesChanged();
}

PracticeView::RunKey PracticeView::CurrentRunKey() const { return {shared_->Run().state(), shared_->CanRestart()}; }

void PracticeView::PracticeStepDone() {
  const RunKey now = CurrentRunKey();
  if (now == seenRun_) return;
  // Returning from Asking to Running resumes the same run and is not reported as a start.
  const bool started = now.state == kt::RunState::Running && seenRun_.state != kt::RunState::Asking;
  seenRun_ = now;
  emit commandStatesChanged();
  if (started) emit runStarted();
}

void PracticeView::ShowStatusLine(const QString& text, const QString& details) {
  if (text == statusLine_) return;
  statusLine_ = text;
  emit statusLineChanged(text, details);
}

void PracticeView::keyPressEvent(QKeyEvent* event) {
  if (kt::ui::IsMenuKey(*event)) {
    // Left to the menus, neither counted nor typed.
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  OnKeyDown(kt::ui::KeyDownFromEvent(*event));
  if (!kt::ui::FeedKeyPress(*event, [this](unsigned char c) { OnChar(c); })) QAbstractScrollArea::keyPressEvent(event);
  InputHandled();
}

void PracticeView::inputMethodEvent(QInputMethodEvent* event) {
  const QString previous = preedit_;
  preedit_ = event->preeditString();
  const QString commit = event->commitString();
  // The count is in code points: a character that takes two QString units counts as one.
  if (!commit.isEmpty()) CommitArrives(static_cast<int>(commit.toUcs4().size()));
  for (char b : kt::ui::CharBytesForCommit(commit)) OnChar(static_cast<unsigned char>(b));
  if (!commit.isEmpty()) CommitEnded();
  // Called even when nothing changed, and after the bytes, so the view repaints with the commit
  // already taken in.
  CompositionChanged(preedit_ != previous);
  InputHandled();
  event->accept();
}

bool PracticeView::focusNextPrevChild(bool) { return false; }

void PracticeView::scrollContentsBy(int, int) { viewport()->update(); }
