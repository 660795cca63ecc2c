#pragma once
// Runs a piece of a test in a child process, so that a read that never ends
// fails the test instead of stopping the whole run: the child is given a
// wait far longer than the piece can need, then killed.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace kt {

// What f returned in the child, or nothing when it did not end in time or
// did not end normally.
inline std::optional<std::string> RunApart(const std::function<std::string()>& f,
                                           std::chrono::seconds wait = std::chrono::seconds(10)) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const std::string result = f();
    for (size_t done = 0; done < result.size();) {
      const ssize_t n = ::write(fds[1], result.data() + done, result.size() - done);
      if (n <= 0) ::_exit(1);
      done += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string result;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (!ended && pid > 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n > 0)
      result.append(buffer, static_cast<size_t>(n));
    else
      ended = true;
  }
  ::close(fds[0]);
  if (pid <= 0) return std::nullopt;
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return result;
}

}  // namespace kt
