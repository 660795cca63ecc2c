/* startup_watch: how long a program takes from its start to its first window
 * on the screen, and its resident memory at that moment.
 *
 * Watches the X server for the first top-level window mapped (MapNotify on
 * the root window, override-redirect windows such as tooltips left out),
 * starts the command, and prints one line "MS RSS_KIB NAME": the
 * milliseconds from just before the command's fork to the map, the command's
 * VmRSS (/proc/PID/status) read as soon as the map is seen, and the window's
 * name. Then ends the command.
 *
 *   startup_watch [-w MS] COMMAND [ARG ...]     (-w: give up after MS, default 20000)
 * Build: cc -O2 -o startup_watch startup_watch.c -lX11
 */
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static long rss_kib(pid_t pid) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  long kib = -1;
  while (fgets(line, sizeof line, f))
    if (sscanf(line, "VmRSS: %ld", &kib) == 1) break;
  fclose(f);
  return kib;
}

int main(int argc, char** argv) {
  int first = 1, wait_ms = 20000;
  if (argc > 2 && !strcmp(argv[1], "-w")) {
    wait_ms = atoi(argv[2]);
    first = 3;
  }
  if (first >= argc) {
    fprintf(stderr, "usage: startup_watch [-w MS] COMMAND [ARG ...]\n");
    return 2;
  }
  /* A server just started may not take clients for a moment. */
  Display* d = NULL;
  for (int tries = 0; !d && tries < 100; ++tries) {
    d = XOpenDisplay(NULL);
    if (!d) usleep(50000);
  }
  if (!d) {
    fprintf(stderr, "startup_watch: cannot open display\n");
    return 2;
  }
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  while (XPending(d)) {
    XEvent e;
    XNextEvent(d, &e);
  }

  double t0 = now_ms();
  pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execvp(argv[first], argv + first);
    _exit(127);
  }
  int fd = ConnectionNumber(d), found = 0;
  double t1 = 0;
  long kib = -1;
  Window mapped = None;
  while (!found) {
    double left = wait_ms - (now_ms() - t0);
    if (left <= 0) break;
    if (!XPending(d)) {
      struct pollfd p = {fd, POLLIN, 0};
      poll(&p, 1, (int)left + 1);
      if (!XPending(d)) {
        if (waitpid(pid, NULL, WNOHANG) == pid) {
          pid = 0;
          break;
        }
        continue;
      }
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect) {
      t1 = now_ms();
      kib = rss_kib(pid);
      mapped = e.xmap.window;
      found = 1;
    }
  }
  char* name = NULL;
  if (found) XFetchName(d, mapped, &name);
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
  }
  if (!found) {
    fprintf(stderr, "startup_watch: no window mapped\n");
    return 1;
  }
  printf("%.1f %ld %s\n", t1 - t0, kib, name ? name : "?");
  return 0;
}
