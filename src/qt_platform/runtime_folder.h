// The per-user folder for the instance lock and socket: XDG_RUNTIME_DIR, or
// else a private folder of our own under the temporary folder.
#pragma once

#include <QString>
#include <optional>

namespace tempolaris::platform {

// Empty when no folder is both ours and closed to other users.
std::optional<QString> UserRuntimeFolder();

// True when path is a real folder (not a link) owned by this user and
// closed to everyone else.
bool IsPrivateFolder(const QString& path);

}  // namespace tempolaris::platform
