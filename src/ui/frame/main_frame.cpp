#include "frame/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

#include "app/import_table_dlg.h"
#include "app/manuscript_file_dlg.h"
#include "app/message_box.h"
#include "article/kt_view.h"
#include "common/file_names.h"
#include "drill/pro_exercise_view.h"
#include "frame/about_dlg.h"
#include "frame/command_ids.h"
#include "frame/lock_indicators.h"
#include "frame/weak_practice.h"
#include "history/record_window.h"
#include "material/title.h"
#include "store/history_store.h"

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

std::optional<std::string> OpenTextFileDialog() {
  QString path =
      QFileDialog::getOpenFileName(nullptr, QString(), QStringLiteral("*.txt"), QStringLiteral("文本文件 (*.txt)"));
  if (path.isEmpty()) return std::nullopt;
  return kt::ui::FileSystemPath(path);
}

// Commands whose state the active view decides.
constexpr int kViewCommands[] = {
    CommandId::ChooseManuscript, CommandId::Stop,         CommandId::IgnoreErrors,   CommandId::SetLimits,
    CommandId::Restart,          CommandId::LoopPractice, CommandId::ManuscriptMode, CommandId::ComparisonMode,
    CommandId::FreeMode,         CommandId::Save,         CommandId::CodingHint,     CommandId::PracticeWeak,
    CommandId::WeightedDraw};

}  // namespace

CMainFrame::CMainFrame(const PracticeSettings& settings, QWidget* parent)
    : QMainWindow(parent), doc_(std::make_unique<CKtDoc>(settings, static_cast<DocumentHost&>(*this))) {
  setWindowIcon(QIcon(QStringLiteral(":/toolbar/kt.png")));
  BuildPanels();
  panels_ = std::make_unique<FramePanels>(statsPanel_, remainPanel_);
  history_ = std::make_unique<HistoryStore>(HistoryStore::DefaultPath(),
                                            [this](const QString& notice) { statusBar()->showMessage(notice); });
  if (settings.practiceKind == kArticlePractice) {
    auto* view = new CKtView(*doc_, settings, *panels_, this);
    view->practice().SetRunObserver(history_.get());
    view_ = view;
  } else {
    auto* view = new CProExerciseView(*doc_, settings, *panels_, this);
    view->practice().SetRunObserver(history_.get());
    view->SetMissHistory(history_.get());
    view_ = view;
  }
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
  connect(view_, &PracticeView::statusText, this, [this](const QString& text, const QString& details) {
    messagePane_->setText(text.isEmpty() ? QStringLiteral("就绪") : text);
    messagePane_->setToolTip(details);
  });
  connect(view_, &PracticeView::noticeChanged, this, qOverload<const QString&>(&CMainFrame::ShowNotice));
  UpdateCommandUI();
  view_->setFocus();
  qApp->installEventFilter(this);
  resize(800, 600);
}

CMainFrame::~CMainFrame() { qApp->removeEventFilter(this); }

