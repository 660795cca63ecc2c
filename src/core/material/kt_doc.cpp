#include "core/material/kt_doc.h"

#include "core/material/manuscript.h"
#include "core/material/manuscript_file.h"
#include "core/material/title.h"
#include "core/text/manuscript_encoding.h"

namespace kt {
void PrepareManuscriptText(std::string raw, PreparedManuscript& prepared) {
  DecodedManuscript decoded = DecodeManuscriptBytes(std::move(raw));
  NormaliseManuscriptInPlace(decoded.gbk);
  prepared.text = std::move(decoded.gbk);
  prepared.notice = DecodingNotice(decoded);
}

PreparedManuscript PrepareManuscript(const std::string& path, const std::atomic<bool>& cancel) {
  PreparedManuscript prepared;
  prepared.read = ReadMaterialFile(path, true);
  prepared.cancelled = cancel;
  if (prepared.read.status != FileRead::Ok || prepared.cancelled) return prepared;
  PrepareManuscriptText(std::move(prepared.read.bytes), prepared);
  prepared.cancelled = cancel;
  return prepared;
}

bool StillCurrent(const PreparedManuscript& prepared, const std::string& preparedFile, const std::string& file) {
  if (prepared.cancelled || prepared.read.status != FileRead::Ok || preparedFile != file) return false;
  const std::optional<FileStamp> now = StampOf(file);
  return now && *now == prepared.read.stamp;
}

CKtDoc::CKtDoc(const PracticeSettings& settings, DocumentHost& host, WorkFolder folder)
    : settings_(settings), host_(host), folder_(std::move(folder)) {}

void CKtDoc::SetManuscriptText(std::string text) {
  // A text typed before the manuscript changed (Ctrl+N during a run) shows on
  // the view's grey until it is typed again. The old marks go first, so that
  // the old and the new ones are not held at once.
  charColours = CharMarks();
  charColours = CharMarks(text.size() + 1);
  manuscriptText = ShareText(std::move(text));
}

CKtDoc::LoadResult CKtDoc::LoadManuscriptFile(const std::string& path) { return Load(path, Failures::Message); }

CKtDoc::LoadResult CKtDoc::Load(const std::string& path, Failures failures) {
  // The path is kept as it was given (the title and the record name it);
  // a relative one is read from the working folder.
  const std::string file = folder_.FileIn(path);
  PreparedManuscript prepared = host_.RunManuscriptLoad([this, &file](const std::atomic<bool>& cancel) {
    if (std::optional<PreparedManuscript> ahead = host_.TakeReadAhead(file, cancel)) return std::move(*ahead);
    return PrepareManuscript(file, cancel);
  });
  if (prepared.cancelled) return LoadResult::Cancelled;
  const FileRead& read = prepared.read;
  if (read.status != FileRead::Ok) {
    const bool notOpened = read.status == FileRead::NotOpened;
    if (failures == Failures::FileError)
      host_.ShowFileError(DescribeReadFailure(path, read));
    else if (!notOpened)
      host_.ShowMessage(DescribeReadFailure(path, read));
    return notOpened ? LoadResult::NotOpened : LoadResult::Failed;
  }
  SetManuscriptText(std::move(prepared.text));
  host_.ShowNotice(prepared.notice);
  manuscriptPath = path;
  return LoadResult::Loaded;
}

bool CKtDoc::OnNewDocument() {
  if (settings_.practiceKind != kArticlePractice) {
    // Every new document drills the selected tables once, not once more.
    codeEntries.clear();
    if (!LoadCodeTables(settings_.level1, settings_.level2, settings_.fullCode, settings_.twoChar, settings_.threeChar,
                        settings_.multiChar))
      return false;
    return !codeEntries.empty();
  }
  if (settings_.entryMode == kFreeMode) {
    manuscriptText = ShareText({});
    charColours = CharMarks();
    return true;
  }
  // A manuscript that cannot be read (too large, a read error) was named in
  // a message; like a missing one it is replaced from the file dialog. A
  // cancelled load, like a cancelled dialog, goes on with the material as it is.
  const LoadResult result = LoadManuscriptFile(settings_.manuscriptPath);
  if (result == LoadResult::Loaded || result == LoadResult::Cancelled) return true;
  host_.ShowMessage("请选择一个练习文稿");
  std::optional<std::string> chosen = host_.AskForManuscriptFile();
  if (!chosen) return true;
  const LoadResult chosenResult = LoadManuscriptFile(*chosen);
  return chosenResult == LoadResult::Loaded || chosenResult == LoadResult::Cancelled;
}

void CKtDoc::OnChooseManuscript() {
  std::optional<std::string> chosen = host_.ChooseManuscriptFile();
  if (chosen) OpenManuscript(*chosen);
}

bool CKtDoc::OpenManuscript(const std::string& path) {
  if (LoadManuscriptFile(path) != LoadResult::Loaded) return false;
  host_.UpdateAllViews();
  SetTitle(path);
  return true;
}

int CKtDoc::EntryModeFor(int mode) {
  if (mode == kFreeMode || !manuscriptText->empty()) return mode;
  std::optional<std::string> chosen = host_.AskForManuscriptFile();
  if (!chosen || Load(*chosen, Failures::FileError) != LoadResult::Loaded) return kFreeMode;
  host_.UpdateAllViews();
  return mode;
}

void CKtDoc::SetTitle(const std::string& name) {
  title_ = ComposeTitle(settings_, name);
  host_.TitleChanged(title_);
}

bool CKtDoc::LoadCodeTables(bool level1, bool level2, bool fullCode, bool twoChar, bool threeChar, bool multiChar) {
  const bool selected[6] = {level1, level2, fullCode, twoChar, threeChar, multiChar};
  bool any = false;
  for (int t = 0; t < 6; ++t) {
    if (!selected[t]) continue;
    any = true;
    const CodeTableFile& file = kCodeTableFiles[t];
    FileRead read = ReadMaterialFile(folder_.FileIn(file.name));
    if (read.status == FileRead::NotOpened) {
      host_.ShowMessage(kFileErrorMessage);
      return false;
    }
    if (read.status != FileRead::Ok) {
      host_.ShowMessage(DescribeReadFailure(file.name, read));
      return false;
    }
    ParseCodeTable(read.bytes, file.kind, codeEntries);
  }
  return any;
}

}  // namespace kt
