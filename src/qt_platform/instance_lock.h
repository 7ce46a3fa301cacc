// The per-user lock that lets one copy of the program run: an advisory
// lock on a file of the runtime folder, held for the whole run. The kernel
// drops it when its holder ends, however it ends, so no lock is ever stale.
#pragma once

#include <string>

#include "core/device/ports.h"

namespace tempolaris::platform {

class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  // Tries for at most timeout_ms. A link in place of the file is removed,
  // never followed; anything else that is not our own regular file fails.
  InstanceLockResult TryLock(const std::string& path, int timeout_ms);

 private:
  int fd_ = -1;
};

}  // namespace tempolaris::platform
