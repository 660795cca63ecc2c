// The start-up dialog reads its manuscript ahead on a thread of its own: OK
// opens the main window on that text while the file is the one read, and a
// changed name or a closed dialog gives the read up.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QtTest>
#include <mutex>
#include <thread>

#include "core/material/kt_doc.h"
#include "core/material/manuscript_file.h"
#include "core/setup/param_dialog_rules.h"
#include "core/text/gbk.h"
#include "file_times.h"
#include "ui/app/kt_app.h"
#include "ui/app/practice_param_dlg.h"
#include "ui/common/manuscript_read_ahead.h"
#include "ui/common/windows.h"
#include "ui/frame/main_frame.h"
#include "ui_test_support.h"

namespace Id = kt::ParamId;
using namespace std::chrono_literals;

namespace {

// Chinese characters take two bytes each in GBK, so the three-character texts used below are all
// six bytes long and can replace one another without changing a file's length.
std::string Gbk(const QString& text) { return kt::gbk::FromUtf8(text.toStdString()); }

void Click(CPracticeParamDlg& dialog, int id) { static_cast<QAbstractButton*>(dialog.Control(id))->click(); }

// A preparation that notes each file it is given and waits until its read
// is given up or released, noting which.
struct HeldPreparation {
  // Guards the two lists, which the reading thread fills while the test thread looks at them. The
  // copies returned by Started and GivenUp are taken under it.
  std::mutex mutex;
  QStringList started, givenUp;
  std::atomic<int> ended{0};
  // While this is null, a held read can end only by being given up.
  std::atomic<bool>* release = nullptr;

  // The returned function keeps a pointer to this object, so the object must outlive the reads;
  // the tests declare it before the dialog. It has to be set before the dialog is shown, because
  // showing starts the reading.
  kt::ui::ManuscriptReadAhead::Prepare Prepare() {
    return [this](const std::string& file, const std::atomic<bool>& cancel) {
      {
        std::lock_guard lock(mutex);
        // Noted before the wait, so a test can see that a read is under way while it is still
        // held.
        started << QString::fromStdString(file);
      }
      while (!cancel && !(release && *release)) std::this_thread::sleep_for(1ms);
      kt::PreparedManuscript prepared = kt::PrepareManuscript(file, cancel);
      {
        std::lock_guard lock(mutex);
        // Looks at the flag again after the real preparation, so a read given up during that step
        // is noted as well.
        if (cancel) givenUp << QString::fromStdString(file);
      }
      // A text that no test file holds: finding it in the main window proves that this result was
      // used and not a fresh read of the file.
      prepared.text = "worker's text";
      // Counted last, after the lists are up to date, so a read counted here has already been
      // noted as given up if it was.
      ++ended;
      return prepared;
    };
  }
  QStringList Started() {
    std::lock_guard lock(mutex);
    return started;
  }
  QStringList GivenUp() {
    std::lock_guard lock(mutex);
    return givenUp;
  }
};

// Finds the window that the application object opened, which the test has no other handle on. Null
// if there is none.
CMainFrame* MainFrame() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* frame = qobject_cast<CMainFrame*>(w)) return frame;
  return nullptr;
}

}  // namespace

// Two tests run the whole start-up through CKtApp, with a ModalAnswerer answering its dialogs. The
// others drive the parameter dialog directly and put a HeldPreparation in place of the real
// reading, so that they decide when a read ends.
class ManuscriptReadAheadTest : public QObject {
  Q_OBJECT

