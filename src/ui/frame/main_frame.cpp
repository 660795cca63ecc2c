#include "frame/main_frame.h"

#include <QAction>
#include <QFileDialog>
#include <QMenuBar>

#include "app/message_box.h"
#include "article/kt_view.h"
#include "drill/pro_exercise_view.h"
#include "material/title.h"

using namespace kt;

namespace {

std::optional<std::string> OpenTextFileDialog() {
  QString path = QFileDialog::getOpenFileName(nullptr, QString(), QStringLiteral("*.txt"),
                                              QStringLiteral("文本文件 (*.txt)"));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

}  // namespace

CMainFrame::CMainFrame(const PracticeSettings& settings, QWidget* parent)
    : QMainWindow(parent), doc_(std::make_unique<CKtDoc>(settings, static_cast<DocumentHost&>(*this))) {
  if (settings.practiceKind == kArticlePractice)
    view_ = new CKtView(*doc_, settings, this);
  else
    view_ = new CProExerciseView(*doc_, this);
  setCentralWidget(view_);
  view_->setFocus();
  BuildMenu();
  resize(800, 600);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::BuildMenu() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  QAction* choose = file->addAction(QStringLiteral("选稿(&O)..."));
  choose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  choose->setStatusTip(QStringLiteral("打开一个现有文稿"));
  choose->setEnabled(dynamic_cast<CKtView*>(view_) != nullptr);
  connect(choose, &QAction::triggered, this, [this] { doc_->OnChooseManuscript(); });
  file->addSeparator();
  QAction* quit = file->addAction(QStringLiteral("退出(&X)"));
  quit->setStatusTip(QStringLiteral("退出应用程序；提示保存文档"));
  connect(quit, &QAction::triggered, this, &QWidget::close);

  // Ctrl+N runs the new-document step again; it has no menu item.
  auto* renew = new QAction(this);
  renew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  connect(renew, &QAction::triggered, this, [this] { OnFileNew(); });
  addAction(renew);
}

bool CMainFrame::OnFileNew() {
  doc_->SetTitle(std::string(kUntitled));
  if (!doc_->OnNewDocument()) return false;
  view_->OnInitialUpdate();
  return true;
}

void CMainFrame::ShowMessage(const std::string& text) {
  kt::ui::ShowAppMessage(isVisible() ? this : nullptr, QString::fromStdString(text));
}

std::optional<std::string> CMainFrame::AskForManuscriptFile() { return OpenTextFileDialog(); }

std::optional<std::string> CMainFrame::ChooseManuscriptFile() { return OpenTextFileDialog(); }

void CMainFrame::UpdateAllViews() { view_->OnUpdate(); }

void CMainFrame::TitleChanged(const std::string& title) {
  setWindowTitle(QString::fromStdString(FrameCaption(title)));
}
