// The record window as kt opens it: the window and its charts are a module
// of their own (kt-record.so), loaded when the window first opens, so that
// starting kt does not load the chart library and the OpenGL libraries it
// needs. The module holds the window alone; the rest of kt's code it calls
// is the program's own, which exports it, so there is one copy of each
// function and of each piece of static data (a class's metaobject too).

#include "ui/common/record_module.h"
#include "ui/history/record_window.h"

extern "C" __attribute__((visibility("default"))) void KtShowRecordWindow(kt::HistoryStore& history,
                                                                          kt::HistoryRecorder& recorder,
                                                                          const kt::WorkFolder& folder,
                                                                          QWidget* parent) {
  // One window beside the main window, not over it: it stays open while the
  // learner practises and shows each run as it is recorded. Asked again,
  // the open one comes to the front.
  if (parent) {
    if (auto* open = parent->findChild<CRecordWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (open->isMinimized()) open->showNormal();
      open->raise();
      open->activateWindow();
      return;
    }
  }
  auto* window = new CRecordWindow(history, folder, parent, &recorder);
  window->setObjectName(QString::fromLatin1(kRecordWindowName));
  window->setAttribute(Qt::WA_DeleteOnClose);
  // A window of its own kind, which the window manager places and stacks
  // like the main window, not a dialog held over it.
  window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
  window->show();
}
