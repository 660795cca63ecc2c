#include "ui/common/practice_view.h"

#include "ui/common/limit_dlg.h"

PracticeView::PracticeView(CommandHandler kind, QWidget* parent) : QAbstractScrollArea(parent), kind_(kind) {}

PracticeView::~PracticeView() = default;

void PracticeView::MakeLimitDialog(const kt::PracticeLimits& limits,
                                   std::function<void(const kt::PracticeLimits&)> store) {
  limitDlg_ = new CLimitDlg(limits, std::move(store), this);
}

CommandState PracticeView::QueryCommand(int id) const {
  const CommandInfo* command = FindCommand(id);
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

void PracticeView::RunCommand(int id) {
  const CommandInfo* command = FindCommand(id);
  if (!command || !(command->handlers & kind_)) return;
  switch (id) {
    case CommandId::Stop: shared_->Stop(); break;
    case CommandId::Restart: shared_->Restart(); break;
    case CommandId::IgnoreErrors: shared_->ToggleIgnoreErrors(); break;
    case CommandId::LoopPractice: shared_->ToggleLoop(); break;
    // The tick goes on while the dialog is open; a limit already passed
    // stops the run at the next tick or counted character.
    case CommandId::SetLimits: limitDlg_->DoModal(); break;
    default:
      if (!RunOwnCommand(id)) return;
  }
  CommandDone();
  emit commandStatesChanged();
}
