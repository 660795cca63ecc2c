#include "ui/frame/import_table_dlg.h"

#include "ui/common/file_names.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <cstdlib>
#include <filesystem>

#include "core/material/title.h"
#include "core/tables/isolated_read.h"
#include "ui/common/course_import.h"
#include "ui/common/message_box.h"
#include "ui/common/progress_run.h"

using namespace kt;

namespace {

enum Column { kFileColumn, kNameColumn, kFormatColumn, kCountColumn, kSizeColumn };

// A damaged table's row says so in this colour.
const QColor kDamagedColour(0xB0, 0x00, 0x00);

// A file's size as the list shows it, in KB or MB.
QString SizeText(std::uint64_t bytes) {
  if (bytes < 1024 * 1024) return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
  return QStringLiteral("%1 MB").arg(static_cast<double>(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

// The name and file of a table, each whole in the tooltip of both columns.
void SetNameAndFile(QTreeWidgetItem* item, const QString& name, const QString& file) {
  item->setText(kNameColumn, name);
  item->setText(kFileColumn, file);
  const QString tip = name.isEmpty() ? file : name + QLatin1Char('\n') + file;
  item->setToolTip(kNameColumn, tip);
  item->setToolTip(kFileColumn, tip);
}

// A row as the list shows it before the table is read: its file, format
// and size.
void AddRow(QTreeWidget* list, const FoundTable& table, const QString& file) {
  auto* item = new QTreeWidgetItem(list);
  SetNameAndFile(item, QString(), file);
  item->setText(kFormatColumn, QString::fromUtf8(FormatName(table.format)));
  item->setText(kCountColumn, QStringLiteral("…"));
  item->setTextAlignment(kCountColumn, Qt::AlignRight | Qt::AlignVCenter);
  item->setText(kSizeColumn, SizeText(table.bytes));
  item->setTextAlignment(kSizeColumn, Qt::AlignRight | Qt::AlignVCenter);
}

QString Caption() { return QString::fromUtf8(kAppTitle.data(), kAppTitle.size()); }

}  // namespace

CImportTableDlg::CImportTableDlg(std::vector<FoundTable> tables, const std::string& folder, QWidget* parent)
    : QDialog(parent), tables_(std::move(tables)), folder_(folder), shownFolder_(kt::ui::PathFromFileSystem(folder)) {
  setWindowTitle(QStringLiteral("导入输入法码表"));
  setAccessibleName(windowTitle());
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(QStringLiteral("选择一个已安装的输入法码表，由它生成六个练习码表，存入“%1”：")
                               .arg(QDir::toNativeSeparators(QDir(shownFolder_).absolutePath())),
                           this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  list_ = new QTreeWidget(this);
  list_->setAccessibleName(QStringLiteral("码表"));
  list_->setHeaderLabels({QStringLiteral("文件"), QStringLiteral("名称"), QStringLiteral("格式"),
                          QStringLiteral("词条数"), QStringLiteral("大小")});
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // A table is chosen by its name: that column is as wide as the longest
  // name, and the file takes the room left, cut in the middle so that its
  // folder's start and its file name both show (the tooltip has it whole).
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionResizeMode(kFileColumn, QHeaderView::Stretch);
  list_->header()->setSectionResizeMode(kNameColumn, QHeaderView::ResizeToContents);
  list_->header()->setSectionResizeMode(kFormatColumn, QHeaderView::ResizeToContents);
  list_->header()->setSectionResizeMode(kCountColumn, QHeaderView::ResizeToContents);
  list_->header()->setSectionResizeMode(kSizeColumn, QHeaderView::ResizeToContents);
  list_->setTextElideMode(Qt::ElideMiddle);
  for (const FoundTable& t : tables_) AddRow(list_, t, QString::fromStdString(t.path));
  layout->addWidget(list_, 1);
  emptyNote_ =
      new QLabel(QStringLiteral("没有找到已安装的码表。可以安装 libime-data、ibus-table-wubi 或 rime-data-wubi "
                                "等软件包，或用“其他文件…”选择一个码表文件。"),
                 this);
  emptyNote_->setWordWrap(true);
  emptyNote_->setVisible(tables_.empty());
  layout->addWidget(emptyNote_);

  auto* buttons = new QDialogButtonBox(this);
  importButton_ = buttons->addButton(QStringLiteral("导入"), QDialogButtonBox::AcceptRole);
  importButton_->setEnabled(false);
  QPushButton* other = buttons->addButton(QStringLiteral("其他文件…"), QDialogButtonBox::ActionRole);
  buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(importButton_, &QPushButton::clicked, this, &CImportTableDlg::ImportSelected);
  connect(other, &QPushButton::clicked, this, &CImportTableDlg::AddOtherFile);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QTreeWidget::itemSelectionChanged, this,
          [this] { importButton_->setEnabled(!list_->selectedItems().isEmpty()); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &CImportTableDlg::ImportSelected);
  resize(720, 360);

  // The list shows at once from the files' names and sizes; the names and
  // counts come from reading each table away from the window's thread, in
  // the table reader, so that a damaged table costs its row and no more.
  connect(&counter_, &QFutureWatcher<Count>::finished, this, &CImportTableDlg::ShowCount);
  CountNext();
}

CImportTableDlg::~CImportTableDlg() {
  stopCount_ = true;
  counter_.waitForFinished();
}

void CImportTableDlg::Run(const kt::WorkFolder& folder, kt::HistoryStore* history, QWidget* parent) {
  CImportTableDlg dialog(FindTables(FrameworkTableFolders(kt::ui::EnvironmentValue)), folder.path(), parent);
  dialog.SetHistory(history);
  dialog.exec();
}

void CImportTableDlg::CountNext() {
  if (counting_ || next_ >= tables_.size()) return;
  counting_ = true;
  const FoundTable table = tables_[next_];
  counter_.setFuture(QtConcurrent::run([table, stop = &stopCount_] {
    Count count;
    SourceTable source;
    count.read = ReadSourceTable(table.path, table.format, source, ReadingUntil(*stop));
    count.name = source.name;
    count.entries = source.entries.size();
    return count;
  }));
}

void CImportTableDlg::ShowCount() {
  counting_ = false;
  const Count count = counter_.result();
  QTreeWidgetItem* item = list_->topLevelItem(static_cast<int>(next_));
  ++next_;
  if (!count.read.ok) {
    // A table the reader could not finish is damaged; one it refused is
    // not one it can read.
    const bool damaged = count.read.error == DamagedTableMessage(tables_[next_ - 1].path);
    item->setText(kCountColumn, damaged ? QStringLiteral("已损坏") : QStringLiteral("读不出"));
    item->setToolTip(kCountColumn, QString::fromStdString(count.read.error));
    if (damaged)
      for (int column = 0; column < list_->columnCount(); ++column) item->setForeground(column, kDamagedColour);
  } else {
    SetNameAndFile(item, QString::fromStdString(count.name), item->text(kFileColumn));
    item->setText(kCountColumn, QString::number(count.entries));
  }
  CountNext();
}

void CImportTableDlg::AddOtherFile() {
  const QString path =
      QFileDialog::getOpenFileName(this, QStringLiteral("选择码表文件"), shownFolder_,
                                   QStringLiteral("输入法码表 (*.dict.yaml *.dict *.db *.txt);;所有文件 (*)"));
  if (path.isEmpty()) return;
  const std::string file = kt::ui::FileSystemPath(path);
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
  tables_.push_back({file, FormatOfPath(file), ec ? 0 : bytes});
  AddRow(list_, tables_.back(), path);
  emptyNote_->hide();
  list_->setCurrentItem(list_->topLevelItem(list_->topLevelItemCount() - 1));
  CountNext();
}

void CImportTableDlg::ImportSelected() {
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) return;
  const FoundTable& t = tables_[static_cast<size_t>(list_->indexOfTopLevelItem(selected.first()))];
  auto confirm = [this](const std::vector<std::string>& existing) {
    QString names;
    for (const std::string& name : existing) names += QStringLiteral("\n    ") + QString::fromStdString(name);
    QMessageBox box(QMessageBox::Question, Caption(),
                    QStringLiteral("“%1”中已有这些码表，导入后将被替换：%2\n\n替换它们吗？")
                        .arg(QDir::toNativeSeparators(QDir(shownFolder_).absolutePath()), names),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  };
  // The table is read away from the window's thread, with a 取消 that ends
  // the reader; the question and the writing come after, on this thread.
  SourceTable source;
  SourceRead read;
  ui::RunWithProgress(this, QStringLiteral("正在读取码表……"), [&](const std::atomic<bool>& cancel) {
    read = ReadSourceTable(t.path, t.format, source, ReadingUntil(cancel));
  });
  if (read.cancelled) {
    outcome_ = ImportOutcome{};
    outcome_.status = ImportOutcome::Cancelled;
    return;
  }
  if (!read.ok) {
    outcome_ = ImportOutcome{};
    outcome_.message = read.error;
  } else {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    outcome_ = ImportReadTable(t.path, std::move(source), folder_, [&](const std::vector<std::string>& existing) {
      QApplication::restoreOverrideCursor();
      const bool yes = confirm(existing);
      QApplication::setOverrideCursor(Qt::WaitCursor);
      return yes;
    });
    QApplication::restoreOverrideCursor();
  }
  QString message = QString::fromStdString(outcome_.message);
  if (outcome_.status == ImportOutcome::Imported && history_)
    message += QLatin1Char('\n') + kt::ui::SaveCourseOfImport(*history_, outcome_, t.path);
  switch (outcome_.status) {
    case ImportOutcome::Imported:
      ui::ShowAppMessage(this, message + QStringLiteral("\n新的码表在下次开始练习（或 Ctrl+N）时读入。"),
                         QMessageBox::NoIcon, QString::fromStdString(outcome_.details));
      accept();
      break;
    case ImportOutcome::Cancelled: break;
    case ImportOutcome::Failed: ui::ShowAppMessage(this, message, QMessageBox::Warning); break;
  }
}
