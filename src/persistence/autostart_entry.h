// The entries that start the program at logon: Desktop Entry files in the
// autostart folder of the user's configuration folder (per user) and in the
// folder of machine-wide entries. By the XDG autostart rule a per-user entry
// overrides a machine-wide one of the same file name; one with Hidden=true
// keeps the machine-wide one from starting the program.
#pragma once

#include <memory>
#include <string>

#include "core/device/ports.h"
#include "persistence/file_store.h"

namespace tempolaris {

class AutostartEntry : public AutostartPort {
 public:
  // config_dir is the user's configuration folder (see DefaultConfigDir);
  // executable_path is the program's absolute path; system_dir holds the
  // machine-wide entries.
  AutostartEntry(std::string config_dir, std::string executable_path,
                 std::string system_dir = kSystemAutostartDir);
  // store must outlive the entry.
  AutostartEntry(std::string config_dir, std::string executable_path, FileStore& store,
                 std::string system_dir = kSystemAutostartDir);

  bool StartupShortcutExists() override;
  bool StartsAtLogon() override;
  // Creates the autostart folder when needed and overwrites an existing
  // entry. A failure is not reported, as with the shortcut it stands for.
  void CreateStartupShortcut() override;
  void DeleteStartupShortcut() override;
  // Adds or removes <system_dir>/<name>.desktop; an empty name means
  // "Tempolaris". An existing entry is left as it is.
  RunEntryResult SetRunEntry(const std::string& name, bool enable) override;

  const std::string& EntryPath() const { return entry_path_; }
  // The machine-wide entry that the per-user entry overrides.
  const std::string& SystemEntryPath() const { return system_entry_path_; }

  static constexpr const char* kSystemAutostartDir = "/etc/xdg/autostart";

 private:
  std::unique_ptr<FileStore> own_store_;
  FileStore& store_;
  std::string autostart_dir_;
  std::string entry_path_;
  std::string executable_path_;
  std::string system_dir_;
  std::string system_entry_path_;
};

// $XDG_CONFIG_HOME when it is an absolute path, otherwise ~/.config.
std::string DefaultConfigDir(HostPort& host);

// The entry's text for the given executable.
std::string DesktopEntryText(const std::string& executable_path);

// A per-user entry that keeps a machine-wide entry of its name from starting
// the program.
std::string HiddenEntryText(const std::string& executable_path);

// What an entry's text says about starting the program.
struct EntryState {
  bool hidden = false;          // Hidden=true: treated as deleted by every desktop
  bool gnome_disabled = false;  // X-GNOME-Autostart-enabled=false: off for some
};
EntryState ReadEntryState(const std::string& text);

}  // namespace tempolaris
