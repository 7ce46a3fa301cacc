/*
 * Joins the lock, the message server and the sender into the single-instance port. TryLock takes
 * the lock in the runtime folder, and only once it is held opens the socket beside it;
 * NotifyRunningCopy sends to that same path from a copy that did not get the lock. A pair that the
 * server accepts goes on to handler_. Both ways start from folder_, and problems meant for the
 * user share one report.
 */
#include "qt_platform/qt_instance_port.h"

#include <QFile>
#include <iostream>

#include "core/device/device.h"
#include "qt_platform/instance_message.h"

namespace tempolaris::platform {

namespace {
constexpr int kNotifyStepTimeoutMs = 1000;

void ReportOnStandardError(const QString& message) {
  std::cerr << "Tempolaris: " << message.toStdString() << std::endl;
}
}  // namespace

QtInstancePort::QtInstancePort() : QtInstancePort(UserRuntimeFolder(), ReportOnStandardError) {}

QtInstancePort::QtInstancePort(std::optional<QString> runtime_folder)
    : QtInstancePort(RuntimeFolder{std::move(runtime_folder), {}}, ReportOnStandardError) {}

QtInstancePort::QtInstancePort(RuntimeFolder runtime_folder, Reporter report)
    : folder_(std::move(runtime_folder)),
      report_(std::move(report)),
      server_(kInstanceMessageFirst, kInstanceMessageSecond,
              [this](std::uint32_t first, std::uint32_t second) {
                // handler_ is looked up when a message arrives, not when the server is built;
                // until one is set, messages are dropped. The lambda holds this, so the object
                // must stay where it was built.
                if (handler_) {
                  handler_(first, second);
                }
              }) {}

void QtInstancePort::ReportOnce(const QString& message) {
  // Only the first problem is told, even if locking and notifying both meet one.
  if (!reported_ && report_) {
    reported_ = true;
    report_(message);
  }
}

bool QtInstancePort::SocketPathFits(const QString& socket_path) {
  // The limit counts encoded bytes, not characters: in UTF-8 an ä takes two.
  if (static_cast<std::size_t>(QFile::encodeName(socket_path).size()) <= MaxSocketPathLength()) {
    return true;
  }
  ReportOnce(QStringLiteral("Der Pfad %1 ist länger als die %2 Bytes, die ein Socket fasst: ein "
                            "zweiter Start holt die laufende Kopie nicht nach vorn.")
                 .arg(socket_path)
                 .arg(MaxSocketPathLength()));
  return false;
}

InstanceLockResult QtInstancePort::TryLock(int timeout_ms) {
  if (!folder_.path) {
    ReportOnce(folder_.problem.isEmpty()
                   ? QStringLiteral("Kein Ordner für die Sperre gegen einen zweiten Start: ein "
                                    "zweiter Start des Programms wird nicht verhindert.")
                   : folder_.problem);
    // Failed, unlike HeldByAnotherCopy, tells the caller that no other copy was found, only that
    // the lock could not be had.
    return InstanceLockResult::Failed;
  }
  const InstanceLockResult locked =
      lock_.TryLock(QFile::encodeName(InstanceLockPath(*folder_.path)).toStdString(), timeout_ms);
  if (locked == InstanceLockResult::Acquired) {
    // Without the socket the lock still keeps a second copy from running.
    const QString socket = InstanceSocketPath(*folder_.path);
    // A path that is too long has been reported by the check itself and never reaches Listen.
    if (SocketPathFits(socket) && !server_.Listen(socket)) {
      ReportOnce(QStringLiteral("Der Socket %1 lässt sich nicht öffnen: ein zweiter Start holt "
                                "die laufende Kopie nicht nach vorn.")
                     .arg(socket));
    }
    return locked;
  }
  // The normal outcome of a second start, so nothing is reported.
  if (locked == InstanceLockResult::HeldByAnotherCopy) {
    return locked;
  }
  ReportOnce(QStringLiteral("Die Sperre %1 gegen einen zweiten Start lässt sich nicht anlegen: ein "
                            "zweiter Start des Programms wird nicht verhindert.")
                 .arg(InstanceLockPath(*folder_.path)));
  return InstanceLockResult::Failed;
}

void QtInstancePort::NotifyRunningCopy(std::uint32_t first, std::uint32_t second) {
  if (!folder_.path) {
    return;
  }
  const QString socket_path = InstanceSocketPath(*folder_.path);
  if (!SocketPathFits(socket_path)) {
    return;
  }
  // The result is ignored, as nothing here depends on whether the running copy took the message.
  SendLocal(QFile::encodeName(socket_path).toStdString(),
            EncodeInstanceMessage(first, second).toStdString(), kNotifyStepTimeoutMs);
}

}  // namespace tempolaris::platform
