#include "qt_platform/qt_instance_port.h"

#include <QLocalSocket>

#include "core/device.h"
#include "qt_platform/instance_message.h"

namespace tempolaris::platform {

namespace {
constexpr int kNotifyStepTimeoutMs = 1000;
}

QtInstancePort::QtInstancePort(std::optional<QString> runtime_folder)
    : folder_(std::move(runtime_folder)),
      server_(kInstanceMessageFirst, kInstanceMessageSecond,
              [this](std::uint32_t first, std::uint32_t second) {
                if (handler_) {
                  handler_(first, second);
                }
              }) {}

InstanceLockResult QtInstancePort::TryLock(int timeout_ms) {
  if (!folder_) {
    return InstanceLockResult::Failed;
  }
  lock_ = std::make_unique<QLockFile>(InstanceLockPath(*folder_));
  // Only a dead holder makes a lock stale, never its age.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(timeout_ms)) {
    server_.Listen(InstanceSocketPath(*folder_));
    return InstanceLockResult::Acquired;
  }
  return lock_->error() == QLockFile::LockFailedError ? InstanceLockResult::HeldByAnotherCopy
                                                      : InstanceLockResult::Failed;
}

void QtInstancePort::NotifyRunningCopy(std::uint32_t first, std::uint32_t second) {
  if (!folder_) {
    return;
  }
  QLocalSocket socket;
  socket.connectToServer(InstanceSocketPath(*folder_));
  if (!socket.waitForConnected(kNotifyStepTimeoutMs)) {
    return;
  }
  socket.write(EncodeInstanceMessage(first, second));
  socket.waitForBytesWritten(kNotifyStepTimeoutMs);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) {
    socket.waitForDisconnected(kNotifyStepTimeoutMs);
  }
}

}  // namespace tempolaris::platform
