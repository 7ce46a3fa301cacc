// Listens on this user's instance socket and passes on exactly one kind of
// message: the expected pair of numbers. Anything else a peer sends or does
// (too short, too long, other numbers, stalling) is dropped.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <cstdint>
#include <functional>

namespace tempolaris::platform {

class InstanceMessageServer {
 public:
  using Handler = std::function<void(std::uint32_t, std::uint32_t)>;

  InstanceMessageServer(std::uint32_t expected_first, std::uint32_t expected_second,
                        Handler handler);

  // Only the holder of the instance lock may call this: a socket file left
  // behind by a copy that died is removed.
  bool Listen(const QString& path);
  bool IsListening() const { return server_.isListening(); }

 private:
  void AcceptPending();
  void Serve(QLocalSocket* socket);
  void Deliver(const QByteArray& bytes);

  std::uint32_t expected_first_;
  std::uint32_t expected_second_;
  Handler handler_;
  QLocalServer server_;
  int open_peers_ = 0;
};

}  // namespace tempolaris::platform
