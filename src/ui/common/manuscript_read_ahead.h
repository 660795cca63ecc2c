#pragma once
// The manuscript named in the start-up dialog, read and prepared on a thread
// of its own while the dialog is shown, so that OK opens the main window
// without waiting for a large file's read, check and normalisation.

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/material/kt_doc.h"

class QThread;

namespace kt::ui {

class ManuscriptReadAhead : public QObject {
 public:
  using Prepare = std::function<PreparedManuscript(const std::string& file, const std::atomic<bool>& cancel)>;
  ManuscriptReadAhead();
  // Gives up every read still going on and waits for it to stop.
  ~ManuscriptReadAhead() override;

  // What reads and prepares a file; the document's own PrepareManuscript.
  Prepare prepare;

  // Starts reading file (the path as the document opens it) and gives up the
  // read of another one; an empty file reads none. The file being read
  // already goes on being read.
  void Read(const std::string& file);
  // The file read last, empty for none.
  const std::string& file() const;
  // Whether the read of file() has ended.
  bool finished() const;

  // The prepared manuscript if it is the one of file and still current,
  // waiting for its read while it goes on; cancel set while waiting gives the
  // read up. Nullopt otherwise, after the prepared text has been let go, so
  // that a read of the file by the caller does not hold it twice. Gives the
  // text away: the next call has none.
  std::optional<PreparedManuscript> Take(const std::string& file, const std::atomic<bool>& cancel);

 private:
  struct Job;
  void Retire(std::unique_ptr<Job> job);
  // Lets go of the given-up reads that have ended, with what they hold.
  void DropEnded();

  std::unique_ptr<Job> current_;
  std::vector<std::unique_ptr<Job>> retired_;
};

}  // namespace kt::ui
