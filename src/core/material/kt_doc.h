#pragma once
// The one practice document: the manuscript with its colour slots, or the
// drill's code-table entries, loaded according to the practice settings.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/material/char_mark.h"
#include "core/material/code_tables.h"
#include "core/material/manuscript.h"
#include "core/material/manuscript_file.h"
#include "core/setup/practice_settings.h"
#include "core/setup/work_folder.h"

namespace kt {

// A manuscript file read and made ready apart from the document: the part of
// a load that may run away from the window's thread and be given up between
// its steps.
struct PreparedManuscript {
  FileRead read;  // its status and reason; its bytes have gone into text
  bool cancelled = false;
  std::string text;    // normalised GBK
  std::string notice;  // what the conversion had to replace (UTF-8)
};
// Reads, converts and normalises the file at path; stops with cancelled
// set at the first step after cancel is set.
PreparedManuscript PrepareManuscript(const std::string& path, const std::atomic<bool>& cancel);
// The steps after the read: converts a file's whole content, in any common
// encoding, to GBK and normalises it; a text that needs no conversion is
// normalised where it stands, without a copy.
void PrepareManuscriptText(std::string raw, PreparedManuscript& prepared);
// Whether a manuscript prepared earlier from preparedFile may stand for
// reading file now: the same path, read whole and not given up, and the file
// is still the one read (the same inode, length and modification time).
bool StillCurrent(const PreparedManuscript& prepared, const std::string& preparedFile, const std::string& file);
using ManuscriptLoad = std::function<PreparedManuscript(const std::atomic<bool>& cancel)>;

// What the document asks of the platform.
class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  // A message box with an OK button, captioned with the application title.
  virtual void ShowMessage(const std::string& text) = 0;
  // The platform's file-error message (a stop icon); a plain message where
  // the platform has none.
  virtual void ShowFileError(const std::string& text) { ShowMessage(text); }
  // The plain open-file dialog for text files; nullopt on Cancel.
  virtual std::optional<std::string> AskForManuscriptFile() = 0;
  // The manuscript chooser with its preview; nullopt on Cancel.
  virtual std::optional<std::string> ChooseManuscriptFile() = 0;
  // The material changed: the views take their copies again.
  virtual void UpdateAllViews() = 0;
  // The title changed: the frame shows it.
  virtual void TitleChanged(const std::string& title) = 0;
  // A one-line notice about the material just loaded (UTF-8); empty takes
  // the last one away.
  virtual void ShowNotice(const std::string& text) = 0;
  // Runs a manuscript load, which takes a while for a large file; the
  // platform may offer to cancel it (setting cancel, or cancelled in the
  // result). Here it runs at once.
  virtual PreparedManuscript RunManuscriptLoad(const ManuscriptLoad& load) {
    const std::atomic<bool> never{false};
    return load(never);
  }
  // The manuscript at file (the path as the document opens it) if the
  // platform read and prepared it ahead of the document (while the start-up
  // dialog was shown) and it is still current; waits for it while it is being
  // read, giving it up when cancel is set. Nullopt otherwise: the document
  // reads the file itself. Called from within RunManuscriptLoad's load.
  virtual std::optional<PreparedManuscript> TakeReadAhead(const std::string& file, const std::atomic<bool>& cancel) {
    (void)file;
    (void)cancel;
    return std::nullopt;
  }
};

class CKtDoc {
 public:
  // Files named without a folder are read from the working folder.
  CKtDoc(const PracticeSettings& settings, DocumentHost& host, WorkFolder folder);

  const WorkFolder& folder() const { return folder_; }

  // Loads the material for the settings. False when the new document is to
  // be given up.
  bool OnNewDocument();
  // The choose-manuscript command: a new manuscript from the chooser.
  void OnChooseManuscript();
  // Opens the manuscript at path as a chosen one: the views take it and the
  // title names it. False when it could not be read.
  bool OpenManuscript(const std::string& path);
  // The entry mode a mode command of the article view leads to. A manuscript
  // mode needs a manuscript: with none, one is asked for with the plain file
  // dialog; on Cancel, or when the chosen file cannot be opened or read (its
  // file error shown), the view stays in free mode. The title is kept.
  int EntryModeFor(int mode);

  // Composes the title from name (used only in article practice).
  void SetTitle(const std::string& name);

  // Reads the manuscript file at path. The material stays unchanged when
  // the file cannot be opened (quietly) or read (with a message naming it),
  // or when the user cancelled the load.
  enum class LoadResult { Loaded, NotOpened, Failed, Cancelled };
  LoadResult LoadManuscriptFile(const std::string& path);

  bool LoadCodeTables(bool level1, bool level2, bool fullCode, bool twoChar, bool threeChar, bool multiChar);

  // The normalised manuscript, read by the article view without a copy;
  // never null, empty at construction, in free mode and in the drill.
  SharedText manuscriptText = ShareText({});
  std::string manuscriptPath;  // the file manuscriptText was read from; empty for none
  CharMarks charColours;       // the marks of the typed characters; empty stands for "none"
  CodeEntryArray codeEntries;

 private:
  // Reads the manuscript file at path into the material. How a failure is
  // told: quietly for a file that cannot be opened and in a message for one
  // that cannot be read, or as the file error for both.
  enum class Failures { Message, FileError };
  LoadResult Load(const std::string& path, Failures failures);
  // The new manuscript, with one unmarked slot per byte plus one.
  void SetManuscriptText(std::string text);

  const PracticeSettings settings_;  // fixed for the whole run
  DocumentHost& host_;
  const WorkFolder folder_;
  std::string title_;
};

}  // namespace kt