QAction* CMainFrame::Action(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QAction* CMainFrame::MakeAction(int id, const QString& text, const QString& icon) {
  auto* action = new QAction(text, this);
  const CommandText texts = CommandTextOf(id);
  action->setStatusTip(texts.prompt);
  action->setToolTip(texts.tooltip);
  if (!icon.isEmpty()) action->setIcon(QIcon(QStringLiteral(":/toolbar/%1.png").arg(icon)));
  action->setObjectName(QStringLiteral("command%1").arg(id));
  connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  actions_[id] = action;
  return action;
}

void CMainFrame::BuildActions() {
  MakeAction(CommandId::ChooseManuscript, QStringLiteral("选稿(&O)..."), QStringLiteral("open"));
  MakeAction(CommandId::Save, QStringLiteral("保存(&S)"), QStringLiteral("save"));
  MakeAction(CommandId::Exit, QStringLiteral("退出(&X)"));
  MakeAction(CommandId::IgnoreErrors, QStringLiteral("不比较正误"), QStringLiteral("ignore"))->setCheckable(true);
  MakeAction(CommandId::SetLimits, QStringLiteral("时间字数设置"), QStringLiteral("limits"));
  MakeAction(CommandId::About, QStringLiteral("关于 kt(&A)..."));
  MakeAction(CommandId::Stop, QStringLiteral("停止练习"), QStringLiteral("stop"));
  MakeAction(CommandId::Restart, QStringLiteral("重新练习"), QStringLiteral("restart"));
  MakeAction(CommandId::LoopPractice, QStringLiteral("循环练习"), QStringLiteral("loop"))->setCheckable(true);
  MakeAction(CommandId::ManuscriptMode, QStringLiteral("文稿方式"), QStringLiteral("manuscript_mode"));
  MakeAction(CommandId::ComparisonMode, QStringLiteral("对照方式"), QStringLiteral("comparison_mode"));
  MakeAction(CommandId::FreeMode, QStringLiteral("自由方式"), QStringLiteral("free_mode"));
  MakeAction(CommandId::CodingHint, QStringLiteral("编码提示"))->setCheckable(true);
  MakeAction(CommandId::PracticeWeak, QStringLiteral("练习易错字词"));
  MakeAction(CommandId::WeightedDraw, QStringLiteral("易错多练"))->setCheckable(true);
}

void CMainFrame::BuildMenu() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  file->addAction(Action(CommandId::ChooseManuscript));
  file->addAction(Action(CommandId::Save));
  QAction* importTable =
      file->addAction(QStringLiteral("导入输入法码表…"), this, [this] { CImportTableDlg::Run(this); });
  importTable->setObjectName(QStringLiteral("importTable"));
  importTable->setStatusTip(QStringLiteral("从已安装的输入法码表生成练习用的六个码表"));
  file->addAction(Action(CommandId::PracticeWeak));
  file->addSeparator();
  file->addAction(Action(CommandId::Exit));
  QMenu* view = menuBar()->addMenu(QStringLiteral("查看(&V)"));
  toolBar_ = new QToolBar(QStringLiteral("工具栏"), this);
  QAction* toolbarToggle = toolBar_->toggleViewAction();
  toolbarToggle->setText(QStringLiteral("工具栏(&T)"));
  toolbarToggle->setStatusTip(CommandTextOf(CommandId::ViewToolbar).prompt);
  actions_[CommandId::ViewToolbar] = toolbarToggle;
  view->addAction(toolbarToggle);
  auto* statusToggle = new QAction(QStringLiteral("状态栏(&S)"), this);
  statusToggle->setCheckable(true);
  statusToggle->setChecked(true);
  statusToggle->setStatusTip(CommandTextOf(CommandId::ViewStatusBar).prompt);
  connect(statusToggle, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
  actions_[CommandId::ViewStatusBar] = statusToggle;
  view->addAction(statusToggle);
  view->addSeparator();
  QAction* records = view->addAction(QStringLiteral("练习记录(&R)..."));
  records->setObjectName(QStringLiteral("showRecords"));
  records->setStatusTip(QStringLiteral("查看以往练习的速度和正确率"));
  connect(records, &QAction::triggered, this, [this] { CRecordWindow(*history_, this).exec(); });
  QMenu* settings = menuBar()->addMenu(QStringLiteral("设置"));
  settings->addAction(Action(CommandId::IgnoreErrors));
  settings->addAction(Action(CommandId::SetLimits));
  // The commands of the toolbar, also for the keyboard.
  settings->addSeparator();
  for (int id : {CommandId::Stop, CommandId::Restart, CommandId::LoopPractice, CommandId::WeightedDraw})
    settings->addAction(Action(id));
  settings->addSeparator();
  for (int id : {CommandId::ManuscriptMode, CommandId::ComparisonMode, CommandId::FreeMode})
    settings->addAction(Action(id));
  settings->addSeparator();
  settings->addAction(Action(CommandId::CodingHint));
  QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
  help->addAction(Action(CommandId::About));
}

void CMainFrame::BuildToolBar() {
  toolBar_->setObjectName(QStringLiteral("toolbar"));
  toolBar_->setIconSize(QSize(32, 32));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  const int entries[] = {CommandId::ChooseManuscript,
                         CommandId::Save,
                         0,
                         CommandId::Stop,
                         CommandId::Restart,
                         0,
                         CommandId::IgnoreErrors,
                         CommandId::SetLimits,
                         CommandId::LoopPractice,
                         0,
                         CommandId::ManuscriptMode,
                         CommandId::ComparisonMode,
                         CommandId::FreeMode};
  for (int id : entries) {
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
  // The message pane: a command's prompt while it is highlighted, else "就绪".
  messagePane_ = new QLabel(QStringLiteral("就绪"), bar);
  messagePane_->setTextFormat(Qt::PlainText);
  // A long notice is cut, never widens the window.
  messagePane_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bar->addWidget(messagePane_, 1);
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
  // the command is carried out only when enabled. Keys bound to commands
  // that nothing handles are taken and nothing happens (id 0).
  const std::pair<QKeySequence, int> table[] = {
      {QKeySequence(Qt::Key_Escape), CommandId::Stop},
      {QKeySequence(Qt::CTRL | Qt::Key_O), CommandId::ChooseManuscript},
      {QKeySequence(Qt::CTRL | Qt::Key_N), CommandId::FileNew},
      {QKeySequence(Qt::CTRL | Qt::Key_S), CommandId::FileSave},  // the document has nothing to save
      {QKeySequence(Qt::CTRL | Qt::Key_P), 0},
      {QKeySequence(Qt::CTRL | Qt::Key_C), 0},
      {QKeySequence(Qt::CTRL | Qt::Key_Insert), 0},
      {QKeySequence(Qt::CTRL | Qt::Key_X), 0},
      {QKeySequence(Qt::SHIFT | Qt::Key_Delete), 0},
      {QKeySequence(Qt::CTRL | Qt::Key_V), 0},
      {QKeySequence(Qt::SHIFT | Qt::Key_Insert), 0},
      {QKeySequence(Qt::CTRL | Qt::Key_Z), 0},
      {QKeySequence(Qt::ALT | Qt::Key_Backspace), 0},
      {QKeySequence(Qt::Key_F6), 0},
      {QKeySequence(Qt::SHIFT | Qt::Key_F6), 0},
  };
  for (const auto& [key, id] : table) {
    auto* action = new QAction(this);
    action->setShortcut(key);
    if (id != 0) connect(action, &QAction::triggered, this, [this, id = id] { OnCommand(id); });
    addAction(action);
    // A menu item shows its key as its own shortcut: the item's shortcut does
    // the work while the command is enabled, the accelerator takes the key
    // while it is not, so the two never compete for one key.
    if (QAction* item = Action(id); item && id != CommandId::Save) {
      item->setShortcut(key);
      keyTakers_.push_back({item, action});
    }
  }
  // The Save item shows Ctrl+S, which is not its key: it stays disabled, so
  // its shortcut never competes with the accelerator.
  Action(CommandId::Save)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
}

void CMainFrame::UpdateCommandUI() {
  for (int id : kViewCommands) {
    QAction* action = Action(id);
    const CommandState state = view_->QueryCommand(id);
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
    case CommandId::FileNew: OnFileNew(); break;
    case CommandId::FileSave: break;
    case CommandId::PracticeWeak:
      if (view_->QueryCommand(id).enabled) PracticeWeakItems(this, *doc_, *view_, *history_, practiceKind_);
      break;
    default:
      // A disabled command is not carried out, whatever asked for it.
      if (view_->QueryCommand(id).handled && view_->QueryCommand(id).enabled) view_->RunCommand(id);
      break;
  }
  UpdateCommandUI();
}

bool CMainFrame::OnFileNew() {
  doc_->SetTitle(std::string(kUntitled));
  if (!doc_->OnNewDocument()) return false;
  view_->OnInitialUpdate();
  UpdateCommandUI();
  return true;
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

std::optional<std::string> CMainFrame::AskForManuscriptFile() { return OpenTextFileDialog(); }

std::optional<std::string> CMainFrame::ChooseManuscriptFile() {
  std::optional<QString> chosen = CManuscriptFileDlg::Choose();
  if (!chosen) return std::nullopt;
  return kt::ui::FileSystemPath(*chosen);
}

void CMainFrame::UpdateAllViews() { view_->OnUpdate(); }

void CMainFrame::TitleChanged(const std::string& title) { setWindowTitle(QString::fromStdString(FrameCaption(title))); }

void CMainFrame::ShowNotice(const QString& text) {
  if (!messagePane_) return;
  messagePane_->setText(text.isEmpty() ? QStringLiteral("就绪") : text);
}

QString CMainFrame::Notice() const { return messagePane_ ? messagePane_->text() : QString(); }

void CMainFrame::ShowNotice(const std::string& text) { ShowNotice(QString::fromStdString(text)); }
