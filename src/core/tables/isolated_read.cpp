/*
 * Runs the table reader as a separate process and turns whatever becomes of it into a SourceRead.
 * ReadTableInChild picks the program, fixes one deadline for the whole run, starts a Child,
 * collects its piped output with ReadReply and then waits for its exit status. The reply is
 * drained before the wait, because a reader blocked on a full pipe would never exit. Child owns
 * the process and the read end of the pipe, so an early return still kills and reaps the reader.
 */
#include "core/tables/isolated_read.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/setup/program_folder.h"
#include "core/setup/shown_path.h"
#include "core/tables/table_reply.h"
#include "core/text/system_reason.h"

extern char** environ;

namespace kt {
namespace {

// How often a wait looks at the cancel flag and the clock.
constexpr std::chrono::milliseconds kPollStep{50};

// A started reader, ended and waited for when it goes out of scope.
class Child {
 public:
  Child() = default;
  // A copy would kill the same process and close the same descriptor a second time.
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0) End();
    if (out_ >= 0) ::close(out_);
  }

  // Starts program with args, its standard output a pipe to out(); the
  // system's reason when it cannot.
  int Start(const std::string& program, std::vector<std::string> args) {
    int fds[2];
    // Both ends close on exec, so other programs started by kt do not inherit them. The dup2
    // action below gives the reader a copy of the write end as its standard output, without that
    // flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
    out_ = fds[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // A library's complaints about a damaged file are not kt's to print.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The reader starts with no signal blocked or ignored, whatever the
    // thread that starts it had: its limits end it by signals.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGXCPU, SIGXFSZ, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGTERM, SIGINT, SIGHUP})
      sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    // The program itself becomes argv[0]. The pointers in argv point into args, so args must not
    // change once they are taken.
    args.insert(args.begin(), program);
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int rc = ::posix_spawn(&pid_, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(fds[1]);
    // With pid_ at -1 the destructor has no process to end after a failed start; it still closes
    // out_.
    if (rc != 0) pid_ = -1;
    return rc;
  }

  int out() const { return out_; }

  // Waits for the reader to exit by itself, until deadline; its wait
  // status, or nothing when it was ended.
  bool WaitExit(std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* cancel, int& status) {
    // Returns false on cancel, on the deadline or on a failed wait, and leaves pid_ set so that
    // the destructor ends the reader. The status is looked at before the limits, so a reader that
    // has already exited counts as finished even at the deadline.
    for (;;) {
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        // The process is reaped and its number may be given to another one, so End must not signal
        // it any more.
        pid_ = -1;
        return true;
      }
      if (done < 0 && errno != EINTR) return false;
      if ((cancel && *cancel) || std::chrono::steady_clock::now() >= deadline) return false;
      ::usleep(1000);
    }
  }

  void End() {
    ::kill(pid_, SIGKILL);
    int status;
    // SIGKILL cannot be caught, so this blocking wait is short; it removes the zombie and is
    // repeated when a signal interrupts it.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

enum class Wait { Done, Damaged, Cancelled };

// Reads the reader's reply until it closes its output, within the limits.
Wait ReadReply(Child& child, const TableReading& how, std::chrono::steady_clock::time_point deadline,
               std::string& reply) {
  char buffer[64 * 1024];
  for (;;) {
    if (how.cancel && *how.cancel) return Wait::Cancelled;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return Wait::Damaged;
    // A wait lasts at most kPollStep, so a cancel is noticed within about 50 ms even when the
    // reader writes nothing.
    const auto step = std::min(std::chrono::duration_cast<std::chrono::milliseconds>(left), kPollStep);
    pollfd fd{child.out(), POLLIN, 0};
    // The cast to milliseconds rounds down, so with 0.4 ms left step is 0; the added 1 makes poll
    // sleep instead of spinning until the deadline.
    const int ready = ::poll(&fd, 1, static_cast<int>(step.count()) + 1);
    if (ready < 0 && errno != EINTR) return Wait::Damaged;
    if (ready <= 0) continue;
    const ssize_t n = ::read(child.out(), buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return Wait::Damaged;
    // End of file comes once no process holds the write end, which is why Start closes kt's own
    // copy after the spawn.
    if (n == 0) return Wait::Done;
    // Checked before appending, so reply never grows past replyBytes; a reply of exactly that size
    // is still accepted.
    if (reply.size() + static_cast<std::size_t>(n) > how.limits.replyBytes) return Wait::Damaged;
    reply.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

const std::string& InstalledTableReader() {
  // Searched once, at the first call, and kept for the life of the process, an empty result
  // included: a reader installed later is not noticed until kt restarts.
  static const std::string found = [] {
    const std::string folder = RunningProgramFolder();
    if (folder.empty()) return std::string();
    for (const std::string& candidate :
         {folder + "/" + kTableReaderName, folder + "/" + kReaderFolderFromBin + "/" + kTableReaderName})
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    return std::string();
  }();
  return found;
}

std::string DamagedTableMessage(const std::string& path) { return "文件“" + path + "”已损坏或不是码表。"; }

SourceRead ReadTableInChild(const std::string& path, TableFormat format, SourceTable& table, const TableReading& how) {
  table = SourceTable{};
  SourceRead result;
  const std::string& program = how.reader.empty() ? InstalledTableReader() : how.reader;
  if (program.empty()) {
    result.error = std::string("找不到读码表的程序“") + kTableReaderName + "”，无法读取文件“" + path + "”。";
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + how.limits.wallTime;
  Child child;
  // The reader's arguments are, in order, the format's name, the CPU seconds, the memory in bytes
  // and the path. FormatName's strings are thus part of this call as well as names to show.
  if (const int rc = child.Start(program, {FormatName(format), std::to_string(how.limits.cpuSeconds),
                                           std::to_string(how.limits.memoryBytes), path});
      rc != 0) {
    result.error = "无法启动读码表的程序“" + ShownPath(program) + "”：" + SystemReason(rc);
    return result;
  }
  std::string reply;
  Wait wait = ReadReply(child, how, deadline, reply);
  int status = 0;
  // WaitExit does not say why it gave up, so the cancel flag is read again to tell a cancel from a
  // timeout.
  if (wait == Wait::Done && !child.WaitExit(deadline, how.cancel, status))
    wait = how.cancel && *how.cancel ? Wait::Cancelled : Wait::Damaged;
  if (wait == Wait::Cancelled) {
    result.cancelled = true;
    result.error = "读取文件“" + path + "”已取消。";
    return result;
  }
  // A complete-looking reply is not enough: a reader killed by a signal or exiting with another
  // code counts as damaged.
  if (wait == Wait::Done && WIFEXITED(status) && WEXITSTATUS(status) == 0 && DecodeTableReply(reply, result, table))
    return result;
  // DecodeTableReply may have filled part of table or result before it failed, so both start
  // afresh.
  table = SourceTable{};
  result = SourceRead{};
  result.error = DamagedTableMessage(path);
  return result;
}

}  // namespace kt
