// Work run away from the window's thread: quiet when it is short, a progress
// dialog with a working Cancel when it is long.
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>
#include <thread>

#include "ui/common/progress_run.h"
#include "ui_test_support.h"

using namespace std::chrono_literals;

class ProgressRunTest : public QObject {
  Q_OBJECT

 private slots:
  void shortWorkShowsNoDialog() {
    ModalAnswerer answerer;
    answerer.ThenReject();
    bool ran = false;
    const bool cancelled = kt::ui::RunWithProgress(nullptr, QStringLiteral("正在读入文稿……"),
                                                   [&](const std::atomic<bool>&) { ran = true; });
    QVERIFY(ran);
    QVERIFY(!cancelled);
    QCOMPARE(answerer.pending(), 1);  // no dialog came up
  }

  void longWorkShowsTheDialogAndCancelStopsIt() {
    ModalAnswerer answerer;
    QString label, button;
    answerer.Then([&](QWidget* w) {
      auto* dialog = qobject_cast<QProgressDialog*>(w);
      QVERIFY(dialog);
      label = dialog->findChild<QLabel*>()->text();
      auto* cancel = dialog->findChild<QPushButton*>();
      button = cancel->text();
      QVERIFY(cancel->isVisible());
      cancel->click();
    });
    bool sawCancel = false;
    const auto start = std::chrono::steady_clock::now();
    const bool cancelled = kt::ui::RunWithProgress(
        nullptr, QStringLiteral("正在读入文稿……"),
        [&](const std::atomic<bool>& cancel) {
          // Steps of work until cancelled, for at most a minute.
          while (!cancel && std::chrono::steady_clock::now() - start < 60s) std::this_thread::sleep_for(5ms);
          sawCancel = cancel;
        },
        50ms);
    QVERIFY(cancelled);
    QVERIFY(sawCancel);
    QCOMPARE(label, QStringLiteral("正在读入文稿……"));
    QCOMPARE(button, QStringLiteral("取消"));
    QCOMPARE(answerer.pending(), 0);
  }

  void longWorkThatEndsClosesTheDialog() {
    bool shown = false;
    const bool cancelled = kt::ui::RunWithProgress(
        nullptr, QStringLiteral("正在读入文稿……"),
        [&](const std::atomic<bool>&) {
          // Work that outlasts the quiet wait and ends once its dialog is up.
          for (int i = 0; i < 6000 && !shown; ++i) {
            std::this_thread::sleep_for(5ms);
            QMetaObject::invokeMethod(
                qApp, [&] { shown = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()); },
                Qt::BlockingQueuedConnection);
          }
        },
        20ms);
    QVERIFY(shown);
    QVERIFY(!cancelled);
    QVERIFY(!QApplication::activeModalWidget());
  }
};

QTEST_MAIN(ProgressRunTest)
#include "progress_run_test.moc"
