#pragma once
// The working folder: where kt finds its practice material and writes
// score.sco, and how it is filled with the shipped material on first use.
// Also the start-up choices that depend on the desktop session.

#include <string>
#include <utility>
#include <vector>

namespace kt {

// The working folder as a value: made once at start-up and handed to what
// reads or writes there (the document, the practices, the coach, the
// import), so that nothing depends on the process's current directory. The
// program's files are named without a folder ("test.txt", the code tables,
// "score.sco") and found in it.
class WorkFolder {
 public:
  // path: an absolute folder; shippedMaterial: the folder of the material
  // kt ships, which filled it (empty when not known).
  explicit WorkFolder(std::string path, std::string shippedMaterial = {})
      : path_(std::move(path)), shippedMaterial_(std::move(shippedMaterial)) {}
  const std::string& path() const { return path_; }
  const std::string& shippedMaterial() const { return shippedMaterial_; }
  // Where a file of that name lies: a relative name within the folder, an
  // absolute path as it is.
  std::string FileIn(const std::string& name) const;

 private:
  std::string path_;
  std::string shippedMaterial_;
};

// The folder given with --work-dir (option, empty when not given), else the
// one in $KT_WORK_DIR (environment, null or empty when unset), else the
// user's data folder. Relative folders are taken from the current directory.
std::string ChooseWorkFolder(const std::string& option, const char* environment, const std::string& userDataFolder);

// Where the shipped material lies for the binary in binaryDir: share/kt/material
// beside the bin folder, as in an installed prefix and in the build tree,
// which mirrors that layout.
std::string MaterialFolderFor(const std::string& binaryDir);

// The outcome of filling the working folder.
struct FillResult {
  bool folderReady = false;         // the working folder exists
  std::vector<std::string> copied;  // names of the files copied into it
  std::vector<std::string> errors;  // one message per failure, naming the file
};

// Makes the working folder and copies into it each regular file of material
// that it lacks. A file of the same name already there is never touched, so
// a manuscript the user edited stays theirs. A copy is written under a
// temporary name first, so a failed copy leaves no half file behind. A
// missing material folder copies nothing and is no error.
FillResult FillWorkFolder(const std::string& material, const std::string& work);

// The failures of a fill as one message that names every file (empty when
// there were none): a full disk fails every copy, and the user hears of it
// once.
std::string FillReport(const FillResult& result);

// What the start-up reads from the environment about the desktop session.
struct SessionEnvironment {
  std::string qpaPlatform;      // $QT_QPA_PLATFORM
  std::string sessionType;      // $XDG_SESSION_TYPE
  std::string waylandDisplay;   // $WAYLAND_DISPLAY
  std::string x11Display;       // $DISPLAY
  bool platformOption = false;  // -platform given on the command line
};

// Whether a window system is reachable at all (or a Qt platform was named).
bool HasDisplay(const SessionEnvironment& env);

// Whether to run through XWayland: on a Wayland session with an X display,
// when the user chose no platform. Keys that an input method takes are seen
// only through X11, so that is where kt counts every keystroke.
bool PreferXcb(const SessionEnvironment& env);

}  // namespace kt
