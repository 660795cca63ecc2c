// Article practice: the main window opens on the manuscript the document
// loads; the view alone takes keys and input-method commits and marks what
// was typed.
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QtTest>

#include "core/text/gbk.h"
#include "ui/article/kt_view.h"
#include "ui/frame/main_frame.h"
#include "ui_test_support.h"

// Drives article practice from a GBK file on disk to painted pixels. Tests write test.txt into one
// shared working folder, open it in a full main window or in a view alone, send keys or commits,
// then read back the typing state, the counters and the viewport's colours. The folder outlives
// each test, so a manuscript stays until the next test overwrites or removes it.
class ArticleViewTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WorkingFolder> folder_;

  kt::PracticeSettings Settings() {
    kt::PracticeSettings s;
    // With no limit set, a run in these tests ends only through what the test types or asks for.
    s.limitKind = kt::kNoLimit;
    s.manuscriptPath = "test.txt";
    return s;
  }
  static QColor CellBackground(CKtView* view, std::size_t byte) {
    // Grabbing renders the viewport into an image, so the check sees what is painted, not what is
    // stored. Viewport coordinates match image pixels as long as the device pixel ratio is 1.
    const QImage image = view->viewport()->grab().toImage();
    const QPoint p = view->TypedCellPos(byte);
    // The cell's top-left pixel lies outside every glyph of the font.
    return image.pixelColor(p);
  }

 private slots:
  void initTestCase() { folder_ = std::make_unique<WorkingFolder>(); }
  void cleanupTestCase() { folder_.reset(); }

  void opensOnTheManuscriptWithTheUntitledTitle() {
    // The expected text below shows what loading changes: the ASCII comma and space become their
    // full-width forms, and the line break is dropped, joining both lines.
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("晋太元中, 武陵人\r\n捕鱼为业。"));
    CMainFrame frame(Settings(), WorkingFolder::Current());
    QVERIFY(frame.OnFileNew());
    QCOMPARE(frame.windowTitle(), QStringLiteral("Orvel打字练习-无标题 - kt"));
    auto* view = qobject_cast<CKtView*>(frame.view());
    QVERIFY(view);
    QCOMPARE(QString::fromStdString(kt::gbk::ToUtf8(view->typingState().manuscript())),
             QStringLiteral("晋太元中，　武陵人捕鱼为业。"));
  }

  // Positions are GBK byte offsets: a is 0, b is 1, 中 starts at 2, 文 at 4 and 字 at 6. Typing a, x,
  // 中, 字 therefore gives one right and one wrong character of each width, in cells 0, 1, 2 and 4.
  void keysAndCommitsAreCheckedAndMarked() {
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("ab中文字c"));
    auto alone = OpenArticleView(Settings(), QSize(640, 400));
    QVERIFY(alone);
    CKtView* view = alone->view.get();

    QTest::keyClicks(view, QStringLiteral("ax"));
    QCOMPARE(view->typingState().enteredText().bytes(), std::string("ax"));
    QCOMPARE(view->stats().singleByteTyped, 2);
    QCOMPARE(view->stats().singleByteErrors, 1);
    QVERIFY(view->practice().run().IsRunning());

    CommitText(view, QStringLiteral("中"));  // right
    CommitText(view, QStringLiteral("字"));  // wrong: the manuscript has 文 here
    QCOMPARE(view->stats().doubleByteTyped, 2);
    QCOMPARE(view->stats().doubleByteErrors, 1);

    QCOMPARE(CellBackground(view, 0), QColor(191, 191, 191));
    QCOMPARE(CellBackground(view, 1), QColor(255, 0, 0));
    QCOMPARE(CellBackground(view, 2), QColor(191, 191, 191));
    QCOMPARE(CellBackground(view, 4), QColor(255, 0, 0));

    // The caret arrow stands after the last typed character.
    const QImage image = view->viewport()->grab().toImage();
    // Four characters take 1 + 1 + 2 + 2 = 6 bytes, so offset 6 is the cell after the last one.
    const QPoint caret = view->TypedCellPos(6);
    QCOMPARE(image.pixelColor(caret + QPoint(4, 8)), QColor(0, 0, 255));

    // Enter and Tab type nothing; Backspace takes the wrong character back.
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(view->typingState().enteredText().size(), 6u);
    // Backspace removes the whole two-byte character, 6 to 4 bytes, and takes it out of both the
    // typed and the error count.
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(view->typingState().enteredText().size(), 4u);
    QCOMPARE(view->stats().doubleByteErrors, 0);
    QCOMPARE(view->stats().doubleByteTyped, 1);
  }

  void textWithoutGbkFormArrivesAsQuestionMark() {
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("?中"));
    auto alone = OpenArticleView(Settings());
    QVERIFY(alone);
    CKtView* view = alone->view.get();
    // The emoji is two UTF-16 units but arrives as a single one-byte question mark, which matches
    // the manuscript's first character and so counts as no error.
    CommitText(view, QStringLiteral("😀"));
    QCOMPARE(view->typingState().enteredText().bytes(), std::string("?"));
    QCOMPARE(view->stats().singleByteErrors, 0);
  }

  void loopingStartsANewPassAtTheEnd() {
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("ab"));
    auto alone = OpenArticleView(Settings());
    QVERIFY(alone);
    CKtView* view = alone->view.get();
    // Four keys fill the two-character manuscript twice. The entered text is empty again after the
    // second pass, while the counters run on across passes to 4.
    QTest::keyClicks(view, QStringLiteral("abab"));
    QCOMPARE(view->typingState().enteredText().size(), 0u);
    QCOMPARE(view->stats().singleByteTyped, 4);
    QVERIFY(view->practice().run().AcceptsInput());
  }

  void missingManuscriptAsksThenOpensEmpty() {
    QFile::remove(folder_->FilePath(QStringLiteral("test.txt")));
    CMainFrame frame(Settings(), WorkingFolder::Current());
    // The answers are queued before OnFileNew because its dialogs block until they are closed. A
    // pending count of 0 then proves that both appeared.
    ModalAnswerer answers;
    answers.ThenAcceptMessage();
    answers.ThenReject();  // the file dialog
    QVERIFY(frame.OnFileNew());
    QCOMPARE(answers.texts, QStringList{QStringLiteral("请选择一个练习文稿")});
    QCOMPARE(answers.captions, QStringList{QStringLiteral("kt")});
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(*frame.document().manuscriptText, std::string());
  }

  void ctrlNLoadsTheManuscriptAgain() {
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("一"));
    CMainFrame frame(Settings(), WorkingFolder::Current());
    QVERIFY(frame.OnFileNew());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Rewriting the file after the first load means 二三 can only come from a second read.
    folder_->WriteGbk(QStringLiteral("test.txt"), QStringLiteral("二三"));
    QTest::keyClick(frame.view(), Qt::Key_N, Qt::ControlModifier);
    auto* view = qobject_cast<CKtView*>(frame.view());
    QCOMPARE(view->typingState().manuscript(), kt::gbk::FromUtf8("二三"));
    QCOMPARE(frame.windowTitle(), QStringLiteral("Orvel打字练习-无标题 - kt"));
  }
};

QTEST_MAIN(ArticleViewTest)
#include "article_view_test.moc"
