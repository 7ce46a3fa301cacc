#include "qt_platform/instance_message_server.h"

#include <QLocalSocket>
#include <QTimer>
#include <memory>

#include "qt_platform/instance_message.h"

namespace tempolaris::platform {

namespace {
constexpr int kPeerDeadlineMs = 500;
// A flood of peers must not cost more than a few sockets.
constexpr int kMaxOpenPeers = 4;
}  // namespace

InstanceMessageServer::InstanceMessageServer(std::uint32_t expected_first,
                                             std::uint32_t expected_second, Handler handler)
    : expected_first_(expected_first),
      expected_second_(expected_second),
      handler_(std::move(handler)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] { AcceptPending(); });
}

bool InstanceMessageServer::Listen(const QString& path) {
  if (server_.listen(path)) {
    return true;
  }
  QLocalServer::removeServer(path);
  return server_.listen(path);
}

void InstanceMessageServer::AcceptPending() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    if (open_peers_ >= kMaxOpenPeers) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    Serve(socket);
  }
}

void InstanceMessageServer::Serve(QLocalSocket* socket) {
  ++open_peers_;
  QObject::connect(socket, &QObject::destroyed, &server_, [this] { --open_peers_; });

  struct Peer {
    QByteArray bytes;
    bool rejected = false;
  };
  auto peer = std::make_shared<Peer>();
  auto reject = [socket, peer] {
    peer->rejected = true;
    socket->abort();
    socket->deleteLater();
  };
  // One byte more than a message is enough to know it is not one.
  auto read_bounded = [socket, peer] {
    const qint64 room = kInstanceMessageSize + 1 - peer->bytes.size();
    if (room > 0) {
      peer->bytes.append(socket->read(room));
    }
    return peer->bytes.size() <= kInstanceMessageSize;
  };

  auto* deadline = new QTimer(socket);
  deadline->setSingleShot(true);
  QObject::connect(deadline, &QTimer::timeout, socket, reject);
  deadline->start(kPeerDeadlineMs);

  QObject::connect(socket, &QLocalSocket::readyRead, socket, [read_bounded, reject, peer] {
    if (!peer->rejected && !read_bounded()) {
      reject();
    }
  });
  // The message counts only once the peer has closed, so its length is known.
  auto finish = [this, socket, peer, read_bounded] {
    if (!peer->rejected && read_bounded()) {
      peer->rejected = true;  // delivered at most once
      Deliver(peer->bytes);
    }
    socket->deleteLater();
  };
  QObject::connect(socket, &QLocalSocket::disconnected, socket, finish);
  if (socket->state() == QLocalSocket::UnconnectedState) {
    finish();
  }
}

void InstanceMessageServer::Deliver(const QByteArray& bytes) {
  const auto message = DecodeInstanceMessage(bytes);
  if (message && message->first == expected_first_ && message->second == expected_second_ &&
      handler_) {
    handler_(message->first, message->second);
  }
}

}  // namespace tempolaris::platform
