// The article view's three entry modes rendered offscreen: pixels where the
// layout fixes them, paging, backspace across a row start, the mode commands
// and free mode's input box.
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include "core/article/article_engine.h"
#include "core/practice/panel_sink.h"
#include "core/text/gbk.h"
#include "ui/article/keystroke_edit.h"
#include "ui/article/kt_view.h"
#include "ui/common/command_table.h"
#include "ui/frame/main_frame.h"
#include "ui_test_support.h"

using namespace kt;

class ArticleModesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WorkingFolder> folder_;

  // Article practice without a limit in mode on test.txt, written with the text.
  PracticeSettings OnManuscript(const std::string& manuscriptUtf8, int mode) {
    folder_->WriteGbk(QStringLiteral("test.txt"), QString::fromStdString(manuscriptUtf8));
    PracticeSettings s;
    s.limitKind = kNoLimit;
    s.entryMode = mode;
    s.manuscriptPath = "test.txt";
    return s;
  }
  std::unique_ptr<CMainFrame> Open(const std::string& manuscriptUtf8, int mode, QSize viewSize = {600, 400}) {
    auto frame = std::make_unique<CMainFrame>(OnManuscript(manuscriptUtf8, mode), WorkingFolder::Current());
    frame->OnFileNew();
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame.get())) return nullptr;
    View(*frame)->setFixedSize(viewSize);
    QApplication::processEvents();
    View(*frame)->setFocus();
    return frame;
  }
  static CKtView* View(CMainFrame& frame) { return qobject_cast<CKtView*>(frame.view()); }
  // The view alone on the manuscript, for what the view itself draws and scrolls.
  std::unique_ptr<ArticleViewAlone> OpenView(const std::string& manuscriptUtf8, int mode, QSize viewSize = {600, 400}) {
    auto alone = OpenArticleView(OnManuscript(manuscriptUtf8, mode), viewSize);
    if (alone) {
      alone->view->setFixedSize(viewSize);
      QApplication::processEvents();
    }
    return alone;
  }
  static QImage Grab(CKtView* view) { return view->viewport()->grab().toImage(); }

 private slots:
  void initTestCase() { folder_ = std::make_unique<WorkingFolder>(); }
  void cleanupTestCase() { folder_.reset(); }

  void comparisonModeMarksAndCaret() {
    auto alone = OpenView(std::string(200, 'a'), kComparisonMode);
    QVERIFY(alone);
    CKtView* view = alone->view.get();
    QTest::keyClicks(view, QStringLiteral("ab"));
    const QImage image = Grab(view);
    // Typed row 17 pixels under the manuscript row; the wrong b is red.
    QCOMPARE(image.pixelColor(10, 27), QColor(191, 191, 191));
    QCOMPARE(image.pixelColor(18, 27), QColor(255, 0, 0));
    // The caret arrow after the last typed character: tip at (30, 27).
    QCOMPARE(image.pixelColor(30, 27 + 10), QColor(0, 0, 255));
    QCOMPARE(image.pixelColor(27, 27 + 3), QColor(0, 0, 255));
  }

  void comparisonModeFollowsTheCaret() {
    // A client height of 330: 10 rows a page, page step 288.
    auto alone = OpenView(std::string(80 * 40, 'a'), kComparisonMode, {600, 330});
    QVERIFY(alone);
    CKtView* view = alone->view.get();
    QCOMPARE(view->viewport()->height(), 330);
    QCOMPARE(view->layout().comparisonPageRows, 10);
    QCOMPARE(view->verticalScrollBar()->pageStep(), 288);
    const int perRow = view->layout().charsPerRow;
    // Rows 0..7 typed, the caret moves to row 8 at y 27 + 8 * 34 = 299 >= 298.
    QTest::keyClicks(view, QString(perRow * 8 - 1, QLatin1Char('a')));
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    QTest::keyClicks(view, QStringLiteral("a"));
    QCOMPARE(view->verticalScrollBar()->value(), 288);
    QCOMPARE(view->TypedCellPos(perRow * 8), QPoint(10, 299 - 288));
    // A backspace that leaves the caret's window y at most 32 scrolls up a
    // line (a tenth of the page step); the view follows the caret up.
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(view->verticalScrollBar()->value(), 288 - 28);
    for (int i = 0; i < perRow * 7; ++i) QTest::keyClick(view, Qt::Key_Backspace);
    const QPoint caret = view->TypedCellPos(view->typingState().enteredText().size());
    QVERIFY(caret.y() >= 0 && caret.y() < view->viewport()->height());
  }

  void manuscriptModeHalvesLinesAndPager() {
    auto alone = OpenView(std::string(69 * 40, 'a'), kManuscriptMode, {600, 400});
    QVERIFY(alone);
    CKtView* view = alone->view.get();
    QCOMPARE(view->layout().splitY, 197);
    QCOMPARE(view->layout().manuscriptPageRows, 11);
    QVERIFY(view->rowScrollBar()->isVisible());
    QVERIFY(!view->verticalScrollBar()->isVisible());
    QTest::keyClicks(view, QStringLiteral("ax"));
    const QImage image = Grab(view);
    QCOMPARE(image.pixelColor(100, 197), QColor(255, 255, 255));
    QCOMPARE(image.pixelColor(100, 201), QColor(0, 0, 0));
    QCOMPARE(image.pixelColor(18, 212), QColor(255, 0, 0));  // x, typed at the top of the lower half
    QCOMPARE(image.pixelColor(26 + 4, 212 + 10), QColor(0, 0, 255));

    // Typing past the page pages both halves down by pageRows - 2.
    QTest::keyClicks(view, QString(69 * 11 - 2, QLatin1Char('a')));
    QCOMPARE(view->pager().typedTopRow, 9);
    QCOMPARE(view->pager().manuscriptTopRow, 9);
    // The thumb follows the manuscript half.
    QCOMPARE(view->rowScrollBar()->value(), 9 * 800 / 40);
    // Backspace onto the first visible row scrolls both halves up one row.
    for (int i = 0; i < 69 + 1; ++i) QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(view->pager().typedTopRow, 8);
    QCOMPARE(view->pager().manuscriptTopRow, 8);

    // Dragging the thumb to the middle shows the rows at half of each count.
    view->rowScrollBar()->setSliderPosition(400);
    view->rowScrollBar()->triggerAction(QAbstractSlider::SliderMove);
    QCOMPARE(view->pager().manuscriptTopRow, 20);
  }

  void modeCommandsAndFreeMode() {
    auto frame = Open(std::string(100, 'a'), kComparisonMode);
    QVERIFY(frame);
    CKtView* view = View(*frame);
    QVERIFY(!frame->Action(CommandId::ComparisonMode)->isEnabled());
    QVERIFY(frame->Action(CommandId::ManuscriptMode)->isEnabled());
    frame->Action(CommandId::ManuscriptMode)->trigger();
    QCOMPARE(view->typingState().entryMode(), int(kManuscriptMode));
    QVERIFY(!frame->Action(CommandId::ManuscriptMode)->isEnabled());

    // While running the mode buttons and the manuscript choice are disabled.
    QTest::keyClicks(view, QStringLiteral("a"));
    for (int id :
         {CommandId::ManuscriptMode, CommandId::ComparisonMode, CommandId::FreeMode, CommandId::ChooseManuscript})
      QVERIFY2(!frame->Action(id)->isEnabled(), qPrintable(QString::number(id)));
    ModalAnswerer answers;
    answers.ThenAnswer(true);
    answers.ThenAcceptMessage();
    frame->Action(CommandId::Stop)->trigger();
    QTRY_COMPARE(answers.pending(), 0);
    QVERIFY(frame->Action(CommandId::Restart)->isEnabled());

    frame->Action(CommandId::FreeMode)->trigger();
    QCOMPARE(view->typingState().entryMode(), int(kFreeMode));
    CKeystrokeEdit* box = view->inputBox();
    QVERIFY(box->isVisible());
    QVERIFY(box->isEnabled());
    QCOMPARE(frame->statsPanel()->Text(StatsId::Typed), QStringLiteral("0.0个"));
    QVERIFY(!view->rowScrollBar()->isVisible());
    // a starts the run and finds an empty box; b finds one byte.
    QTest::keyClick(box, Qt::Key_A);
    QVERIFY(view->practice().run().IsRunning());
    QCOMPARE(frame->statsPanel()->Text(StatsId::Typed), QStringLiteral("0.0"));
    QTest::keyClick(box, Qt::Key_B);
    QCOMPARE(frame->statsPanel()->Text(StatsId::Typed), QStringLiteral("0.5"));
    QCOMPARE(box->toPlainText(), QStringLiteral("ab"));
    QCOMPARE(frame->statsPanel()->Text(StatsId::Keystrokes), QStringLiteral("2"));

    // The stop disables the box; the restart empties and enables it.
    ModalAnswerer stop;
    stop.ThenAnswer(true);
    stop.ThenAcceptMessage();
    frame->Action(CommandId::Stop)->trigger();
    QTRY_COMPARE(stop.pending(), 0);
    QVERIFY(!box->isEnabled());
    frame->Action(CommandId::Restart)->trigger();
    QVERIFY(box->isEnabled());
    QCOMPARE(box->toPlainText(), QString());
  }

  void modeCommandFromFreeModeAsksForAManuscript() {
    auto frame = Open("", kFreeMode);
    QVERIFY(frame);
    CKtView* view = View(*frame);
    QVERIFY(view->inputBox()->isVisible());
    // Cancel: stays in free mode.
    frame->askForManuscriptFile = [] { return std::optional<QString>(); };
    frame->Action(CommandId::ComparisonMode)->trigger();
    QCOMPARE(view->typingState().entryMode(), int(kFreeMode));
    QVERIFY(!frame->Action(CommandId::FreeMode)->isEnabled());
    // A file that cannot be opened: its error, then free mode as on Cancel.
    frame->askForManuscriptFile = [] { return std::optional<QString>(QStringLiteral("/nonexistent/x.txt")); };
    ModalAnswerer answers;
    answers.ThenAcceptMessage();
    frame->Action(CommandId::ComparisonMode)->trigger();
    QTRY_COMPARE(answers.pending(), 0);
    QVERIFY(answers.texts[0].contains(QStringLiteral("/nonexistent/x.txt")));
    QCOMPARE(view->typingState().entryMode(), int(kFreeMode));
    // A file: a, space, b, comma, c, CR LF becomes 7 bytes, shown in comparison layout.
    QFile chosen(folder_->FilePath(QStringLiteral("chosen.txt")));
    QVERIFY(chosen.open(QIODevice::WriteOnly));
    chosen.write("a b,c\r\n");
    chosen.close();
    const QString path = chosen.fileName();
    frame->askForManuscriptFile = [path] { return std::optional<QString>(path); };
    frame->Action(CommandId::ComparisonMode)->trigger();
    QCOMPARE(view->typingState().entryMode(), int(kComparisonMode));
    QCOMPARE(view->typingState().manuscript(), std::string("a\xA1\xA1"
                                                           "b\xA3\xAC"
                                                           "c"));
    QCOMPARE(frame->document().charColours.size(), 8u);
    QVERIFY(!view->inputBox()->isVisible());
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("a"));
    QVERIFY(view->practice().run().IsRunning());
  }

  void freeModeCountsEveryKeyOnce_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("keyDowns");  // a chord presses its modifier first
    QTest::newRow("Shift") << int(Qt::Key_Shift) << int(Qt::NoModifier) << 1;
    QTest::newRow("Ctrl") << int(Qt::Key_Control) << int(Qt::NoModifier) << 1;
    QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << 1;
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << 2;
    QTest::newRow("letter") << int(Qt::Key_Q) << int(Qt::NoModifier) << 1;
  }
  void freeModeCountsEveryKeyOnce() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, keyDowns);
    auto frame = Open("", kFreeMode);
    QVERIFY(frame);
    CKeystrokeEdit* box = View(*frame)->inputBox();
    box->setFocus();
    for (int n = keyDowns; n <= 3 * keyDowns; n += keyDowns) {
      QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
      QCOMPARE(View(*frame)->stats().keystrokes, n);
      QCOMPARE(frame->statsPanel()->Text(StatsId::Keystrokes), QString::number(n));
    }
  }

  // The keys that open and walk the menus are not counted, in the view nor
  // in the free-mode box, and they start no run; an accelerator's own key
  // never reaches the view, only its Ctrl key-down counts.
  void menuKeysAreNotCounted_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("keyDowns");
    for (int mode : {int(kComparisonMode), int(kFreeMode)}) {
      const char* m = mode == kFreeMode ? "free" : "comparison";
      QTest::addRow("%s Alt", m) << mode << int(Qt::Key_Alt) << int(Qt::NoModifier) << 0;
      QTest::addRow("%s Alt+F", m) << mode << int(Qt::Key_F) << int(Qt::AltModifier) << 0;
      QTest::addRow("%s F10", m) << mode << int(Qt::Key_F10) << int(Qt::NoModifier) << 0;
    }
    // Ctrl+O chooses a manuscript (disabled in free mode).
    QTest::addRow("comparison Ctrl+O") << int(kComparisonMode) << int(Qt::Key_O) << int(Qt::ControlModifier) << 1;
  }
  void menuKeysAreNotCounted() {
    QFETCH(int, mode);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, keyDowns);
    auto frame = Open("山水", mode);
    QVERIFY(frame);
    QWidget* target = mode == kFreeMode ? static_cast<QWidget*>(View(*frame)->inputBox()) : View(*frame);
    target->setFocus();
    ModalAnswerer answers;
    if (key == Qt::Key_O) answers.ThenReject();  // the manuscript chooser
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (key == Qt::Key_O) QTRY_COMPARE(answers.pending(), 0);
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    QCOMPARE(View(*frame)->stats().keystrokes, keyDowns);
    QVERIFY(!View(*frame)->practice().run().IsRunning());
  }

  void freeModeBoxTakesNoPastedOrDroppedText() {
    auto frame = Open("", kFreeMode);
    QVERIFY(frame);
    CKeystrokeEdit* box = View(*frame)->inputBox();
    QTest::keyClicks(box, QStringLiteral("ab"));
    const QString pasted = QString(40, QChar(0x4E2D));
    QGuiApplication::clipboard()->setText(pasted);
    // The context menu offers no Paste.
    std::unique_ptr<QMenu> menu = box->MakeContextMenu(QPoint(2, 2));
    for (QAction* a : menu->actions()) QVERIFY2(a->objectName() != QLatin1String("edit-paste"), qPrintable(a->text()));
    // Neither the edit's own paste nor a drop of text inserts anything.
    box->paste();
    QMimeData data;
    data.setText(pasted);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &drop);
    QCOMPARE(box->toPlainText(), QStringLiteral("ab"));
    QTest::keyClick(box, Qt::Key_C);
    QCOMPARE(frame->statsPanel()->Text(StatsId::Typed), QStringLiteral("1.0"));
  }

  void comparisonCaretStaysInViewWhenTheWindowWidens() {
    auto alone = OpenView(std::string(3000, 'a'), kComparisonMode, {300, 200});
    QVERIFY(alone);
    CKtView* view = alone->view.get();
    QTest::keyClicks(view, QString(1200, QLatin1Char('a')));
    auto caretShows = [&] {
      const int y = view->TypedCellPos(view->typingState().enteredText().size()).y();
      return y >= 0 && y + kCellHeight <= view->viewport()->height();
    };
    QVERIFY(caretShows());
    QVERIFY(view->verticalScrollBar()->value() > 0);
    for (QSize size : {QSize(900, 200), QSize(300, 200), QSize(900, 500)}) {
      view->setFixedSize(size);
      QApplication::processEvents();
      QVERIFY2(caretShows(), qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
      // And it is drawn there: the caret arrow's blue.
      const QPoint tip = view->TypedCellPos(view->typingState().enteredText().size()) + QPoint(4, 10);
      QCOMPARE(Grab(view).pixelColor(tip), QColor(0, 0, 255));
    }
  }

  void newDocumentDuringARunKeepsTheTypedCellsGrey() {
    auto frame = Open("abcdef", kComparisonMode);
    QVERIFY(frame);
    CKtView* view = View(*frame);
    QTest::keyClicks(view, QStringLiteral("ab"));
    QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();
    const QImage image = Grab(view);
    const QPoint cell = view->TypedCellPos(0);
    QCOMPARE(image.pixelColor(cell), QColor(191, 191, 191));
    QCOMPARE(image.pixelColor(view->TypedCellPos(1)), QColor(191, 191, 191));
  }

  void viewCountsKeysAfterAStop() {
    auto frame = Open("ab", kComparisonMode);
    QVERIFY(frame);
    CKtView* view = View(*frame);
    view->practice().ToggleLoopPractice();
    ModalAnswerer answers;
    answers.ThenAcceptMessage();
    QTest::keyClicks(view, QStringLiteral("ab"));  // the end: stopped without a question
    QTRY_COMPARE(answers.pending(), 0);
    QTest::keyClick(view, Qt::Key_Shift);
    QTest::keyClick(view, Qt::Key_C);
    QCOMPARE(frame->statsPanel()->Text(StatsId::Keystrokes), QStringLiteral("4"));
  }
};

QTEST_MAIN(ArticleModesTest)
#include "article_modes_test.moc"
