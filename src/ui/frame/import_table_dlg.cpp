#include "ui/frame/import_table_dlg.h"

#include "ui/common/file_names.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdlib>

#include "core/material/title.h"
#include "ui/common/course_import.h"
#include "ui/common/message_box.h"

using namespace kt;

namespace {

enum Column { kFileColumn, kNameColumn, kFormatColumn, kCountColumn };

QString Caption() { return QString::fromUtf8(kAppTitle.data(), kAppTitle.size()); }

// The name and file of a table, each whole in the tooltip of both columns.
void SetNameAndFile(QTreeWidgetItem* item, const QString& name, const QString& file) {
  item->setText(kNameColumn, name);
  item->setText(kFileColumn, file);
  const QString tip = name.isEmpty() ? file : name + QLatin1Char('\n') + file;
  item->setToolTip(kNameColumn, tip);
  item->setToolTip(kFileColumn, tip);
}

}  // namespace

CImportTableDlg::CImportTableDlg(std::vector<FoundTable> tables, const QString& folder, QWidget* parent)
    : QDialog(parent), tables_(std::move(tables)), folder_(folder) {
  setWindowTitle(QStringLiteral("导入输入法码表"));
  setAccessibleName(windowTitle());
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(QStringLiteral("选择一个已安装的输入法码表，由它生成六个练习码表，存入“%1”：")
                               .arg(QDir::toNativeSeparators(QDir(folder_).absolutePath())),
                           this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  list_ = new QTreeWidget(this);
  list_->setAccessibleName(QStringLiteral("码表"));
  list_->setHeaderLabels(
      {QStringLiteral("文件"), QStringLiteral("名称"), QStringLiteral("格式"), QStringLiteral("词条数")});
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
  list_->setTextElideMode(Qt::ElideMiddle);
  for (const FoundTable& t : tables_) {
    auto* item = new QTreeWidgetItem(list_);
    SetNameAndFile(item, QString(), QString::fromStdString(t.path));
    item->setText(kFormatColumn, QString::fromUtf8(FormatName(t.format)));
    item->setText(kCountColumn, QStringLiteral("…"));
    item->setTextAlignment(kCountColumn, Qt::AlignRight | Qt::AlignVCenter);
  }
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

  // Reading a table for its name and count takes a moment: one table per
  // turn of the event loop, so the list shows at once.
  counter_ = new QTimer(this);
  counter_->setInterval(0);
  connect(counter_, &QTimer::timeout, this, &CImportTableDlg::CountNext);
  if (!tables_.empty()) counter_->start();
}

void CImportTableDlg::Run(const kt::WorkFolder& folder, kt::HistoryStore* history, QWidget* parent) {
  CImportTableDlg dialog(FindTables(FrameworkTableFolders(kt::ui::EnvironmentValue)),
                         kt::ui::PathFromFileSystem(folder.path()), parent);
  dialog.SetHistory(history);
  dialog.exec();
}

void CImportTableDlg::CountNext() {
  if (next_ >= tables_.size()) {
    counter_->stop();
    return;
  }
  const FoundTable& t = tables_[next_];
  QTreeWidgetItem* item = list_->topLevelItem(static_cast<int>(next_));
  ++next_;
  SourceTable table;
  const SourceRead read = ReadSourceTable(t.path, t.format, table);
  if (!read.ok) {
    item->setText(kCountColumn, QStringLiteral("读不出"));
    item->setToolTip(kCountColumn, QString::fromStdString(read.error));
    return;
  }
  SetNameAndFile(item, QString::fromStdString(table.name), item->text(kFileColumn));
  item->setText(kCountColumn, QString::number(table.entries.size()));
}

void CImportTableDlg::AddOtherFile() {
  const QString path =
      QFileDialog::getOpenFileName(this, QStringLiteral("选择码表文件"), folder_,
                                   QStringLiteral("输入法码表 (*.dict.yaml *.dict *.db *.txt);;所有文件 (*)"));
  if (path.isEmpty()) return;
  tables_.push_back({kt::ui::FileSystemPath(path), FormatOfPath(kt::ui::FileSystemPath(path))});
  auto* item = new QTreeWidgetItem(list_);
  SetNameAndFile(item, QString(), path);
  item->setText(kFormatColumn, QString::fromUtf8(FormatName(tables_.back().format)));
  item->setText(kCountColumn, QStringLiteral("…"));
  emptyNote_->hide();
  list_->setCurrentItem(item);
  counter_->start();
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
                        .arg(QDir::toNativeSeparators(QDir(folder_).absolutePath()), names),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  outcome_ =
      ImportTable(t.path, t.format, kt::ui::FileSystemPath(folder_), [&](const std::vector<std::string>& existing) {
        QApplication::restoreOverrideCursor();
        const bool yes = confirm(existing);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return yes;
      });
  QString message = QString::fromStdString(outcome_.message);
  if (outcome_.status == ImportOutcome::Imported && history_)
    message += QLatin1Char('\n') + kt::ui::SaveCourseOfImport(*history_, outcome_, t.path);
  QApplication::restoreOverrideCursor();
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
