#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Unix sockets bound in the file system, as a program makes them and as a killed one leaves
// them.
namespace murav::testing {

// A socket bound at `path`, open (and listening when `listening`) until closed; -1 when it
// could not be made.
inline int bindSocket(const QString& path, bool listening) {
  const QByteArray native = QFile::encodeName(path);
  sockaddr_un address {};
  address.sun_family = AF_UNIX;
  if (size_t(native.size()) >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      (listening && ::listen(fd, 1) != 0)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The socket a killed program leaves at `path`: its name stays, and nothing holds it.
inline bool leaveSocket(const QString& path) {
  const int fd = bindSocket(path, false);
  return fd >= 0 && ::close(fd) == 0;
}

}  // namespace murav::testing
