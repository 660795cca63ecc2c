#pragma once
// What the window tests share: a working folder of their own, GBK files in
// it, input-method commits, answers to the modal windows they open, hosts
// that record what the frame would show, and a view without the frame.

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "core/material/kt_doc.h"
#include "core/practice/panel_sink.h"
#include "core/setup/work_folder.h"
#include "ui/article/kt_view.h"
#include "ui/drill/pro_exercise_view.h"

class CMainFrame;
class QLabel;
class QWidget;

// A temporary working folder for the windows a test opens. While it lives
// the process's current directory is another, empty folder, as when kt is
// started from anywhere: what the program finds there it did not look for in
// its working folder.
class WorkingFolder {
 public:
  WorkingFolder();
  ~WorkingFolder();
  QString FilePath(const QString& name) const { return dir_.filePath(name); }
  // Writes text into the folder's file name as GBK bytes.
  void WriteGbk(const QString& name, const QString& text) const;
  // The folder as the program takes it.
  kt::WorkFolder work() const;
  // The working folder of the newest WorkingFolder alive, which the helpers
  // below open their windows on.
  static kt::WorkFolder Current();

 private:
  QTemporaryDir dir_;
  QTemporaryDir elsewhere_;
  QString previous_;
  WorkingFolder* outer_ = nullptr;
};

// A user data folder of its own (XDG_DATA_HOME) while it lives: the
// history starts empty.
class DataHome {
 public:
  DataHome();
  ~DataHome();
  QString FilePath(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
  QByteArray previous_;
};

// Another kt writing the history file (HistoryStore::DefaultPath(), which
// must exist): from its construction it holds the file's write lock until
// let go, and never longer than a writer's busy timeout, so that a window
// that waits for it gets through, late. Readers are not held up.
class OtherKtWriting {
 public:
  OtherKtWriting();
  ~OtherKtWriting();
  void LetGo();
  std::atomic<bool> holding{false};

 private:
  void Hold();
  std::mutex mutex_;
  std::condition_variable letGo_;
  bool release_ = false;
  std::thread thread_;
};

// A drill over the level-1 table of the working folder (and the full-code
// table with fullCodes), shown at size and with the focus on its view; null
// when it could not be opened.
std::unique_ptr<CMainFrame> OpenDrillFrame(int imeChoice, QSize size, bool fullCodes = false);

// The status bar's message pane ("就绪" or a notice).
QLabel* MessagePane(CMainFrame& frame);

// The main window on article practice, no limit, on the working folder's
// test.txt, shown; nullptr when the material could not be loaded.
std::unique_ptr<CMainFrame> OpenArticleFrame();

// Sends text committed by an input method to w, after a pre-edit as an
// input method shows one while composing.
void CommitText(QWidget* w, const QString& text);

// Each modal window that appears is handed to the next handler in line,
// which records it and closes it.
class ModalAnswerer : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void(QWidget*)>;
  ModalAnswerer();
  // Handles the next modal window with h.
  void Then(Handler h);
  // Records a message box's caption, text and detailed text and presses its OK.
  void ThenAcceptMessage();
  // Records a Yes/No question and answers it.
  void ThenAnswer(bool yes);
  // Rejects the next modal window, whatever it is.
  void ThenReject();

  QStringList captions;  // of every message box seen, in order
  QStringList texts;
  QStringList details;  // of every message accepted, its detailed text
  int pending() const { return static_cast<int>(handlers_.size()); }

 private:
  void Poll();
  QTimer timer_;
  std::vector<Handler> handlers_;
  QWidget* last_ = nullptr;
  QWidget* seen_ = nullptr;
};

// A document host that shows nothing: it records the messages and notices
// the frame would show, answers the file dialogs with `answer` and counts
// the view updates it was asked for.
class RecordingDocumentHost : public kt::DocumentHost {
 public:
  void ShowMessage(const std::string& text) override { messages << QString::fromStdString(text); }
  std::optional<std::string> AskForManuscriptFile() override { return answer; }
  std::optional<std::string> ChooseManuscriptFile() override { return answer; }
  void UpdateAllViews() override { ++updates; }
  void TitleChanged(const std::string& text) override { title = QString::fromStdString(text); }
  void ShowNotice(const std::string& text) override { notices << QString::fromStdString(text); }

  std::optional<std::string> answer;  // nullopt: Cancel
  QStringList messages, notices;
  QString title;
  int updates = 0;
};

// Panels that keep the last text of each field.
class RecordingPanels : public kt::PanelSink {
 public:
  void SetPanelText(kt::Panel panel, int controlId, const std::string& text) override {
    texts[{panel, controlId}] = text;
  }
  std::map<std::pair<kt::Panel, int>, std::string> texts;
};

// The article view alone, without the frame: on its own document of the
// settings' material, at size, shown and with the focus. For tests of what
// the view itself does.
struct ArticleViewAlone {
  RecordingDocumentHost host;
  RecordingPanels panels;
  std::unique_ptr<kt::CKtDoc> doc;
  std::unique_ptr<CKtView> view;
};
// Null when the material could not be loaded or the view not shown.
std::unique_ptr<ArticleViewAlone> OpenArticleView(const kt::PracticeSettings& settings, QSize size = {640, 400});

// The drill view alone, without the frame: a drill over the level-1 table of
// the working folder, at size, shown and with the focus; null when the table
// could not be opened.
struct DrillViewAlone {
  RecordingDocumentHost host;
  RecordingPanels panels;
  std::unique_ptr<kt::CKtDoc> doc;
  std::unique_ptr<CProExerciseView> view;
};
std::unique_ptr<DrillViewAlone> OpenDrillView(int imeChoice, QSize size);
