#pragma once
// What the window tests share: a working folder of their own, GBK files in
// it, input-method commits, and answers to the modal windows they open.

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

class CMainFrame;
class QLabel;
class QWidget;

// A temporary folder that is the current directory while it lives, as the
// program's working folder is.
class WorkingFolder {
 public:
  WorkingFolder();
  ~WorkingFolder();
  QString FilePath(const QString& name) const { return dir_.filePath(name); }
  // Writes text into the folder's file name as GBK bytes.
  void WriteGbk(const QString& name, const QString& text) const;

 private:
  QTemporaryDir dir_;
  QString previous_;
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

// A drill over the level-1 table of the working folder, shown at size and
// with the focus on its view; null when it could not be opened.
std::unique_ptr<CMainFrame> OpenDrillFrame(int imeChoice, QSize size);

// The status bar's message pane ("就绪" or a notice).
QLabel* MessagePane(CMainFrame& frame);

class CMainFrame;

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
  // Records a message box's caption and text and presses its OK.
  void ThenAcceptMessage();
  // Records a Yes/No question and answers it.
  void ThenAnswer(bool yes);
  // Rejects the next modal window, whatever it is.
  void ThenReject();

  QStringList captions;  // of every message box seen, in order
  QStringList texts;
  int pending() const { return static_cast<int>(handlers_.size()); }

 private:
  void Poll();
  QTimer timer_;
  std::vector<Handler> handlers_;
  QWidget* last_ = nullptr;
  QWidget* seen_ = nullptr;
};
