// The single-instance message on the wire: the two identification numbers,
// big-endian, 8 bytes and nothing else.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <utility>

namespace tempolaris::platform {

constexpr int kInstanceMessageSize = 8;

QByteArray EncodeInstanceMessage(std::uint32_t first, std::uint32_t second);

// Empty unless bytes is exactly one message.
std::optional<std::pair<std::uint32_t, std::uint32_t>> DecodeInstanceMessage(
    const QByteArray& bytes);

// The socket's file name for this user, inside the runtime folder.
QString InstanceSocketPath(const QString& runtime_folder);
QString InstanceLockPath(const QString& runtime_folder);

}  // namespace tempolaris::platform
