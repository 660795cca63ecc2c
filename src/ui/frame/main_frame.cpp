#include "ui/frame/main_frame.h"

#include "ui/common/record_module.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "core/material/title.h"
#include "core/practice/practice_figures.h"
#include "store/history_recorder.h"
#include "store/history_store.h"
#include "ui/common/class_link.h"
#include "ui/common/command_table.h"
#include "ui/common/file_names.h"
#include "ui/common/manuscript_file_dlg.h"
#include "ui/common/manuscript_read_ahead.h"
#include "ui/common/message_box.h"
#include "ui/common/practice_view.h"
#include "ui/common/progress_run.h"
#include "ui/common/windows.h"
#include "ui/frame/about_dlg.h"
#include "ui/frame/guide_window.h"
#include "ui/frame/import_table_dlg.h"
#include "ui/frame/lock_indicators.h"
#include "ui/frame/status_line.h"
#include "ui/frame/weak_practice.h"

using namespace kt;

namespace {

// The panels have no caption; a thin gripper is what the user drags them by
// to another edge or out of the window.
class PanelGrip : public QWidget {
 public:
  explicit PanelGrip(QWidget* parent) : QWidget(parent) {
    setFixedHeight(7);
    setCursor(Qt::SizeAllCursor);
    setToolTip(QStringLiteral("拖动以移动面板"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QPalette& p = palette();
    for (int x = 3; x + 2 < width() - 3; x += 4) {
      painter.fillRect(x, 2, 2, 2, p.color(QPalette::Dark));
      painter.fillRect(x + 1, 3, 1, 1, p.color(QPalette::Light));
    }
  }
};

// The plain file dialog for a manuscript, in the working folder.
std::optional<QString> OpenTextFileDialog(const WorkFolder& folder) {
  QString path = QFileDialog::getOpenFileName(nullptr, QString(), ui::PathFromFileSystem(folder.FileIn("*.txt")),
                                              QStringLiteral("文本文件 (*.txt)"));
  if (path.isEmpty()) return std::nullopt;
  return path;
}

// Tells each finished run to the history and to the class's link.
class RunsToHistoryAndClass : public RunObserver {
 public:
  RunsToHistoryAndClass(RunObserver& history, kt::ui::ClassLink& link) : history_(history), link_(link) {}
  void RunFinished(const RunRecord& run) override {
    history_.RunFinished(run);
    link_.RunFinished(run);
  }

 private:
  RunObserver& history_;
  kt::ui::ClassLink& link_;
};

}  // namespace

CMainFrame::CMainFrame(const PracticeSettings& settings, const WorkFolder& folder, QWidget* parent)
    : QMainWindow(parent),
      askForManuscriptFile([folder] { return OpenTextFileDialog(folder); }),
      doc_(std::make_unique<CKtDoc>(settings, static_cast<DocumentHost&>(*this), folder)) {
  setWindowIcon(QIcon(QStringLiteral(":/toolbar/kt.png")));
  BuildPanels();
  panels_ = std::make_unique<FramePanels>(statsPanel_, remainPanel_);
  // The window's own connection reads the history (the record window, the
  // misses) with only a check of the header; finished runs are recorded on
  // the recorder's thread, which checks the whole file.
  history_ = std::make_unique<HistoryStore>(
      HistoryStore::DefaultPath(), [this](const QString& notice) { statusLine_->ShowNotice(notice); },
      HistoryStore::Check::Header);
  recorder_ = std::make_unique<HistoryRecorder>(HistoryStore::DefaultPath());
  connect(recorder_.get(), &HistoryRecorder::noticeGiven, this,
          [this](const QString& notice) { statusLine_->ShowNotice(notice); });
  classLink_ = std::make_unique<kt::ui::ClassLink>(folder);
  classLink_->askPassword = [this](const std::string& login) { return kt::ui::AskClassPassword(this, login); };
  connect(classLink_.get(), &kt::ui::ClassLink::noticeGiven, this,
          [this](const QString& notice, const QString& details) { statusLine_->ShowNotice(notice, details); });
  runs_ = std::make_unique<RunsToHistoryAndClass>(*recorder_, *classLink_);
  view_ = kt::ui::MakePracticeView(*doc_, settings, *panels_, runs_.get(), history_.get(), this);
  practiceKind_ = settings.practiceKind;
  setCentralWidget(view_);
  BuildActions();
  BuildMenu();
  BuildToolBar();
  BuildStatusBar();
  BuildAccelerators();
  addDockWidget(Qt::TopDockWidgetArea, remainDock_);
  addDockWidget(Qt::RightDockWidgetArea, statsDock_);
  ResetStatsPanel(*panels_);
  connect(view_, &PracticeView::commandStatesChanged, this, &CMainFrame::UpdateCommandUI);
  connect(view_, &PracticeView::statusLineChanged, this,
          [this](const QString& text, const QString& details) { statusLine_->ShowViewLine(text, details); });
  connect(view_, &PracticeView::runStarted, this, [this] { statusLine_->RunStarted(); });
  connect(view_, &PracticeView::noticeGiven, this, [this](const QString& text) { statusLine_->ShowNotice(text); });
  UpdateCommandUI();
  view_->setFocus();
  qApp->installEventFilter(this);
  resize(800, 600);
  // Results a class test left waiting go once the window is up.
  if (classLink_->known() && classLink_->Waiting() > 0)
    QTimer::singleShot(0, classLink_.get(), [link = classLink_.get()] { link->SendWaiting(true); });
}

CMainFrame::~CMainFrame() {
  qApp->removeEventFilter(this);
  // An open record window reads the history and follows the recorder: it
  // goes before they do.
  delete findChild<QWidget*>(QString::fromLatin1(kRecordWindowName), Qt::FindDirectChildrenOnly);
  // A course's progress since its last recorded run, while the history is here.
  if (kt::CourseSession* course = view_ ? view_->course() : nullptr) course->KeepProgress();
}

QAction* CMainFrame::Action(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::BuildActions() {
  toolBar_ = new QToolBar(QStringLiteral("工具栏"), this);
  for (const CommandInfo& c : Commands()) {
    if (!c.caption) continue;
    // The toolbar's own toggle shows and hides it; the rest are ours.
    QAction* action = c.id == CommandId::ViewToolbar ? toolBar_->toggleViewAction() : new QAction(this);
    action->setText(QString::fromUtf8(c.caption));
    const CommandText texts = CommandTextOf(c.id);
    action->setStatusTip(texts.prompt);
    action->setToolTip(texts.tooltip);
    if (c.icon) action->setIcon(QIcon(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(c.icon))));
    action->setObjectName(c.objectName ? QString::fromUtf8(c.objectName) : QStringLiteral("command%1").arg(c.id));
    if (c.id != CommandId::ViewToolbar) action->setCheckable(c.checkable);
    actions_[c.id] = action;
  }
  QAction* statusToggle = Action(CommandId::ViewStatusBar);
  statusToggle->setChecked(true);
  connect(statusToggle, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
  for (const CommandInfo& c : Commands()) {
    if (c.caption && c.id != CommandId::ViewToolbar && c.id != CommandId::ViewStatusBar)
      connect(Action(c.id), &QAction::triggered, this, [this, id = c.id] { OnCommand(id); });
  }
}

void CMainFrame::BuildMenu() {
  for (const MenuLayout& layout : MenuBarLayout()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(layout.title));
    for (int id : layout.entries) {
      if (id == 0)
        menu->addSeparator();
      else
        menu->addAction(Action(id));
    }
  }
}

void CMainFrame::BuildToolBar() {
  toolBar_->setObjectName(QStringLiteral("toolbar"));
  toolBar_->setIconSize(QSize(32, 32));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (int id : ToolBarLayout()) {
    if (id == 0)
      toolBar_->addSeparator();
    else
      toolBar_->addAction(Action(id));
  }
  addToolBar(Qt::TopToolBarArea, toolBar_);
  // Save has no prompt or tooltip: its button shows none.
  toolBar_->widgetForAction(Action(CommandId::Save))->installEventFilter(this);
}

void CMainFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  statusLine_ = std::make_unique<StatusLine>(bar);
  auto indicator = [bar](const char* text) {
    auto* label = new QLabel(bar);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString::fromUtf8(text)) + 8);
    label->setAlignment(Qt::AlignCenter);
    bar->addPermanentWidget(label);
    return label;
  };
  capsLabel_ = indicator("大写");
  numLabel_ = indicator("数字");
  scrollLabel_ = indicator("滚动");
  UpdateLockIndicators();
}

