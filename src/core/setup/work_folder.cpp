/*
 * Settles on a working folder, fills it from the shipped material and judges the desktop session
 * from values passed in. FillWorkFolder collects failures in a FillResult instead of stopping at
 * the first bad file, and FillReport turns that result into one message. Files arrive under a
 * .part name beside their target, so the final rename stays within one folder.
 */
#include "core/setup/work_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/setup/shown_path.h"

namespace kt {

namespace fs = std::filesystem;

std::string ChooseWorkFolder(const std::string& option, const char* environment, const std::string& userDataFolder) {
  std::string chosen = userDataFolder;
  if (!option.empty()) {
    chosen = option;
  } else if (environment && *environment) {
    chosen = environment;
  }
  std::error_code ec;
  fs::path absolute = fs::absolute(chosen, ec);
  // If fs::absolute fails the choice is returned as given; otherwise /home/u/a/../b becomes
  // /home/u/b, with links left unresolved.
  return ec ? chosen : absolute.lexically_normal().string();
}

std::string WorkFolder::FileIn(const std::string& name) const {
  if (name.empty() || name.front() == '/') return name;
  return (fs::path(path_) / name).string();
}

std::string MaterialFolderFor(const std::string& binaryDir) {
  // /usr/bin gives /usr/share/kt/material.
  return (fs::path(binaryDir) / ".." / "share" / "kt" / "material").lexically_normal().string();
}

namespace {

std::string Describe(const char* what, const fs::path& file, const std::error_code& ec) {
  return std::string(what) + "“" + ShownPath(file.string()) + "”时出错：" + ec.message();
}

}  // namespace

FillResult FillWorkFolder(const std::string& material, const std::string& work) {
  FillResult result;
  std::error_code ec;
  fs::create_directories(work, ec);
  if (ec || !fs::is_directory(work)) {
    result.errors.push_back(Describe("建立工作文件夹", work, ec));
    return result;
  }
  result.folderReady = true;

  std::vector<fs::path> files;
  // A material folder that cannot be opened sets ec, and the loop never starts.
  for (fs::directory_iterator it(material, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file()) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());

  for (const fs::path& from : files) {
    const fs::path to = fs::path(work) / from.filename();
    // A dangling link or anything else of that name is the user's too.
    if (fs::exists(fs::symlink_status(to))) continue;
    fs::path part = to;
    part += ".part";
    bool placed = false;
    fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
    // The target is checked again because rename would replace a file that appeared during the
    // copy; such a file stays, with no error recorded.
    if (!ec && !fs::exists(fs::symlink_status(to))) {
      fs::rename(part, to, ec);
      placed = !ec;
    }
    if (ec) result.errors.push_back(Describe("复制练习材料", to, ec));
    std::error_code ignored;
    // After a successful rename nothing is left here; this clears up a failed or abandoned copy.
    if (fs::is_regular_file(fs::symlink_status(part))) fs::remove(part, ignored);
    if (placed) result.copied.push_back(from.filename().string());
  }
  return result;
}

std::string FillReport(const FillResult& result) {
  if (result.errors.size() <= 1) return result.errors.empty() ? std::string() : result.errors.front();
  std::string report = "有 " + std::to_string(result.errors.size()) + " 个练习材料文件没能复制到工作文件夹：";
  for (const std::string& error : result.errors) report += "\n" + error;
  return report;
}

bool HasDisplay(const SessionEnvironment& env) {
  return !env.qpaPlatform.empty() || env.platformOption || !env.x11Display.empty() || !env.waylandDisplay.empty();
}

bool PreferXcb(const SessionEnvironment& env) {
  if (!env.qpaPlatform.empty() || env.platformOption) return false;
  // Either sign of Wayland is enough, even when the other is absent.
  const bool wayland = env.sessionType == "wayland" || !env.waylandDisplay.empty();
  return wayland && !env.x11Display.empty();
}

}  // namespace kt
