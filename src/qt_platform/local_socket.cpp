/*
 * Provides both ends of a Unix stream connection. ListenLocal binds a socket at a path and hands
 * its descriptor to the caller, who must close it; SendLocal opens, uses and closes its own within
 * one call. Both turn the path into an address first and give up before creating a socket if it
 * does not fit. The sockets are non-blocking, so waiting happens only in Connect and SendAll,
 * under their timeouts.
 */
#include "qt_platform/local_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

namespace tempolaris::platform {
namespace {

constexpr int kBacklog = 16;
constexpr mode_t kSocketMode = 0600;
constexpr auto kConnectRetryStep = std::chrono::milliseconds(20);

std::optional<sockaddr_un> AddressOf(const std::string& path) {
  // The limit leaves one byte for the NUL that the copy below takes along.
  if (path.empty() || path.size() > MaxSocketPathLength()) {
    return std::nullopt;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

int NewSocket() {
  return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// Connects, retrying while the listener's backlog is full.
bool Connect(int fd, const sockaddr_un& address, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      return true;
    }
    // A full backlog shows as EAGAIN on a non-blocking Unix socket. Other errors, such as no file
    // at the path or no listener behind it, end the attempt at once.
    if (errno != EAGAIN && errno != EINTR) {
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(kConnectRetryStep);
  }
}

bool SendAll(int fd, std::string_view bytes, int timeout_ms) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a peer that hung up into an error; otherwise SIGPIPE would by
    // default end the program.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0 && errno != EAGAIN) {
      return false;
    }
    pollfd writable{fd, POLLOUT, 0};
    // The timeout starts anew at each wait, so it limits a single stall and not the whole send.
    if (::poll(&writable, 1, timeout_ms) <= 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::size_t MaxSocketPathLength() {
  return sizeof(sockaddr_un::sun_path) - 1;
}

int ListenLocal(const std::string& path) {
  const auto address = AddressOf(path);
  if (!address) {
    return -1;
  }
  const int fd = NewSocket();
  if (fd < 0) {
    return -1;
  }
  ::unlink(path.c_str());
  // The folder is closed to others already; the socket's own rights close
  // it also where the folder's are widened later.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::chmod(path.c_str(), kSocketMode) != 0 || ::listen(fd, kBacklog) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool PeerIsThisUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  // The kernel noted these credentials when the connection was made; they do not depend on what
  // the peer sends.
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         credentials.uid == ::geteuid();
}

bool SendLocal(const std::string& path, std::string_view bytes, int timeout_ms) {
  const auto address = AddressOf(path);
  if (!address) {
    return false;
  }
  const int fd = NewSocket();
  if (fd < 0) {
    return false;
  }
  // True means the kernel took all the bytes, not that the peer has read them.
  const bool sent = Connect(fd, *address, timeout_ms) && SendAll(fd, bytes, timeout_ms);
  ::close(fd);
  return sent;
}

}  // namespace tempolaris::platform