 private slots:
  void okTakesTheTextReadWhileTheFileIsTheOneRead() {
    struct Case {
      const char* name;
      std::function<bool(const std::string& path)> change;
      QString shown;
    } cases[] = {
        {"unchanged", [](const std::string&) { return true; }, QStringLiteral("甲乙丙")},
        // Only a second read would see these bytes: the text read ahead is used.
        {"rewritten keeping its length and time",
         [](const std::string& path) { return kt::RewriteKeepingItsTime(path, Gbk(QStringLiteral("丁戊己"))); },
         QStringLiteral("甲乙丙")},
        {"saved again",
         [](const std::string& path) {
           // The length stays at six bytes, so the moved modification time is the one sign that
           // the file differs from the one read.
           return kt::RewriteKeepingItsTime(path, Gbk(QStringLiteral("丁戊己"))) && kt::MoveModificationTime(path, 1);
         },
         QStringLiteral("丁戊己")},
    };
    for (const Case& c : cases) {
      WorkingFolder folder;
      folder.WriteGbk(QStringLiteral("test.txt"), QStringLiteral("甲乙丙"));
      const std::string path = folder.FilePath(QStringLiteral("test.txt")).toStdString();
      ModalAnswerer answerer;
      // A failed check inside the answer leaves only the lambda, not the test. This stays false
      // then, and the check after InitInstance reports it.
      bool changed = false;
      answerer.Then([&](QWidget* w) {
        auto* dialog = qobject_cast<CPracticeParamDlg*>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->readAhead().file(), path);
        // The file may be changed only after the read has finished; otherwise the read itself
        // could pick up the new bytes.
        QTRY_VERIFY(dialog->readAhead().finished());
        changed = c.change(path);
        Click(*dialog, Id::Ok);
      });
      CKtApp app(folder.work());
      QVERIFY2(app.InitInstance(), c.name);
      QVERIFY2(changed, c.name);
      CMainFrame* frame = MainFrame();
      QVERIFY(frame);
      const QString shown = QString::fromStdString(kt::gbk::ToUtf8(*frame->document().manuscriptText));
      QVERIFY2(shown == c.shown, qPrintable(QStringLiteral("%1: %2").arg(c.name, shown)));
    }
  }

  void aManuscriptThatCannotBeReadIsToldOfAfterOkAsBefore() {
    WorkingFolder folder;
    QFile large(folder.FilePath(QStringLiteral("test.txt")));
    // One byte over the limit, made by resizing, with no content written.
    QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(qint64(kt::kMaxMaterialFileBytes) + 1));
    large.close();
    ModalAnswerer answerer;
    QStringList shownWithTheDialog;
    answerer.Then([&](QWidget* w) {
      auto* dialog = qobject_cast<CPracticeParamDlg*>(w);
      QVERIFY(dialog);
      QTRY_VERIFY(dialog->readAhead().finished());
      QApplication::processEvents();
      // Collects the titles of other visible windows while the dialog is up. The list must stay
      // empty: the failed read is told of only after OK.
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != dialog) shownWithTheDialog << top->windowTitle();
      Click(*dialog, Id::Ok);
    });
    // Answers are used in the order queued: the message about the size, the request to choose a
    // manuscript, then the file dialog. A pending count of zero at the end shows that all three
    // appeared.
    answerer.ThenAcceptMessage();
    answerer.ThenAcceptMessage();
    answerer.ThenReject();  // the file dialog
    CKtApp app(folder.work());
    QVERIFY(app.InitInstance());
    QCOMPARE(shownWithTheDialog, QStringList());
    QCOMPARE(answerer.texts, (QStringList{QStringLiteral("文件“test.txt”太大（超过 64 MiB），没有读入。"),
                                          QStringLiteral("请选择一个练习文稿")}));
    QCOMPARE(answerer.pending(), 0);
  }

  void okWaitsForTheReadStillGoingOnAndReadsNoMore() {
    WorkingFolder folder;
    folder.WriteGbk(QStringLiteral("test.txt"), QStringLiteral("甲乙丙"));
    std::atomic<bool> release{false};
    HeldPreparation held;
    held.release = &release;
    CPracticeParamDlg dialog(folder.work());
    dialog.readAhead().prepare = held.Prepare();
    dialog.show();
    // Waits until the worker is inside the held read, so OK is clicked while the reading is
    // certainly unfinished.
    QTRY_COMPARE(held.Started().size(), 1);
    Click(dialog, Id::Ok);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The load waits quietly, then shows its progress dialog: the read ends then.
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* w) {
      QVERIFY(qobject_cast<QProgressDialog*>(w));
      release = true;
    });
    // TakeReadAhead hands the unfinished read over to the opening of the window. One start and one
    // end afterwards show that it was waited for, neither dropped nor begun again.
    std::unique_ptr<QMainWindow> window =
        kt::ui::OpenMainWindow(kt::SettingsFromDialog(dialog.values), folder.work(), dialog.TakeReadAhead());
    auto* frame = qobject_cast<CMainFrame*>(window.get());
    QVERIFY(frame);
    QCOMPARE(*frame->document().manuscriptText, std::string("worker's text"));
    QCOMPARE(held.Started().size(), 1);
    QCOMPARE(held.ended.load(), 1);
  }

  void closingTheDialogWhileItReadsStopsTheRead() {
    WorkingFolder folder;
    folder.WriteGbk(QStringLiteral("test.txt"), QStringLiteral("甲乙丙"));
    HeldPreparation held;
    auto dialog = std::make_unique<CPracticeParamDlg>(folder.work());
    dialog->readAhead().prepare = held.Prepare();
    dialog->show();
    QTRY_COMPARE(held.Started().size(), 1);
    Click(*dialog, Id::Cancel);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // With no release set, the read can end only by being cancelled. The count is compared at
    // once, without retrying, so the destructor must have waited for the worker.
    dialog.reset();
    // The dialog went only after its read had stopped.
    QCOMPARE(held.ended.load(), 1);
    QCOMPARE(held.GivenUp(), QStringList{folder.FilePath(QStringLiteral("test.txt"))});
  }

  void aChangedNameReadsTheNewManuscriptAndGivesUpTheFormer() {
    WorkingFolder folder;
    folder.WriteGbk(QStringLiteral("test.txt"), QStringLiteral("甲乙丙"));
    folder.WriteGbk(QStringLiteral("other.txt"), QStringLiteral("丁戊己"));
    const QString test = folder.FilePath(QStringLiteral("test.txt"));
    const QString other = folder.FilePath(QStringLiteral("other.txt"));
    HeldPreparation held;
    auto dialog = std::make_unique<CPracticeParamDlg>(folder.work());
    dialog->readAhead().prepare = held.Prepare();
    dialog->show();
    // The reading starts once the dialog is on the screen.
    QTRY_VERIFY(!dialog->readAhead().file().empty());
    auto nameCustomPath = [&] { static_cast<QLineEdit*>(dialog->Control(Id::CustomPath))->setText("other.txt"); };
    // Steps build on one another: each starts from the choices the former ones left, so their
    // order matters. The name typed in the third step is still there when later steps return to
    // the custom manuscript.
    struct Step {
      const char* name;
      std::function<void()> act;
      QString read;  // empty: none
    } steps[] = {
        {"opened", [] {}, test},
        {"自选文稿 without a name", [&] { Click(*dialog, Id::CustomSource); }, {}},
        {"a name given", nameCustomPath, other},
        {"自由方式", [&] { Click(*dialog, Id::Free); }, {}},
        {"对照方式", [&] { Click(*dialog, Id::Comparison); }, other},
        {"文稿方式, the same name", [&] { Click(*dialog, Id::Manuscript); }, other},
        {"简码、词组练习", [&] { Click(*dialog, Id::Drill); }, {}},
        {"文章练习", [&] { Click(*dialog, Id::Article); }, other},
        {"默认文稿", [&] { Click(*dialog, Id::DefaultSource); }, test},
    };
    QStringList started, givenUp;
    QString reading;
    for (const Step& s : steps) {
      s.act();
      // The file name changes within the click itself and is compared directly. The lists are
      // filled by the worker, so they are retried below.
      QCOMPARE(QString::fromStdString(dialog->readAhead().file()), s.read);
      // A read is given up when its file is no longer the wanted one, and one starts when a
      // different file is wanted. After "opened" the lists are test and nothing; without a name,
      // test is given up; "a name given" starts other. Going from 对照方式 to 文稿方式 keeps the same
      // file, so neither list grows.
      if (s.read != reading && !reading.isEmpty()) givenUp << reading;
      if (s.read != reading && !s.read.isEmpty()) started << s.read;
      reading = s.read;
      QTRY_COMPARE(held.Started(), started);
      QTRY_COMPARE(held.GivenUp(), givenUp);
    }
    dialog.reset();
    // Five reads were started: test, other three times, and test again. Four were given up along
    // the way, and the last ends with the dialog.
    QCOMPARE(held.ended.load(), int(started.size()));
  }
};

QTEST_MAIN(ManuscriptReadAheadTest)
#include "manuscript_read_ahead_test.moc"