void CMainFrame::BuildPanels() {
  statsPanel_ = MakeStatsPanel(nullptr);
  remainPanel_ = MakeRemainPanel(nullptr);
  auto dock = [this](QWidget* panel, const QString& name) {
    auto* d = new QDockWidget(name, this);
    d->setObjectName(name);
    d->setWidget(panel);
    d->setAllowedAreas(Qt::AllDockWidgetAreas);
    d->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    d->setTitleBarWidget(new PanelGrip(d));
    return d;
  };
  remainDock_ = dock(remainPanel_, QStringLiteral("RemainPanel"));
  statsDock_ = dock(statsPanel_, QStringLiteral("StatsPanel"));
}

void CMainFrame::BuildAccelerators() {
  // An accelerator always takes its key, also while its command is disabled;
  // the command is carried out only when enabled. Some keys are taken and
  // nothing happens.
  auto accelerator = [this](const char* keyText, int id) {
    const QKeySequence key = QKeySequence::fromString(QString::fromLatin1(keyText), QKeySequence::PortableText);
    auto* action = new QAction(this);
    action->setShortcut(key);
    if (id != 0) connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    addAction(action);
    // A menu item shows its key as its own shortcut: the item's shortcut does
    // the work while the command is enabled, the accelerator takes the key
    // while it is not, so the two never compete for one key.
    if (QAction* item = Action(id)) {
      item->setShortcut(key);
      keyTakers_.push_back({item, action});
    }
  };
  for (const CommandInfo& c : Commands()) {
    if (c.key) accelerator(c.key, c.id);
    // A key the item shows but is not its own: the item stays disabled, so
    // its shortcut never competes with the accelerator of that key.
    if (c.shownKey)
      Action(c.id)->setShortcut(QKeySequence::fromString(QString::fromLatin1(c.shownKey), QKeySequence::PortableText));
  }
  for (const char* key : KeysTakenForNothing()) accelerator(key, 0);
}

