// Listens on this user's instance socket and passes on exactly one kind of
// message: the expected pair of numbers. Anything else a peer sends or does
// (another user, too short, too long, other numbers, stalling) is dropped.
// Plain POSIX sockets watched by the event loop.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;

namespace tempolaris::platform {

class InstanceMessageServer {
 public:
  using Handler = std::function<void(std::uint32_t, std::uint32_t)>;

  InstanceMessageServer(std::uint32_t expected_first, std::uint32_t expected_second,
                        Handler handler);
  InstanceMessageServer(const InstanceMessageServer&) = delete;
  InstanceMessageServer& operator=(const InstanceMessageServer&) = delete;
  ~InstanceMessageServer();

  // Only the holder of the instance lock may call this: a socket file left
  // behind by a copy that died is removed.
  bool Listen(const QString& path);
  bool IsListening() const { return listen_fd_ >= 0; }

 private:
  struct Peer;

  void AcceptPending();
  void Serve(int fd);
  void ReadFrom(int fd);
  void Drop(int fd);
  void Deliver(const QByteArray& bytes);

  std::uint32_t expected_first_;
  std::uint32_t expected_second_;
  Handler handler_;
  // Parent of every notifier and timer, so none outlives the server.
  QObject context_;
  int listen_fd_ = -1;
  QSocketNotifier* listen_notifier_ = nullptr;
  std::map<int, std::unique_ptr<Peer>> peers_;
};

}  // namespace tempolaris::platform
