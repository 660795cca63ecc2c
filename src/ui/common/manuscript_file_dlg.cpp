/*
 * Adds a preview pane below Qt's file dialog and refills it whenever the current file changes. The
 * path goes to the reader as file-system bytes, and the GBK text that comes back is converted to
 * UTF-8 for display. Choose runs the dialog and reduces its outcome to one path or none.
 */
#include "ui/common/manuscript_file_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "core/material/manuscript_preview.h"
#include "core/text/gbk.h"
#include "ui/common/file_names.h"
#include "ui/common/view_font.h"

CManuscriptFileDlg::CManuscriptFileDlg(const kt::WorkFolder& folder, QWidget* parent) : QFileDialog(parent) {
  // The preview lives inside the dialog, so it is Qt's own file dialog.
  setOption(QFileDialog::DontUseNativeDialog);
  setWindowTitle(QStringLiteral("选择文稿"));
  setAccessibleName(windowTitle());
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFile);
  setNameFilter(QStringLiteral("文本文件 (*.txt)"));
  setDirectory(kt::ui::PathFromFileSystem(folder.path()));

  auto* label = new QLabel(QStringLiteral("文稿内容:"), this);
  preview_ = new QPlainTextEdit(this);
  preview_->setAccessibleName(QStringLiteral("文稿内容"));
  preview_->setFont(kt::ui::DialogFont());
  // The height of 66 dialog units is worked out from the pane's own font, so the font has to be
  // set first.
  preview_->setMinimumHeight(kt::ui::DialogRect(0, 0, 287, 66, kt::ui::BaseUnitsOf(preview_->font())).height());
  label->setBuddy(preview_);
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    // The row is taken before anything is added: in a grid of 4 rows the label goes to row 4 and
    // the pane to row 5.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0, 1, grid->columnCount());
    grid->addWidget(preview_, row + 1, 0, 1, grid->columnCount());
  }
  connect(this, &QFileDialog::currentChanged, this, &CManuscriptFileDlg::OnFileNameChange);
}

std::optional<QString> CManuscriptFileDlg::Choose(const kt::WorkFolder& folder, QWidget* parent) {
  CManuscriptFileDlg dialog(folder, parent);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

void CManuscriptFileDlg::OnFileNameChange(const QString& path) {
  if (path == QLatin1String("*.txt")) return;
  // Shown as it will be loaded: in its own encoding, converted to GBK.
  const kt::ManuscriptPreview read = kt::ReadManuscriptPreview(kt::ui::FileSystemPath(path), kPreviewBytes);
  if (!read.opened) return;
  QString text = QString::fromStdString(kt::gbk::ToUtf8(read.gbk));
  // The size in the note is the whole file's, not the preview's: 1 MiB is given as 1024 KiB.
  if (read.truncated)
    text += QStringLiteral("\n……（以下从略：文稿共 %1 KiB，这里只显示开头）").arg(read.fileBytes / 1024);
  preview_->setPlainText(text);
}
