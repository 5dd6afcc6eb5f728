#pragma once

#include <QString>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace murav::testing {

// A TCP port on this machine that accepts connections and never answers: the system
// completes each handshake into the listen queue, and nobody reads. A database server that
// hangs looks like this to its clients. The socket is not handed to programs a test starts.
class SilentServer {
 public:
  SilentServer() {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(socket_, 16) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() {
    for (const int fd : {accepted_, socket_})
      if (fd >= 0) ::close(fd);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  // 0 when the port could not be opened.
  int port() const { return port_; }
  // The host as a connection names it: "127.0.0.1/<port>".
  QString host() const { return QStringLiteral("127.0.0.1/%1").arg(port_); }
  // Whether a client has connected (taken in, and then never answered).
  bool connected() {
    if (accepted_ >= 0) return true;
    pollfd p{socket_, POLLIN, 0};
    if (::poll(&p, 1, 0) == 1) accepted_ = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    return accepted_ >= 0;
  }

 private:
  int socket_ = -1;
  int accepted_ = -1;
  int port_ = 0;
};

}  // namespace murav::testing
