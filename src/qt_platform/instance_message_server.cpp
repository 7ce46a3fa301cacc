#include "qt_platform/instance_message_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>

#include "qt_platform/instance_message.h"
#include "qt_platform/local_socket.h"

namespace tempolaris::platform {

namespace {
constexpr int kPeerDeadlineMs = 500;
// A flood of peers must not cost more than a few sockets.
constexpr std::size_t kMaxOpenPeers = 4;
}  // namespace

struct InstanceMessageServer::Peer {
  QByteArray bytes;
  QSocketNotifier* readable = nullptr;
  QTimer* deadline = nullptr;
};

InstanceMessageServer::InstanceMessageServer(std::uint32_t expected_first,
                                             std::uint32_t expected_second, Handler handler)
    : expected_first_(expected_first),
      expected_second_(expected_second),
      handler_(std::move(handler)) {}

// A notifier goes before its descriptor is closed.
InstanceMessageServer::~InstanceMessageServer() {
  for (const auto& [fd, peer] : peers_) {
    delete peer->readable;
    delete peer->deadline;
    ::close(fd);
  }
  delete listen_notifier_;
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
  }
}

bool InstanceMessageServer::Listen(const QString& path) {
  listen_fd_ = ListenLocal(QFile::encodeName(path).toStdString());
  if (listen_fd_ < 0) {
    return false;
  }
  listen_notifier_ = new QSocketNotifier(listen_fd_, QSocketNotifier::Read, &context_);
  QObject::connect(listen_notifier_, &QSocketNotifier::activated, &context_,
                   [this] { AcceptPending(); });
  return true;
}

void InstanceMessageServer::AcceptPending() {
  for (;;) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;  // none left, or a peer that gave up meanwhile
    }
    if (peers_.size() >= kMaxOpenPeers || !PeerIsThisUser(fd)) {
      ::close(fd);
      continue;
    }
    Serve(fd);
  }
}

void InstanceMessageServer::Serve(int fd) {
  auto peer = std::make_unique<Peer>();
  peer->readable = new QSocketNotifier(fd, QSocketNotifier::Read, &context_);
  QObject::connect(peer->readable, &QSocketNotifier::activated, &context_,
                   [this, fd] { ReadFrom(fd); });
  peer->deadline = new QTimer(&context_);
  peer->deadline->setSingleShot(true);
  QObject::connect(peer->deadline, &QTimer::timeout, &context_, [this, fd] { Drop(fd); });
  peer->deadline->start(kPeerDeadlineMs);
  peers_[fd] = std::move(peer);
}

// The message counts only once the peer has hung up, so its length is known;
// one byte more than a message is enough to know it is not one.
void InstanceMessageServer::ReadFrom(int fd) {
  const auto it = peers_.find(fd);
  if (it == peers_.end()) {
    return;
  }
  QByteArray& bytes = it->second->bytes;
  for (;;) {
    char buffer[kInstanceMessageSize + 1];
    const auto room = static_cast<std::size_t>(kInstanceMessageSize + 1 - bytes.size());
    const ssize_t n = ::recv(fd, buffer, room, 0);
    if (n > 0) {
      bytes.append(buffer, static_cast<qsizetype>(n));
      if (bytes.size() > kInstanceMessageSize) {
        Drop(fd);
        return;
      }
      continue;
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;  // more to come
    }
    const QByteArray message = bytes;
    Drop(fd);
    if (n == 0) {
      Deliver(message);
    }
    return;
  }
}

void InstanceMessageServer::Drop(int fd) {
  const auto it = peers_.find(fd);
  if (it == peers_.end()) {
    return;
  }
  // Called from the notifier's or the timer's own signal: they go once it returns.
  it->second->readable->setEnabled(false);
  it->second->readable->deleteLater();
  it->second->deadline->stop();
  it->second->deadline->deleteLater();
  peers_.erase(it);
  ::close(fd);
}

void InstanceMessageServer::Deliver(const QByteArray& bytes) {
  const auto message = DecodeInstanceMessage(bytes);
  if (message && message->first == expected_first_ && message->second == expected_second_ &&
      handler_) {
    handler_(message->first, message->second);
  }
}

}  // namespace tempolaris::platform
