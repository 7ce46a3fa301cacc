// The per-user folder for the instance lock and socket: XDG_RUNTIME_DIR when
// it is private, or else <cache>/tempolaris/run under the user's cache folder
// ($XDG_CACHE_HOME when it is absolute, else ~/.cache). That folder lies in
// the user's home, where no other user can make it first, as anyone can under
// the temporary folder.
#pragma once

#include <QString>
#include <optional>

namespace tempolaris::platform {

struct RuntimeFolder {
  std::optional<QString> path;  // empty when no private folder can be had
  QString problem;              // why not, in German for the user; set when path is empty
};

// The fallback folder is made with its parents, closed to other users; our
// own folder with loose rights is tightened, anything else is refused.
RuntimeFolder UserRuntimeFolder();

// True when path is a real folder (not a link) owned by this user and
// closed to everyone else.
bool IsPrivateFolder(const QString& path);

}  // namespace tempolaris::platform
