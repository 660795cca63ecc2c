// Key presses as the counting filter takes them, and the watcher that hands
// on the presses an input method took.
#include <QKeyEvent>
#include <QtTest>

#include "ui/common/key_down_adapter.h"

using namespace kt::ui;

class CountingWidget : public QWidget, public KeyDownTarget {
 public:
  std::vector<KeyDown> keys;
  void OnKeyDown(const KeyDown& key) override { keys.push_back(key); }
};

// Shows the widget with the keyboard's focus, for the presses handed on.
bool ShownWithFocus(CountingWidget& widget) {
  widget.setFocusPolicy(Qt::StrongFocus);
  widget.show();
  if (!QTest::qWaitForWindowActive(&widget)) return false;
  widget.setFocus();
  return true;
}

class KeyDownAdapterTest : public QObject {
  Q_OBJECT

 private slots:
  void mapsKeysToCodesAndScanCodes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<unsigned>("nativeScanCode");
    QTest::addColumn<unsigned>("vk");
    QTest::addColumn<unsigned>("scan");
    QTest::newRow("a") << int(Qt::Key_A) << "a" << 38u << 0x41u << 0x1Eu;
    QTest::newRow("Shift+A") << int(Qt::Key_A) << "A" << 38u << 0x41u << 0x1Eu;
    QTest::newRow("7") << int(Qt::Key_7) << "7" << 16u << 0x37u << 0x08u;
    QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << 36u << 0x0Du << 0x1Cu;
    QTest::newRow("comma") << int(Qt::Key_Comma) << "," << 59u << 0xBCu << 0x33u;
    QTest::newRow("Shift") << int(Qt::Key_Shift) << "" << 50u << 0x10u << 0x2Au;
    QTest::newRow("no native code") << int(Qt::Key_B) << "b" << 0u << 0x42u << 0u;
  }
  void mapsKeysToCodesAndScanCodes() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(unsigned, nativeScanCode);
    QFETCH(unsigned, vk);
    QFETCH(unsigned, scan);
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, nativeScanCode, 0, 0, text);
    const KeyDown down = KeyDownFromEvent(event);
    QCOMPARE(down.vk, vk);
    QCOMPARE(down.flags & 0xFF, scan);
  }

  void pressesThatNeverArriveGoToTheFocusedWidgetAs229() {
    CountingWidget widget;
    QVERIFY(ShownWithFocus(widget));
    ImeKeyWatcher watcher;
    qApp->installEventFilter(&watcher);

    // One press whose key event arrives: the widget counts it itself.
    watcher.NoteRawKeyPress(38);
    QKeyEvent arrived(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0, 0, QStringLiteral("a"));
    QApplication::sendEvent(&widget, &arrived);
    // One the input method took.
    const qint64 pressed = QDateTime::currentMSecsSinceEpoch();
    watcher.NoteRawKeyPress(39);
    const qint64 flushed = QDateTime::currentMSecsSinceEpoch() + ImeKeyWatcher::kWaitMilliseconds + 1;
    watcher.Flush(flushed);
    qApp->removeEventFilter(&watcher);

    QCOMPARE(widget.keys.size(), 1u);
    QCOMPARE(widget.keys[0].vk, 229u);
    QCOMPARE(widget.keys[0].flags & 0xFF, 0x1Fu);  // X11 39 is S, scan code 0x1F
    // It comes with how long ago it was pressed: its wait.
    QVERIFY2(widget.keys[0].ageMs >= ImeKeyWatcher::kWaitMilliseconds + 1 && widget.keys[0].ageMs <= flushed - pressed,
             qPrintable(QString::number(widget.keys[0].ageMs)));
  }

  // Before a stop, a press still waiting is handed on at once, to the
  // widget that has the focus then, with its age.
  void aWaitingPressIsHandedOnAtOnceWhenAsked() {
    CountingWidget widget;
    QVERIFY(ShownWithFocus(widget));
    ImeKeyWatcher watcher;
    const qint64 pressed = QDateTime::currentMSecsSinceEpoch();
    watcher.NoteRawKeyPress(39);
    watcher.HandOnWaiting();
    const qint64 handedOn = QDateTime::currentMSecsSinceEpoch();
    QCOMPARE(widget.keys.size(), 1u);
    QCOMPARE(widget.keys[0].vk, 229u);
    QVERIFY(widget.keys[0].ageMs <= handedOn - pressed);
    // Nothing is handed on twice.
    watcher.Flush(handedOn + ImeKeyWatcher::kWaitMilliseconds + 1);
    QCOMPARE(widget.keys.size(), 1u);
  }

  void aQuickSecondPressTakenByTheInputMethodIsCounted_data() {
    QTest::addColumn<unsigned long>("firstTime");
    QTest::addColumn<unsigned long>("secondTime");
    QTest::newRow("server times") << 1000ul << 1030ul;
    QTest::newRow("no times") << 0ul << 0ul;  // key events whose time the input method did not keep
  }
  void aQuickSecondPressTakenByTheInputMethodIsCounted() {
    QFETCH(unsigned long, firstTime);
    QFETCH(unsigned long, secondTime);
    CountingWidget widget;
    QVERIFY(ShownWithFocus(widget));
    ImeKeyWatcher watcher;
    qApp->installEventFilter(&watcher);
    // The same key twice in quick succession; the first reaches the
    // application as its ShortcutOverride and KeyPress, the second is taken.
    watcher.NoteRawKeyPress(38, firstTime);
    watcher.NoteRawKeyPress(38, secondTime);
    for (QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress}) {
      QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, 38, 0, 0, QStringLiteral("a"));
      event.setTimestamp(firstTime);
      QApplication::sendEvent(&widget, &event);
    }
    watcher.Flush(QDateTime::currentMSecsSinceEpoch() + ImeKeyWatcher::kWaitMilliseconds + 1);
    qApp->removeEventFilter(&watcher);
    QCOMPARE(widget.keys.size(), 1u);
    QCOMPARE(widget.keys[0].vk, 229u);
    QCOMPARE(widget.keys[0].flags & 0xFF, 0x1Eu);
  }
};

QTEST_MAIN(KeyDownAdapterTest)
#include "key_down_adapter_test.moc"
