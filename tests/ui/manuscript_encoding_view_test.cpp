// A UTF-8 manuscript in the window: drawn as the same text in GBK is, typed
// against with an input method, previewed by the chooser, and the status bar
// says what GBK could not hold.
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QtTest>

#include "core/practice/practice_figures.h"
#include "ui/article/kt_view.h"
#include "ui/common/manuscript_file_dlg.h"
#include "ui/frame/main_frame.h"
#include "ui_test_support.h"

using namespace kt;

namespace {

// Mixes Chinese with ASCII, and GBK can hold all of it, so the GBK file and the UTF-8 file built
// from it carry the same characters.
const char kText[] = "练习打字，眼睛看着文稿 text.";

// A file that cannot be opened ends the run through qFatal. The bytes go out unconverted, and
// QFile closes on return, so a frame opened next reads them complete.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  f.write(bytes);
}

// Expects test.txt to be in the working folder already. Null means the document did not open or
// the window was never exposed, so callers check before use. The fixed 500 by 300 view gives the
// grabs of two separate frames the same size, without which comparing them would fail.
std::unique_ptr<CMainFrame> OpenComparison() {
  PracticeSettings s;
  s.limitKind = kNoLimit;
  s.entryMode = kComparisonMode;
  s.manuscriptPath = "test.txt";
  auto frame = std::make_unique<CMainFrame>(s, WorkingFolder::Current());
  if (!frame->OnFileNew()) return nullptr;
  frame->show();
  if (!QTest::qWaitForWindowExposed(frame.get())) return nullptr;
  frame->view()->setFixedSize(500, 300);
  QApplication::processEvents();
  return frame;
}

}  // namespace

class ManuscriptEncodingViewTest : public QObject {
  Q_OBJECT

 private slots:
  void utf8ManuscriptDrawsAsItsGbkTwin() {
    WorkingFolder folder;
    folder.WriteGbk(QStringLiteral("test.txt"), QString::fromUtf8(kText));
    auto gbkFrame = OpenComparison();
    QVERIFY(gbkFrame);
    const QImage fromGbk = gbkFrame->view()->grab().toImage();
    gbkFrame.reset();
    int inked = 0;  // the text is there to compare, not an empty page
    for (int y = 0; y < fromGbk.height(); ++y)
      for (int x = 0; x < fromGbk.width(); ++x) inked += fromGbk.pixel(x, y) == qRgb(0, 0, 0);
    QVERIFY(inked > 100);

    // The same text again, now as UTF-8 behind a byte order mark. The image comparison below would
    // also catch a mark drawn as a character.
    WriteBytes(folder.FilePath(QStringLiteral("test.txt")), QByteArray("\xEF\xBB\xBF") + kText);
    auto frame = OpenComparison();
    QVERIFY(frame);
    QCOMPARE(frame->view()->grab().toImage(), fromGbk);
    QCOMPARE(MessagePane(*frame)->text(), QStringLiteral("就绪"));

    // Text committed by an input method checks right against it.
    auto* view = qobject_cast<CKtView*>(frame->view());
    view->setFocus();
    // Four characters committed, all matching the start of the manuscript: four valid and no
    // double-byte errors.
    CommitText(view, QStringLiteral("练习打字"));
    QCOMPARE(ValidChars(view->stats()), 4.0f);
    QCOMPARE(view->stats().doubleByteErrors, 0);
  }

  void replacedCharactersAreCountedInTheStatusBar() {
    WorkingFolder folder;
    WriteBytes(folder.FilePath(QStringLiteral("test.txt")), QByteArray("中文😀和😀"));
    auto frame = OpenComparison();
    QVERIFY(frame);
    QLabel* pane = MessagePane(*frame);
    QVERIFY(pane && pane->isVisible());
    QVERIFY2(pane->text().contains(QStringLiteral("2 个字符")), qPrintable(pane->text()));
    // Each emoji, four bytes in UTF-8, becomes a single question mark, while the three Chinese
    // characters keep their two-byte codes. Two replacements match the count in the pane.
    QCOMPARE(*frame->document().manuscriptText, std::string("\xD6\xD0\xCE\xC4?\xBA\xCD?"));
  }

  void theChooserPreviewsUtf8Text() {
    WorkingFolder folder;
    const QString path = folder.FilePath(QStringLiteral("utf8.txt"));
    // The line break is written as CR LF, and the preview's plain text is expected to hold a
    // single newline.
    WriteBytes(path, QByteArray(kText) + "\r\n第二行");
    CManuscriptFileDlg dialog(folder.work());
    dialog.OnFileNameChange(path);
    QCOMPARE(dialog.preview()->toPlainText(), QString::fromUtf8(kText) + QStringLiteral("\n第二行"));
  }
};

QTEST_MAIN(ManuscriptEncodingViewTest)
#include "manuscript_encoding_view_test.moc"
