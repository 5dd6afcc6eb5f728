// Loaded into the office suite (LD_PRELOAD) by the tests that must find it at work, holding
// its socket, whatever the machine's speed: wherever the converter lets go of the socket
// (at its end, or as it starts itself again on a new profile), it stops instead, the socket
// still open, until it is ended from outside. Every other program, and every other file,
// goes on as usual.

#include <dlfcn.h>
#include <errno.h>
#include <stddef.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void holdAtTheSuitesSocket(int fd) {
  if (strcmp(program_invocation_short_name, "soffice.bin") != 0) return;
  sockaddr_un address{};
  socklen_t length = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sun_family != AF_UNIX ||
      length <= offsetof(sockaddr_un, sun_path))
    return;
  if (memmem(address.sun_path, length - offsetof(sockaddr_un, sun_path), "OSL_PIPE_", 9))
    for (;;) pause();
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int shutdown(int fd, int how) {
  holdAtTheSuitesSocket(fd);
  static const auto real = next<int (*)(int, int)>("shutdown");
  return real(fd, how);
}

extern "C" int close(int fd) {
  holdAtTheSuitesSocket(fd);
  static const auto real = next<int (*)(int)>("close");
  return real(fd);
}
