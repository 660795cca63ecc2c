#pragma once
// Answers the modal windows that a window test opens: each one that appears
// is handed to the next handler in line, which records it and closes it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

// Sends text committed by an input method to w, after a pre-edit as an
// input method shows one while composing.
void CommitText(QWidget* w, const QString& text);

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
};
