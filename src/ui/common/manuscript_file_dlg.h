#pragma once
// The manuscript chooser: a file-open dialog for text files that shows, below
// the file list, the text of the file selected in it.

#include <QFileDialog>
#include <optional>

#include "core/setup/work_folder.h"

class QPlainTextEdit;

class CManuscriptFileDlg : public QFileDialog {
  Q_OBJECT

 public:
  // At most this much of a file is read for its preview, so that a large file
  // shows its beginning at once.
  static constexpr std::size_t kPreviewBytes = 256 * 1024;

  // Opens in the working folder.
  explicit CManuscriptFileDlg(const kt::WorkFolder& folder, QWidget* parent = nullptr);

  // Runs the chooser; the full path of the chosen file, or nullopt on Cancel.
  static std::optional<QString> Choose(const kt::WorkFolder& folder, QWidget* parent = nullptr);

  QPlainTextEdit* preview() const { return preview_; }
  // A new selection in the file list: preview the file at path. A folder or
  // a file that cannot be read leaves the preview as it was.
  void OnFileNameChange(const QString& path);

 private:
  QPlainTextEdit* preview_;
};