void CMainFrame::UpdateCommandUI() {
  for (const CommandInfo& c : Commands()) {
    QAction* action = Action(c.id);
    if (!action || c.handlers == kFrame) continue;
    // The view decides the commands it handles; nobody handles the rest.
    const CommandState state = (c.handlers & kBothViews) ? view_->QueryCommand(c.id) : CommandState{};
    action->setEnabled(state.handled && state.enabled);
    if (action->isCheckable()) action->setChecked(state.checked);
  }
  for (const auto& [item, taker] : keyTakers_) taker->setEnabled(!item->isEnabled());
}

void CMainFrame::OnCommand(int id) {
  switch (id) {
    case CommandId::ChooseManuscript:
      if (view_->QueryCommand(id).enabled) doc_->OnChooseManuscript();
      break;
    case CommandId::Exit: close(); break;
    case CommandId::About: {
      CAboutDlg about(this);
      about.exec();
      break;
    }
    case CommandId::Guide: CGuideWindow::Show(this); break;
    case CommandId::ImportTable: CImportTableDlg::Run(doc_->folder(), history_.get(), this); break;
    case CommandId::ShowRecords:
      // At once: a run just finished shows when the recorder has written it.
      kt::ui::ShowRecordWindow(*history_, *recorder_, doc_->folder(), this);
      break;
    case CommandId::Course: kt::ui::OpenCourse(this, *view_, *history_, *recorder_, practiceKind_); break;
    case CommandId::CourseProgress: kt::ui::ShowCourseProgress(this, *view_, *history_); break;
    case CommandId::CourseTarget: kt::ui::AskCourseTargetSpeed(this, *view_, *history_); break;
    case CommandId::FileNew: OnFileNew(); break;
    case CommandId::UploadResults:
      if (classLink_->known())
        classLink_->SendWaiting();
      else
        statusLine_->ShowNotice(QStringLiteral("还没有参加过班级测验：用 kt --class 连接班级服务器后才能上传成绩。"));
      break;
    case CommandId::FileSave: break;
    case CommandId::PracticeWeak:
    case CommandId::PracticeSlow:
      // The weak items include the runs just finished: the command goes on
      // once they are recorded, the window free meanwhile.
      if (weakAsked_) break;
      weakAsked_ = true;
      AfterRecording([this, id] {
        weakAsked_ = false;
        if (view_->QueryCommand(id).enabled)
          PracticeWeakItems(this, *doc_, *view_, *history_, practiceKind_,
                            id == CommandId::PracticeSlow ? WeakKind::Slowest : WeakKind::MostMissed);
        UpdateCommandUI();
      });
      break;
    default:
      // The view checks the command and tells the frame of the new states.
      view_->RunCommand(id);
      return;
  }
  UpdateCommandUI();
}

