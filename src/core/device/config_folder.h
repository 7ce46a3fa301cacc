// The one rule for the user's configuration folder, shared by the data folder
// and the autostart entry, and for the user's data folder.
#pragma once

#include <string>

#include "core/device/ports.h"

namespace tempolaris {

// XDG_CONFIG_HOME when it is an absolute path, else ~/.config; empty when
// there is no usable home. Never the file system's root, never relative.
std::string UserConfigFolder(HostPort& host);

// XDG_DATA_HOME when it is an absolute path, else ~/.local/share; empty when
// there is no usable home. The journal lives there, not with the settings.
std::string UserDataFolder(HostPort& host);

// The parent of the data folder: APPDATA when it is an absolute path, else
// the user's configuration folder; empty when neither is usable.
std::string DataFolderParent(HostPort& host);

}  // namespace tempolaris
