// The record window as kt opens it: the window and its charts are a module
// of their own (kt-record.so), loaded when the window first opens, so that
// starting kt does not load the chart library and the OpenGL libraries it
// needs. The module's kt code resolves to the program's own where the
// program has it (the program exports its symbols), so both share one copy
// of each function and each piece of static data.

#include "ui/history/record_window.h"

extern "C" __attribute__((visibility("default"))) void KtShowRecordWindow(kt::HistoryStore& history,
                                                                          const kt::WorkFolder& folder,
                                                                          QWidget* parent) {
  CRecordWindow(history, folder, parent).exec();
}