void CMainFrame::AfterRecording(std::function<void()> then) {
  if (recorder_->Idle()) return then();
  // The recorder's signal is emitted on this thread, after this connection;
  // one posted before a run queued since is not that run's, hence the second
  // look.
  connect(
      recorder_.get(), &HistoryRecorder::allRecorded, this,
      [this, then = std::move(then)]() mutable { AfterRecording(std::move(then)); }, Qt::SingleShotConnection);
}

bool CMainFrame::OnFileNew() { return OnFileNew(nullptr); }

bool CMainFrame::OnFileNew(std::unique_ptr<kt::ui::ManuscriptReadAhead> readAhead) {
  doc_->SetTitle(std::string(kUntitled));
  readAhead_ = std::move(readAhead);
  const bool made = doc_->OnNewDocument();
  readAhead_.reset();
  if (!made) return false;
  view_->OnInitialUpdate();
  UpdateCommandUI();
  return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (view_ && !view_->EndRunForExit()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && watched == toolBar_->widgetForAction(Action(CommandId::Save))) return true;
  // The lights change only with a lock key, or while the window was away;
  // reading them asks the X server, so not on every key.
  if (event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == QApplication::focusWidget() &&
        (key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock))
      UpdateLockIndicators();
  } else if (event->type() == QEvent::WindowActivate && watched == this) {
    UpdateLockIndicators();
  }
  return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::UpdateLockIndicators() {
  const LockState locks = ReadLockState();
  // A light that is off shows nothing and is named nothing.
  auto show = [](QLabel* label, bool on, const char* text) {
    const QString caption = on ? QString::fromUtf8(text) : QString();
    label->setText(caption);
    label->setAccessibleName(caption);
  };
  show(capsLabel_, locks.caps, "大写");
  show(numLabel_, locks.num, "数字");
  show(scrollLabel_, locks.scroll, "滚动");
}

void CMainFrame::ShowMessage(const std::string& text) {
  kt::ui::ShowAppMessage(isVisible() ? this : nullptr, QString::fromStdString(text));
}

void CMainFrame::ShowFileError(const std::string& text) {
  kt::ui::ShowAppMessage(isVisible() ? this : nullptr, QString::fromStdString(text), QMessageBox::Critical);
}

std::optional<std::string> CMainFrame::AskForManuscriptFile() {
  std::optional<QString> chosen = askForManuscriptFile();
  if (!chosen) return std::nullopt;
  return kt::ui::FileSystemPath(*chosen);
}

std::optional<std::string> CMainFrame::ChooseManuscriptFile() {
  std::optional<QString> chosen = CManuscriptFileDlg::Choose(doc_->folder());
  if (!chosen) return std::nullopt;
  return kt::ui::FileSystemPath(*chosen);
}

void CMainFrame::UpdateAllViews() { view_->OnUpdate(); }

kt::PreparedManuscript CMainFrame::RunManuscriptLoad(const kt::ManuscriptLoad& load) {
  kt::PreparedManuscript prepared;
  const bool cancelled = kt::ui::RunWithProgress(isVisible() ? this : nullptr, QStringLiteral("正在读入文稿……"),
                                                 [&](const std::atomic<bool>& cancel) { prepared = load(cancel); });
  // A Cancel pressed as the last step ended still leaves the material as it was.
  prepared.cancelled = prepared.cancelled || cancelled;
  return prepared;
}

std::optional<kt::PreparedManuscript> CMainFrame::TakeReadAhead(const std::string& file,
                                                                const std::atomic<bool>& cancel) {
  if (!readAhead_) return std::nullopt;
  return readAhead_->Take(file, cancel);
}

void CMainFrame::TitleChanged(const std::string& title) { setWindowTitle(QString::fromStdString(FrameCaption(title))); }

QLabel* CMainFrame::messagePane() const { return statusLine_->pane(); }

void CMainFrame::ShowNotice(const std::string& text) { statusLine_->ShowNotice(QString::fromStdString(text)); }
