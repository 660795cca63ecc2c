// Loaded into kt with LD_PRELOAD by an end-to-end test: writes one line per
// X request kt sends (wall-clock nanoseconds, major and minor opcode) to the
// file named by KT_X_REQUEST_LOG, so that the test can read the order of
// kt's requests after a key: what it asks of the server before the key's
// cells are sent is time the typist waits.
//
// The requests are read from what libxcb writes on the X socket; the first
// bytes there are the connection setup, which is skipped.
#include <dlfcn.h>
#include <pthread.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace {
pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
int x_fd = -1;
FILE* out;
bool setup_done;
// Bytes still to pass over (the rest of the setup or of a request), and a
// header gathered so far when it spans two writes.
uint64_t skip;
unsigned char header[12];
size_t header_len;

void note_request(const unsigned char* h) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  fprintf(out, "%lld%09ld %u %u\n", (long long)t.tv_sec, t.tv_nsec, h[0], h[1]);
}

void feed(const unsigned char* p, size_t n) {
  while (n > 0) {
    if (skip > 0) {
      size_t k = n < skip ? n : (size_t)skip;
      skip -= k, p += k, n -= k;
      continue;
    }
    // The setup's first 12 bytes hold the lengths of the authorisation that
    // follows; a request's first 4 its length in words, or 0 and the length
    // in the next 4 (a big request).
    size_t want = !setup_done ? 12 : header_len >= 4 && header[2] == 0 && header[3] == 0 ? 8 : 4;
    size_t k = want - header_len < n ? want - header_len : n;
    memcpy(header + header_len, p, k);
    header_len += k, p += k, n -= k;
    if (header_len < want) continue;
    const unsigned char* h = header;
    if (!setup_done) {
      // Little-endian ('l'), as libxcb sends on this machine.
      unsigned name = h[6] | h[7] << 8, data = h[8] | h[9] << 8;
      skip = ((name + 3u) & ~3u) + ((data + 3u) & ~3u);
      setup_done = true;
      header_len = 0;
      continue;
    }
    uint64_t words = h[2] | (uint32_t)h[3] << 8;
    if (words == 0 && header_len < 8) continue;  // the big length is still to come
    if (words == 0) words = h[4] | (uint32_t)h[5] << 8 | (uint32_t)h[6] << 16 | (uint32_t)h[7] << 24;
    note_request(h);
    skip = words * 4 - header_len;
    header_len = 0;
  }
}

// What a write took, in order: after a short write libxcb writes the rest.
void feed_written(const struct iovec* iov, int count, ssize_t written) {
  for (int i = 0; i < count && written > 0; ++i) {
    size_t k = iov[i].iov_len < (size_t)written ? iov[i].iov_len : (size_t)written;
    feed(static_cast<const unsigned char*>(iov[i].iov_base), k);
    written -= (ssize_t)k;
  }
}

}  // namespace

extern "C" int connect(int fd, const struct sockaddr* addr, socklen_t len) {
  static auto* real = reinterpret_cast<int (*)(int, const sockaddr*, socklen_t)>(dlsym(RTLD_NEXT, "connect"));
  int r = real(fd, addr, len);
  if (r == 0 && addr->sa_family == AF_UNIX && x_fd < 0) {
    const auto* u = reinterpret_cast<const sockaddr_un*>(addr);
    // An abstract address starts with a NUL byte.
    size_t max = len - offsetof(struct sockaddr_un, sun_path);
    if (memmem(u->sun_path, max, ".X11-unix/X", 11) != NULL && getenv("KT_X_REQUEST_LOG") != NULL) {
      pthread_mutex_lock(&lock);
      if (x_fd < 0 && (out = fopen(getenv("KT_X_REQUEST_LOG"), "w")) != NULL) {
        setvbuf(out, NULL, _IOLBF, 0);
        x_fd = fd;
      }
      pthread_mutex_unlock(&lock);
    }
  }
  return r;
}

extern "C" ssize_t writev(int fd, const struct iovec* iov, int count) {
  static auto* real = reinterpret_cast<ssize_t (*)(int, const iovec*, int)>(dlsym(RTLD_NEXT, "writev"));
  if (fd != x_fd) return real(fd, iov, count);
  pthread_mutex_lock(&lock);
  ssize_t r = real(fd, iov, count);
  feed_written(iov, count, r);
  pthread_mutex_unlock(&lock);
  return r;
}

// libxcb sends with sendmsg when a request passes a file descriptor.
extern "C" ssize_t sendmsg(int fd, const struct msghdr* message, int flags) {
  static auto* real = reinterpret_cast<ssize_t (*)(int, const msghdr*, int)>(dlsym(RTLD_NEXT, "sendmsg"));
  if (fd != x_fd) return real(fd, message, flags);
  pthread_mutex_lock(&lock);
  ssize_t r = real(fd, message, flags);
  feed_written(message->msg_iov, (int)message->msg_iovlen, r);
  pthread_mutex_unlock(&lock);
  return r;
}
