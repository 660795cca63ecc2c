/*
 * Answers modal dialogs from a timer while the code that opened them may be blocked in a nested
 * event loop. Poll runs about every 20 ms and gives a newly seen modal widget to the oldest queued
 * handler, which is used once and removed. With no handler queued, a dialog is left open and
 * untouched.
 */
#include "modal_answerer.h"

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QMessageBox>

ModalAnswerer::ModalAnswerer() {
  timer_.setInterval(20);
  connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
  timer_.start();
}

void ModalAnswerer::Then(Handler h) { handlers_.push_back(std::move(h)); }

void ModalAnswerer::ThenAcceptMessage() {
  Then([this](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box) {
      captions << QStringLiteral("<not a message box: %1>").arg(w->metaObject()->className());
      static_cast<QDialog*>(w)->reject();
      return;
    }
    captions << box->windowTitle();
    texts << box->text();
    box->accept();
  });
}

void ModalAnswerer::ThenReject() {
  Then([](QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
  });
}

void ModalAnswerer::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == last_ || handlers_.empty()) return;
  // Skip windows the test itself runs modally.
  if (modal->property("testOwned").toBool()) return;
  last_ = modal;
  Handler h = std::move(handlers_.front());
  handlers_.erase(handlers_.begin());
  h(modal);
  // Cleared from the event loop rather than in this call: a later dialog may reuse the same
  // address and must count as new.
  QTimer::singleShot(0, this, [this] { last_ = nullptr; });
}

void CommitText(QWidget* w, const QString& text) {
  QInputMethodEvent preedit(QStringLiteral("zhong"), {});
  QApplication::sendEvent(w, &preedit);
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(w, &commit);
}
