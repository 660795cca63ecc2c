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

// Shows the record window over the history beside parent (the main window),
// or brings the one open to the front, and returns at once; the window reads
// the history again after each run the recorder writes, and is a child of
// parent named kRecordWindowName until the user closes it.
using ShowRecordWindowFunction = void(kt::HistoryStore& history, kt::HistoryRecorder& recorder,
                                      const kt::WorkFolder& folder, QWidget* parent);
extern "C" ShowRecordWindowFunction KtShowRecordWindow;
inline constexpr const char* kRecordWindowName = "RecordWindow";
