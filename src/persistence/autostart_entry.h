// The per-user entry that starts the program at logon: a Desktop Entry file
// in the autostart folder of the user's configuration folder.
#pragma once

#include <memory>
#include <string>

#include "core/ports.h"
#include "persistence/file_store.h"

namespace tempolaris {

class AutostartEntry : public AutostartPort {
 public:
  // config_dir is the user's configuration folder (see DefaultConfigDir);
  // executable_path is the program's absolute path.
  AutostartEntry(std::string config_dir, std::string executable_path);
  // store must outlive the entry.
  AutostartEntry(std::string config_dir, std::string executable_path, FileStore& store);

  bool StartupShortcutExists() override;
  // Creates the autostart folder when needed and overwrites an existing
  // entry. A failure is not reported, as with the shortcut it stands for.
  void CreateStartupShortcut() override;
  void DeleteStartupShortcut() override;
  RunEntryResult SetRunEntry(const std::string& name, bool enable) override;

  const std::string& EntryPath() const { return entry_path_; }

 private:
  std::unique_ptr<FileStore> own_store_;
  FileStore& store_;
  std::string autostart_dir_;
  std::string entry_path_;
  std::string executable_path_;
};

// $XDG_CONFIG_HOME when it is an absolute path, otherwise ~/.config.
std::string DefaultConfigDir(HostPort& host);

// The entry's text for the given executable.
std::string DesktopEntryText(const std::string& executable_path);

}  // namespace tempolaris
