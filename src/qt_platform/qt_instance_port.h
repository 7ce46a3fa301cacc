// One running copy per user: a lock file held for the whole run, and a
// socket on which a later copy tells the running one to come forward.
#pragma once

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/ports.h"
#include "qt_platform/instance_message_server.h"
#include "qt_platform/runtime_folder.h"

namespace tempolaris::platform {

class QtInstancePort : public InstancePort {
 public:
  using Handler = InstanceMessageServer::Handler;

  // No folder: no lock can be made, and the start goes on regardless.
  explicit QtInstancePort(std::optional<QString> runtime_folder = UserRuntimeFolder());

  // Called for each well-formed message from a later copy.
  void SetMessageHandler(Handler handler) { handler_ = std::move(handler); }

  InstanceLockResult TryLock(int timeout_ms) override;
  void NotifyRunningCopy(std::uint32_t first, std::uint32_t second) override;

  bool IsListening() const { return server_.IsListening(); }

 private:
  std::optional<QString> folder_;
  std::unique_ptr<QLockFile> lock_;
  Handler handler_;
  InstanceMessageServer server_;
};

}  // namespace tempolaris::platform
