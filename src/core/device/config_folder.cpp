/*
 * Resolves the per-user folders from environment variables and the home directory, passing every
 * candidate through UsableFolder so that an unusable value counts as unset and the next source is
 * tried.
 */
#include "core/device/config_folder.h"

namespace tempolaris {
namespace {

constexpr char kConfigHomeVariable[] = "XDG_CONFIG_HOME";
constexpr char kAppDataVariable[] = "APPDATA";
constexpr char kDefaultConfigFolder[] = "/.config";
constexpr char kDataHomeVariable[] = "XDG_DATA_HOME";
constexpr char kDefaultDataFolder[] = "/.local/share";

// An absolute path without trailing slashes; empty for a relative path or the root.
std::string UsableFolder(std::string path) {
  if (path.empty() || path.front() != '/') {
    return {};
  }
  // "/home/a//" becomes "/home/a", so a suffix joins with one slash; "/" shrinks to empty and is
  // thus refused.
  while (!path.empty() && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

}  // namespace

std::string UserConfigFolder(HostPort& host) {
  const std::string config_home = UsableFolder(host.GetEnvVar(kConfigHomeVariable));
  if (!config_home.empty()) {
    return config_home;
  }
  const std::string home = UsableFolder(host.HomeDir());
  // Without the empty check, a missing home would yield "/.config", a folder at the root.
  return home.empty() ? std::string() : home + kDefaultConfigFolder;
}

std::string UserDataFolder(HostPort& host) {
  const std::string data_home = UsableFolder(host.GetEnvVar(kDataHomeVariable));
  if (!data_home.empty()) {
    return data_home;
  }
  const std::string home = UsableFolder(host.HomeDir());
  return home.empty() ? std::string() : home + kDefaultDataFolder;
}

std::string DataFolderParent(HostPort& host) {
  const std::string app_data = UsableFolder(host.GetEnvVar(kAppDataVariable));
  // A value with a drive letter, such as "C:/Data", lacks the leading slash and falls through to
  // the configuration folder.
  return app_data.empty() ? UserConfigFolder(host) : app_data;
}

}  // namespace tempolaris
