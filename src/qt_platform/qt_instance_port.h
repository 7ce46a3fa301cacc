// One running copy per user: a lock file held for the whole run, and a
// socket on which a later copy tells the running one to come forward.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/device/ports.h"
#include "qt_platform/instance_lock.h"
#include "qt_platform/instance_message_server.h"
#include "qt_platform/local_socket.h"
#include "qt_platform/runtime_folder.h"

namespace tempolaris::platform {

class QtInstancePort : public InstancePort {
 public:
  using Handler = InstanceMessageServer::Handler;
  // Hears, at most once per port, why the single-instance rule does not hold
  // in full; the program's own one writes it on standard error.
  using Reporter = std::function<void(const QString&)>;

  // The user's runtime folder, problems said on standard error.
  QtInstancePort();
  // No folder: no lock can be made, and the start goes on regardless.
  explicit QtInstancePort(std::optional<QString> runtime_folder);
  QtInstancePort(RuntimeFolder runtime_folder, Reporter report);

  // Called for each well-formed message from a later copy.
  void SetMessageHandler(Handler handler) { handler_ = std::move(handler); }
  // Replaces where the one problem report goes.
  void SetReporter(Reporter report) { report_ = std::move(report); }

  InstanceLockResult TryLock(int timeout_ms) override;
  void NotifyRunningCopy(std::uint32_t first, std::uint32_t second) override;

  bool IsListening() const { return server_.IsListening(); }

 private:
  void ReportOnce(const QString& message);
  // False, and said once, when the socket path does not fit a socket address.
  bool SocketPathFits(const QString& socket_path);

  RuntimeFolder folder_;
  Reporter report_;
  bool reported_ = false;
  InstanceLock lock_;
  Handler handler_;
  InstanceMessageServer server_;
};

}  // namespace tempolaris::platform
