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
  CRecordWindow(history, folder, parent, &recorder).exec();
}
