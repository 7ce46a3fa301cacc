/*
 * Answers questions about the environment through the C library and std::filesystem, with an empty
 * string or false for what is missing or fails, so an unset variable looks the same as an empty
 * one.
 */
#include "persistence/host_env.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tempolaris {

std::string SystemHost::GetEnvVar(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? value : "";
}

std::string SystemHost::HomeDir() {
  std::string home = GetEnvVar("HOME");
  if (!home.empty()) {
    return home;
  }
  const passwd* entry = ::getpwuid(::getuid());
  // The entry lies in storage that a later lookup may overwrite; the returned string is a copy.
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

std::string SystemHost::CurrentDir() {
  std::error_code ec;
  const auto path = std::filesystem::current_path(ec);
  return ec ? std::string() : path.string();
}

bool SystemHost::MakeFolder(const std::string& path) {
  if (path.empty()) {
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

}  // namespace tempolaris
