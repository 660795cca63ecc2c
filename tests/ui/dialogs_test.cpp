// The limit dialog and the manuscript chooser, and the commands that use them.
#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "core/practice/panel_sink.h"
#include "core/text/gbk.h"
#include "ui/article/kt_view.h"
#include "ui/common/command_table.h"
#include "ui/common/limit_dlg.h"
#include "ui/common/manuscript_file_dlg.h"
#include "ui/frame/main_frame.h"
#include "ui_test_support.h"

using namespace kt;
namespace Id = kt::LimitId;

// Drives the limit dialog and the manuscript chooser as a user would, first alone and then through
// the main window's commands. A modal dialog blocks its caller, so the steps to take inside it are
// queued before it opens, by a zero timer or a ModalAnswerer, and the results are checked during
// or after it. The limit dialog hands its values to a callback, which here writes them back to the
// local limits. All tests share one working folder, so each writes the files it needs before
// opening the window or dialog that reads them.
class DialogsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WorkingFolder> folder_;

  // The main window on article practice with test.txt holding text.
  std::unique_ptr<CMainFrame> OpenArticle(const QString& text) {
    folder_->WriteGbk(QStringLiteral("test.txt"), text);
    return OpenArticleFrame();
  }
  // The cast is unchecked, so id must name a line edit; the same goes for buttons in Button.
  static QLineEdit* Edit(CLimitDlg& d, int id) { return static_cast<QLineEdit*>(d.Control(id)); }
  static QAbstractButton* Button(CLimitDlg& d, int id) { return static_cast<QAbstractButton*>(d.Control(id)); }
  // Runs the dialog with what the test does to it while it is open.
  static void RunLimitDlg(CLimitDlg& d, std::function<void()> whileOpen) {
    // The zero timer is queued first and fires inside the event loop that DoModal runs. whileOpen
    // has to close the dialog itself, or DoModal does not return.
    QTimer::singleShot(0, &d, std::move(whileOpen));
    d.DoModal();
  }

 private slots:
  void initTestCase() { folder_ = std::make_unique<WorkingFolder>(); }
  void cleanupTestCase() { folder_.reset(); }

  void limitDialogOpensOnTheLimitsWithEditsDisabled() {
    PracticeLimits limits{15, 0, kTimeLimit};
    CLimitDlg d(limits, [&](const PracticeLimits& l) { limits = l; });
    RunLimitDlg(d, [&] {
      QCOMPARE(d.windowTitle(), QStringLiteral("时间字数设置"));
      QVERIFY(Button(d, Id::TimeLimit)->isChecked());
      QCOMPARE(Edit(d, Id::Minutes)->text(), QStringLiteral("15"));
      QVERIFY(!Edit(d, Id::Minutes)->isEnabled());
      QVERIFY(!Edit(d, Id::Count)->isEnabled());
      // The time radio is already checked, so this click changes no checked state and still
      // enables the minutes edit: enabling hangs on the click. The point (4, 4) lies near the
      // button's left corner, not at its centre.
      QTest::mouseClick(Button(d, Id::TimeLimit), Qt::LeftButton, {}, QPoint(4, 4));
      QVERIFY(Edit(d, Id::Minutes)->isEnabled());
      QVERIFY(!Edit(d, Id::Count)->isEnabled());
      QTest::mouseClick(Button(d, Id::CountLimit), Qt::LeftButton, {}, QPoint(4, 4));
      QVERIFY(Edit(d, Id::Count)->isEnabled());
      QVERIFY(!Edit(d, Id::Minutes)->isEnabled());
      QTest::mouseClick(Button(d, Id::NoLimit), Qt::LeftButton, {}, QPoint(4, 4));
      QVERIFY(!Edit(d, Id::Count)->isEnabled());
      QVERIFY(!Edit(d, Id::Minutes)->isEnabled());
      d.reject();
    });
  }

  // OK checks both edits, not just the one whose radio is chosen: the time limit is selected here,
  // yet an empty count is refused.
  void limitDialogRefusesAnEmptiedEditOfAnUncheckedRadio() {
    PracticeLimits limits{15, 3, kTimeLimit};
    CLimitDlg d(limits, [&](const PracticeLimits& l) { limits = l; });
    ModalAnswerer answers;
    RunLimitDlg(d, [&] {
      Edit(d, Id::Count)->setText(QString());
      // Queued before the click, because click() returns only once the message box has been
      // answered.
      answers.ThenAcceptMessage();
      Button(d, Id::Ok)->click();
      QCOMPARE(answers.texts, QStringList{QStringLiteral("请键入一个数。")});
      QCOMPARE(answers.captions, QStringList{QStringLiteral("kt")});
      // A refusal leaves the dialog open with the user's input still in it.
      QVERIFY(d.isVisible());
      // Cancel after editing keeps the old limits.
      Edit(d, Id::Minutes)->setText(QStringLiteral("99"));
      Button(d, Id::Cancel)->click();
    });
    // The edits held 99 and an empty count when Cancel was pressed; 15 and 3 show that the
    // callback did not store them.
    QCOMPARE(limits.timeLimitMinutes, 15);
    QCOMPARE(limits.countLimit, 3.0f);
    QCOMPARE(limits.limitKind, int(kTimeLimit));
  }

  // Choosing no limit does not drop the numbers: both edits are still read and stored beside the
  // kind.
  void noLimitStoresAllThreeValues() {
    PracticeLimits limits{15, 3, kTimeLimit};
    CLimitDlg d(limits, [&](const PracticeLimits& l) { limits = l; });
    RunLimitDlg(d, [&] {
      QTest::mouseClick(Button(d, Id::NoLimit), Qt::LeftButton, {}, QPoint(4, 4));
      // The click on no limit leaves both edits disabled, but setText works on a disabled edit.
      Edit(d, Id::Minutes)->setText(QStringLiteral("20"));
      Edit(d, Id::Count)->setText(QStringLiteral("12.5"));
      Button(d, Id::Ok)->click();
    });
    QCOMPARE(limits.limitKind, int(kNoLimit));
    QCOMPARE(limits.timeLimitMinutes, 20);
    // 12.5 has an exact binary form, so the float can be compared without a tolerance.
    QCOMPARE(limits.countLimit, 12.5f);
  }

  // New limits take effect on a run already under way, but it is the next timer tick that ends the
  // run, not OK in the dialog.
  void limitsChangedDuringARunStopItAtTheNextTick() {
    auto window = OpenArticle(QStringLiteral("中文打字练习"));
    QVERIFY(window);
    CMainFrame& frame = *window;
    auto* view = qobject_cast<CKtView*>(frame.view());
    CommitText(view, QStringLiteral("中"));
    // Seventy ticks, called directly instead of waited for, put the run past the one-minute limit
    // set below.
    for (int i = 0; i < 70; ++i) view->OnTimer();
    ModalAnswerer answers;
    answers.Then([](QWidget* w) {
      auto* d = qobject_cast<CLimitDlg*>(w);
      QVERIFY(d);
      QTest::mouseClick(static_cast<QAbstractButton*>(d->Control(Id::TimeLimit)), Qt::LeftButton, {}, QPoint(4, 4));
      static_cast<QLineEdit*>(d->Control(Id::Minutes))->setText(QStringLiteral("1"));
      static_cast<QAbstractButton*>(d->Control(Id::Ok))->click();
    });
    frame.Action(CommandId::SetLimits)->trigger();
    QTRY_COMPARE(answers.pending(), 0);
    // Seventy seconds already exceed the new limit, yet the run goes on until OnTimer is called
    // again.
    QVERIFY(view->practice().run().IsRunning());
    answers.ThenAcceptMessage();
    view->OnTimer();
    QTRY_COMPARE(answers.pending(), 0);
    QVERIFY(answers.texts.last().startsWith(QStringLiteral("测试时间已到，")));
    // The stopping tick is the 71st, so the remaining time is 60 - 71 = -11 seconds.
    QCOMPARE(frame.remainPanel()->Text(RemainId::Time), QStringLiteral("-11秒"));
  }

  // A file replaces the preview, an empty one clears it, while a folder or a wildcard leaves the
  // last preview standing.
  void chooserPreviewsWhatIsSelected() {
    QDir(folder_->FilePath(QString())).mkdir(QStringLiteral("sub"));
    folder_->WriteGbk(QStringLiteral("a.txt"), QStringLiteral("第一篇\r\n文稿"));
    QFile nul(folder_->FilePath(QStringLiteral("nul.txt")));
    QVERIFY(nul.open(QIODevice::WriteOnly));
    // The zero byte sits between the GBK text and "after"; the preview ends at it, so only the
    // part in front is shown.
    nul.write(QByteArray::fromStdString(gbk::FromUtf8("前面") + std::string(1, '\0') + "after"));
    nul.close();
    QFile empty(folder_->FilePath(QStringLiteral("empty.txt")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile big(folder_->FilePath(QStringLiteral("big.txt")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // One mebibyte is well over what the preview takes: it has to show the start, stay under 300 *
    // 1024 characters and say that the rest is left out.
    big.write(QByteArray(1 << 20, 'x'));
    big.close();

    CManuscriptFileDlg d(folder_->work());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("选择文稿"));
    QVERIFY(d.preview()->toPlainText().isEmpty());
    d.OnFileNameChange(folder_->FilePath(QStringLiteral("a.txt")));
    QCOMPARE(d.preview()->toPlainText(), QStringLiteral("第一篇\n文稿"));
    d.OnFileNameChange(folder_->FilePath(QStringLiteral("sub")));  // a folder: unchanged
    QCOMPARE(d.preview()->toPlainText(), QStringLiteral("第一篇\n文稿"));
    d.OnFileNameChange(QStringLiteral("*.txt"));
    QCOMPARE(d.preview()->toPlainText(), QStringLiteral("第一篇\n文稿"));
    d.OnFileNameChange(folder_->FilePath(QStringLiteral("nul.txt")));
    QCOMPARE(d.preview()->toPlainText(), QStringLiteral("前面"));
    d.OnFileNameChange(folder_->FilePath(QStringLiteral("empty.txt")));
    QCOMPARE(d.preview()->toPlainText(), QString());
    d.OnFileNameChange(folder_->FilePath(QStringLiteral("big.txt")));
    const QString text = d.preview()->toPlainText();
    QVERIFY(text.startsWith(QString(1000, QLatin1Char('x'))));
    QVERIFY(text.size() < 300 * 1024);
    QVERIFY(text.contains(QStringLiteral("以下从略")));

    // Moving through the list previews too: type the file's first letter
    // in the list once the folder has been read.
    d.setDirectory(folder_->FilePath(QString()));
    // The file dialog holds more than one item view; the wanted one is visible and is not the
    // sidebar.
    QAbstractItemView* list = nullptr;
    for (QAbstractItemView* v : d.findChildren<QAbstractItemView*>())
      if (v->isVisible() && v->objectName() != QLatin1String("sidebar")) list = v;
    QVERIFY(list);
    list->setFocus();
    // The folder is read in the background, so the key is repeated until a.txt is there to be
    // selected, up to 50 times with 50 ms between. The preview still holds big.txt at first, so a
    // match can't be left over from an earlier check.
    for (int i = 0; i < 50 && d.preview()->toPlainText() != QStringLiteral("第一篇\n文稿"); ++i) {
      QTest::keyClicks(list, QStringLiteral("a"));
      QTest::qWait(50);
    }
    QCOMPARE(d.preview()->toPlainText(), QStringLiteral("第一篇\n文稿"));
  }

  void chooseManuscriptCommandRetitlesAndRefreshes() {
    folder_->WriteGbk(QStringLiteral("new.txt"), QStringLiteral("新的文稿"));
    auto window = OpenArticle(QStringLiteral("旧文稿"));
    QVERIFY(window);
    CMainFrame& frame = *window;
    auto* view = qobject_cast<CKtView*>(frame.view());
    const QString chosen = folder_->FilePath(QStringLiteral("new.txt"));

    ModalAnswerer cancel;
    cancel.ThenReject();
    frame.Action(CommandId::ChooseManuscript)->trigger();
    QTRY_COMPARE(cancel.pending(), 0);
    // Cancelling keeps the untitled caption, so the change seen later comes from the accepted
    // choice alone.
    QCOMPARE(frame.windowTitle(), QStringLiteral("Orvel打字练习-无标题 - kt"));

    ModalAnswerer answers;
    answers.Then([chosen](QWidget* w) {
      auto* d = qobject_cast<CManuscriptFileDlg*>(w);
      QVERIFY(d);
      // Type the path into the file name box and take it.
      auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(name);
      name->setText(chosen);
      // accept is protected in QFileDialog, so it is invoked by name through the meta-object.
      QMetaObject::invokeMethod(d, "accept");
    });
    frame.Action(CommandId::ChooseManuscript)->trigger();
    QTRY_COMPARE(answers.pending(), 0);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Orvel打字练习-") + chosen + QStringLiteral(" - kt"));
    // The view keeps the manuscript as GBK bytes, hence the conversion of the expected text. The
    // title alone would not prove that the file was loaded.
    QCOMPARE(view->typingState().manuscript(), gbk::FromUtf8("新的文稿"));
  }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
