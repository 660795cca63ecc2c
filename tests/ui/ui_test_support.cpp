/*
 * Gives the window tests their surroundings: temporary folders, windows opened on them, answers to
 * modal windows and a second writer on the history file. A WorkingFolder must be alive before any
 * of the Open functions is called, since they take their folder from the newest one. ModalAnswerer
 * works from a timer, so it can answer while the code under test is blocked in a dialog's own
 * event loop.
 */
#include "ui_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QtTest>
#include <chrono>

#include "core/text/gbk.h"
#include "store/history_store.h"
#include "ui/common/file_names.h"
#include "ui/common/practice_view.h"
#include "ui/frame/main_frame.h"

namespace {
WorkingFolder* newestFolder = nullptr;
}

// The folders alive form a chain through outer_, with newestFolder at its head. The current
// directory is noted before it is changed, so the destructor can go back to it.
WorkingFolder::WorkingFolder() : previous_(QDir::currentPath()), outer_(newestFolder) {
  if (!dir_.isValid() || !elsewhere_.isValid() || !QDir::setCurrent(elsewhere_.path()))
    qFatal("no temporary working folder");
  newestFolder = this;
}

// Folders must end in the reverse order of their making, as locals do, or newestFolder would be
// set to the wrong one. The process leaves elsewhere_ here, before the members' destructors delete
// it.
WorkingFolder::~WorkingFolder() {
  newestFolder = outer_;
  QDir::setCurrent(previous_);
}

kt::WorkFolder WorkingFolder::work() const { return kt::WorkFolder(kt::ui::FileSystemPath(dir_.path())); }

kt::WorkFolder WorkingFolder::Current() {
  if (!newestFolder) qFatal("no working folder");
  return newestFolder->work();
}

void WorkingFolder::WriteGbk(const QString& name, const QString& text) const {
  QFile f(FilePath(name));
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(name));
  f.write(QByteArray::fromStdString(kt::gbk::FromUtf8(text.toStdString())));
}

DataHome::DataHome() : previous_(qgetenv("XDG_DATA_HOME")) {
  if (!dir_.isValid()) qFatal("no temporary data folder");
  qputenv("XDG_DATA_HOME", dir_.path().toUtf8());
}

// A variable that was not set comes back as an empty one, which the XDG rules treat the same.
DataHome::~DataHome() { qputenv("XDG_DATA_HOME", previous_); }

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
      // An unexpected window leaves this marker among the captions and is rejected, so the test
      // fails on its comparison and does not hang.
      captions << QStringLiteral("<not a message box: %1>").arg(w->metaObject()->className());
      static_cast<QDialog*>(w)->reject();
      return;
    }
    captions << box->windowTitle();
    texts << box->text();
    details << box->detailedText();
    box->accept();
  });
}

// Adds to captions and texts but not to details, so after a question the indexes of details no
// longer match the other two.
void ModalAnswerer::ThenAnswer(bool yes) {
  Then([this, yes](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box || !box->button(QMessageBox::Yes)) {
      captions << QStringLiteral("<not a question: %1>").arg(w->metaObject()->className());
      static_cast<QDialog*>(w)->reject();
      return;
    }
    captions << box->windowTitle();
    texts << box->text();
    box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
  });
}

void ModalAnswerer::ThenReject() {
  Then([](QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
  });
}

void ModalAnswerer::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  // last_ keeps a window from using up a second handler if its first one runs an event loop in
  // which the timer fires again.
  if (!modal || modal == last_ || handlers_.empty() || !modal->isVisible()) {
    seen_ = nullptr;
    return;
  }
  // Skip windows the test itself runs modally.
  if (modal->property("testOwned").toBool()) return;
  // Answer a window on the poll after it appeared, once its own event loop
  // runs: closing it while it is still being shown would leave that loop
  // waiting.
  if (seen_ != modal) {
    // With polls 20 ms apart, a window first seen at 40 ms is answered at 60 ms.
    seen_ = modal;
    return;
  }
  seen_ = nullptr;
  last_ = modal;
  // Taken out of the list before it runs, because a handler may itself call Then and so move the
  // vector's contents.
  Handler h = std::move(handlers_.front());
  handlers_.erase(handlers_.begin());
  h(modal);
  QTimer::singleShot(0, this, [this] { last_ = nullptr; });
}

void CommitText(QWidget* w, const QString& text) {
  QInputMethodEvent preedit(QStringLiteral("zhong"), {});
  QApplication::sendEvent(w, &preedit);
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(w, &commit);
}

