/* ok_watch: how long a program takes from the OK of its first dialog to the
 * first paint of the window that the OK opens, and its resident memory then.
 *
 * Starts the command, waits for a top-level window whose name contains
 * DIALOG to be mapped, leaves it shown for a while (-s, as a user reads it),
 * gives it the input focus and presses Return there through XTest. Then
 * waits for a top-level window whose name contains WINDOW to be mapped, and
 * for the first damage to the screen inside it after its map (the program's
 * first paint of it; the X server's own clearing of a mapped window gives
 * none, since Qt's windows have no background). Prints one line
 * "MAP_MS PAINT_MS RSS_KIB LATER_KIB": the milliseconds from the Return to
 * the map and to the paint, the command's resident memory (/proc/PID/statm) read at
 * the paint, and again LATER ms after it (-l). Then ends the command.
 *
 *   ok_watch [-w MS] [-l MS] [-s MS] DIALOG WINDOW COMMAND [ARG ...]
 *     -w: give up after MS (default 60000); -l: the second reading (default 3000);
 *     -s: the Return MS after the dialog's map (default 800, at least 100: the
 *     focus is given 100 ms before it)
 * Build: cc -O2 -o ok_watch ok_watch.c -lX11 -lXtst -lXdamage -lXfixes
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double clock_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Resident memory from /proc/PID/statm (its second figure, in pages). */
static long vm_rss_kib(pid_t pid) {
  char file[64];
  long size = 0, pages = -1;
  snprintf(file, sizeof file, "/proc/%d/statm", (int)pid);
  FILE* statm = fopen(file, "r");
  if (!statm) return -1;
  if (fscanf(statm, "%ld %ld", &size, &pages) != 2) pages = -1;
  fclose(statm);
  return pages < 0 ? -1 : pages * (sysconf(_SC_PAGESIZE) / 1024);
}

/* Whether the window's name (_NET_WM_NAME in UTF-8, else WM_NAME) holds part. */
static int name_holds(Display* d, Window w, const char* part) {
  Atom types[2] = {XInternAtom(d, "UTF8_STRING", False), XA_STRING};
  Atom names[2] = {XInternAtom(d, "_NET_WM_NAME", False), XA_WM_NAME};
  for (int i = 0; i < 2; ++i) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = NULL;
    if (XGetWindowProperty(d, w, names[i], 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                           &value) != Success)
      continue;
    int holds = value && format == 8 && (type == types[0] || type == types[1]) && strstr((char*)value, part);
    if (value) XFree(value);
    if (holds) return 1;
  }
  return 0;
}

/* The next event, or 0 once deadline (clock_ms) has passed or the child ended. */
static int next_event(Display* d, XEvent* e, double deadline, pid_t pid) {
  while (!XPending(d)) {
    double left = deadline - clock_ms();
    if (left <= 0) return 0;
    struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, left > 100 ? 100 : (int)left + 1);
    if (!XPending(d) && waitpid(pid, NULL, WNOHANG) == pid) return 0;
  }
  XNextEvent(d, e);
  return 1;
}

/* Waits for a top-level window named with part to be mapped. */
static Window wait_map(Display* d, const char* part, double deadline, pid_t pid) {
  XEvent e;
  while (next_event(d, &e, deadline, pid))
    if (e.type == MapNotify && !e.xmap.override_redirect && name_holds(d, e.xmap.window, part)) return e.xmap.window;
  return None;
}

int main(int argc, char** argv) {
  int arg = 1, wait_ms = 60000, later_ms = 3000, shown_ms = 800;
  while (arg + 1 < argc && argv[arg][0] == '-') {
    if (!strcmp(argv[arg], "-w")) wait_ms = atoi(argv[arg + 1]);
    else if (!strcmp(argv[arg], "-l")) later_ms = atoi(argv[arg + 1]);
    else if (!strcmp(argv[arg], "-s")) shown_ms = atoi(argv[arg + 1]);
    else break;
    arg += 2;
  }
  if (arg + 2 >= argc) {
    fprintf(stderr, "usage: ok_watch [-w MS] [-l MS] [-s MS] DIALOG WINDOW COMMAND [ARG ...]\n");
    return 2;
  }
  const char* dialog_name = argv[arg];
  const char* window_name = argv[arg + 1];
  /* A server just started may take a while before it takes clients. */
  Display* d = NULL;
  for (int tries = 0; !d && tries < 100; ++tries)
    if (!(d = XOpenDisplay(NULL))) usleep(50000);
  int damage_event, damage_error;
  if (!d || !XDamageQueryExtension(d, &damage_event, &damage_error)) {
    fprintf(stderr, "ok_watch: no display with the DAMAGE extension\n");
    return 2;
  }
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  /* Damage to the root window reports every change of the screen. */
  Damage damage = XDamageCreate(d, root, XDamageReportRawRectangles);
  XSync(d, False);

  double deadline = clock_ms() + wait_ms;
  pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execvp(argv[arg + 2], argv + arg + 2);
    _exit(127);
  }
  int found = 0;
  double map_ms = 0, paint_ms = 0;
  long rss = -1, later = -1;
  Window dialog = wait_map(d, dialog_name, deadline, pid);
  if (dialog != None) {
    /* The dialog is read before it is answered; its start-up is not timed. */
    usleep((useconds_t)(shown_ms > 100 ? shown_ms - 100 : 0) * 1000);
    XSetInputFocus(d, dialog, RevertToParent, CurrentTime);
    XSync(d, False);
    usleep(100 * 1000);
    KeyCode enter = XKeysymToKeycode(d, XK_Return);
    double t0 = clock_ms();
    XTestFakeKeyEvent(d, enter, True, CurrentTime);
    XTestFakeKeyEvent(d, enter, False, CurrentTime);
    XFlush(d);
    Window w = wait_map(d, window_name, deadline, pid);
    if (w != None) {
      map_ms = clock_ms() - t0;
      XWindowAttributes at;
      XGetWindowAttributes(d, w, &at);
      XEvent e;
      while (!found && next_event(d, &e, deadline, pid)) {
        if (e.type != damage_event + XDamageNotify) continue;
        const XDamageNotifyEvent* n = (const XDamageNotifyEvent*)&e;
        const XRectangle* r = &n->area;
        if (r->x < at.x + at.width && r->x + r->width > at.x && r->y < at.y + at.height && r->y + r->height > at.y) {
          paint_ms = clock_ms() - t0;
          rss = vm_rss_kib(pid);
          found = 1;
        }
      }
      if (found) {
        usleep((useconds_t)later_ms * 1000);
        later = vm_rss_kib(pid);
      }
    }
  }
  XDamageDestroy(d, damage);
  if (waitpid(pid, NULL, WNOHANG) == 0) {
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
  }
  if (!found) {
    fprintf(stderr, "ok_watch: no %s\n", dialog == None ? "dialog mapped" : "paint of the window");
    return 1;
  }
  printf("%.1f %.1f %ld %ld\n", map_ms, paint_ms, rss, later);
  return 0;
}
