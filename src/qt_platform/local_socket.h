// Unix stream sockets in a folder of this user, in plain POSIX calls: the
// listening end of the instance channel and the peer that sends to it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tempolaris::platform {

// The longest socket path a Unix socket address holds, without its final NUL.
std::size_t MaxSocketPathLength();

// A non-blocking listening socket at path, open to this user only; a file
// left at path by a copy that died is removed first, a link without
// following it. -1 when it cannot be had.
int ListenLocal(const std::string& path);

// True when the peer at the other end of fd runs as this user.
bool PeerIsThisUser(int fd);

// Connects, sends bytes and hangs up, each step waiting at most timeout_ms.
// False when nobody listens or the peer does not take them.
bool SendLocal(const std::string& path, std::string_view bytes, int timeout_ms);

}  // namespace tempolaris::platform