std::unique_ptr<CMainFrame> OpenDrillFrame(int imeChoice, QSize size, bool fullCodes) {
  kt::PracticeSettings s;
  s.practiceKind = kt::kDrillPractice;
  s.imeChoice = imeChoice;
  s.level1 = true;
  s.fullCode = fullCodes;
  s.limitKind = kt::kNoLimit;
  auto frame = std::make_unique<CMainFrame>(s, WorkingFolder::Current());
  if (!frame->OnFileNew()) return nullptr;
  frame->resize(size);
  frame->show();
  if (!QTest::qWaitForWindowExposed(frame.get())) return nullptr;
  frame->view()->setFocus();
  return frame;
}

// Returns the first label without an accessible name, so any further label added to the status bar
// needs a name to be passed over.
QLabel* MessagePane(CMainFrame& frame) {
  // The lock lights have accessible names; the message pane has none.
  for (QLabel* label : frame.statusBar()->findChildren<QLabel*>())
    if (label->accessibleName().isEmpty()) return label;
  return nullptr;
}

// Unlike OpenDrillFrame, this neither waits until the window is exposed nor sets the focus.
std::unique_ptr<CMainFrame> OpenArticleFrame() {
  kt::PracticeSettings s;
  s.limitKind = kt::kNoLimit;
  s.manuscriptPath = "test.txt";
  auto frame = std::make_unique<CMainFrame>(s, WorkingFolder::Current());
  if (!frame->OnFileNew()) return nullptr;
  frame->show();
  return frame;
}

namespace {

// A view of type View alone on its own document of the settings' material.
template <class Alone, class View>
std::unique_ptr<Alone> OpenViewAlone(const kt::PracticeSettings& settings, QSize size) {
  // Made on the heap first, so host and panels keep their addresses while document and view are
  // built on them. The members are destroyed in reverse order: the view, then the document, then
  // the other two.
  auto alone = std::make_unique<Alone>();
  alone->doc = std::make_unique<kt::CKtDoc>(settings, alone->host, WorkingFolder::Current());
  if (!alone->doc->OnNewDocument()) return nullptr;
  alone->view = std::make_unique<View>(*alone->doc, settings, alone->panels);
  alone->view->OnInitialUpdate();
  alone->view->resize(size);
  alone->view->show();
  if (!QTest::qWaitForWindowExposed(alone->view.get())) return nullptr;
  alone->view->setFocus();
  return alone;
}

}  // namespace

std::unique_ptr<ArticleViewAlone> OpenArticleView(const kt::PracticeSettings& settings, QSize size) {
  return OpenViewAlone<ArticleViewAlone, CKtView>(settings, size);
}

std::unique_ptr<DrillViewAlone> OpenDrillView(int imeChoice, QSize size) {
  kt::PracticeSettings s;
  s.practiceKind = kt::kDrillPractice;
  s.imeChoice = imeChoice;
  s.level1 = true;
  s.limitKind = kt::kNoLimit;
  return OpenViewAlone<DrillViewAlone, CProExerciseView>(s, size);
}

// thread_ is the last member, so the mutex, the condition and the flag exist before Hold runs. The
// constructor does not wait for the lock; holding tells when it is taken.
OtherKtWriting::OtherKtWriting() : thread_([this] { Hold(); }) {}

OtherKtWriting::~OtherKtWriting() {
  LetGo();
  thread_.join();
}

void OtherKtWriting::LetGo() {
  {
    // Set under the mutex, so the change cannot fall between the waiter's look at release_ and its
    // going to sleep.
    std::lock_guard lock(mutex_);
    release_ = true;
  }
  letGo_.notify_one();
}

// The connection is opened, used and removed in this one thread, as Qt SQL requires. The inner
// block ends the query and the database object before removeDatabase, which expects none still in
// use.
void OtherKtWriting::Hold() {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-kt"));
    db.setDatabaseName(kt::HistoryStore::DefaultPath());
    QSqlQuery q(db);
    if (db.open() && q.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
      holding = true;
      std::unique_lock lock(mutex_);
      // Ends half a second before the busy timeout: were that 3000 ms, the lock would be held for
      // 2500 ms at most. A LetGo that came earlier ends the wait at once, since release_ is looked
      // at first.
      letGo_.wait_for(lock, std::chrono::milliseconds(kt::HistoryStore::kBusyTimeoutMs - 500),
                      [this] { return release_; });
      // Cleared before the COMMIT, so a false here means the lock is about to go, not that it has
      // gone.
      holding = false;
      q.exec(QStringLiteral("COMMIT"));
    }
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("other-kt"));
}
