/*
 * Packs two 32-bit numbers into a fixed-size message and unpacks them again, and builds the socket
 * and lock paths with the user's id in the name, so that both ends agree on bytes and places.
 */
#include "qt_platform/instance_message.h"

#include <unistd.h>

#include <QString>
#include <QtEndian>

namespace tempolaris::platform {

QByteArray EncodeInstanceMessage(std::uint32_t first, std::uint32_t second) {
  QByteArray bytes(kInstanceMessageSize, '\0');
  // The numbers 1 and 2 become 00 00 00 01 00 00 00 02.
  qToBigEndian(first, bytes.data());
  qToBigEndian(second, bytes.data() + sizeof(std::uint32_t));
  return bytes;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> DecodeInstanceMessage(
    const QByteArray& bytes) {
  // The two reads below use fixed offsets and depend on this length.
  if (bytes.size() != kInstanceMessageSize) {
    return std::nullopt;
  }
  return std::pair{qFromBigEndian<std::uint32_t>(bytes.constData()),
                   qFromBigEndian<std::uint32_t>(bytes.constData() + sizeof(std::uint32_t))};
}

QString InstanceSocketPath(const QString& runtime_folder) {
  return runtime_folder +
         QStringLiteral("/Tempolaris-%1.socket").arg(static_cast<qulonglong>(getuid()));
}

QString InstanceLockPath(const QString& runtime_folder) {
  return runtime_folder +
         QStringLiteral("/Tempolaris-%1.lock").arg(static_cast<qulonglong>(getuid()));
}

}  // namespace tempolaris::platform
