#pragma once
// The record window's module and the program meet here: the one function the
// module exports, declared for both sides so that the compiler holds them to
// the same parameters.

class QWidget;

namespace kt {
class HistoryRecorder;
class HistoryStore;
class WorkFolder;
}  // namespace kt

// The record window over the history until the user closes it; it reads the
// history again after each run the recorder writes.
using ShowRecordWindowFunction = void(kt::HistoryStore& history, kt::HistoryRecorder& recorder,
                                      const kt::WorkFolder& folder, QWidget* parent);
extern "C" ShowRecordWindowFunction KtShowRecordWindow;
