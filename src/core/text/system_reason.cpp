/*
 * Maps errno values and SQLite result codes to short Chinese reasons, falling back to the number
 * and the library's own message. InTheWayOf checks a path with stat and borrows the errno wording,
 * so a folder is described alike whether stat found it or a failed call reported it.
 */
#include "core/text/system_reason.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace kt {

std::string SystemReason(int error) {
  switch (error) {
    case ENOENT: return "不存在";
    case ENOTDIR: return "路径中有一段不是文件夹";
    case EACCES:
    case EPERM: return "没有权限";
    case EISDIR: return "是文件夹";
    case ENOSPC:
    case EDQUOT: return "磁盘已满";
    case EROFS: return "所在的磁盘只能读，不能写";
    case ENAMETOOLONG: return "文件名太长";
    case ELOOP: return "符号链接太多层";
    case EEXIST: return "已存在";
    case ENOTEMPTY: return "是不空的文件夹";
    case EBUSY:
    case ETXTBSY: return "正被占用";
    case EIO: return "磁盘读写出错";
    case EMFILE:
    case ENFILE: return "同时打开的文件太多";
    case ENOMEM: return "内存不足";
    case EFBIG: return "文件太大";
    case EXDEV: return "不在同一个文件系统里";
  }
  return "系统错误 " + std::to_string(error) + "（" + std::strerror(error) + "）";
}

std::string InTheWayOf(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a folder counts as a folder and a link to nothing
  // gives ENOENT, which means the way is clear.
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? std::string() : SystemReason(errno);
  if (S_ISDIR(info.st_mode)) return SystemReason(EISDIR);
  return S_ISREG(info.st_mode) ? std::string() : kNotRegularFileReason;
}

std::string SqliteReason(int resultCode, const std::string& detail) {
  // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 & 0xFF
  // is 10, SQLITE_IOERR. The fallback below still prints the full code.
  switch (resultCode & 0xFF) {
    case SQLITE_CANTOPEN: return "无法打开";
    case SQLITE_NOTADB: return "不是 SQLite 数据库";
    case SQLITE_CORRUPT: return "数据库已损坏";
    case SQLITE_IOERR: return "磁盘读写出错";
    case SQLITE_FULL: return "磁盘已满";
    case SQLITE_NOMEM: return "内存不足";
    case SQLITE_TOOBIG: return "数据过长";
    case SQLITE_PERM:
    case SQLITE_AUTH: return "没有权限";
    case SQLITE_READONLY: return "只能读，不能写";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "正被另一个程序使用";
    case SQLITE_INTERRUPT: return "读取已中止";
  }
  std::string reason = "SQLite 错误 " + std::to_string(resultCode);
  if (!detail.empty()) reason += "（" + detail + "）";
  return reason;
}

}  // namespace kt
