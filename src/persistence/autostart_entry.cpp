#include "persistence/autostart_entry.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <utility>

#include "core/device/config_folder.h"

namespace tempolaris {
namespace {

constexpr const char* kAutostartFolder = "/autostart";
constexpr const char* kEntryName = "Tempolaris";
constexpr const char* kEntryExtension = ".desktop";
constexpr const char* kDefaultConfigFolder = "/.config";

// Characters that keep a special meaning inside a quoted Exec argument.
bool NeedsExecEscape(char c) {
  return c == '"' || c == '`' || c == '$' || c == '\\';
}

// Characters that the desktop entry rules allow only inside a quoted Exec
// argument, and a carriage return, which shell-like splitters take for a blank.
bool NeedsExecQuotes(const std::string& argument) {
  return argument.find_first_of(" \t\n\r\"'\\><~|&;$*?#()`") != std::string::npos;
}

// One Exec argument, quoted only when it must be, so that the entry of an
// installed program reads Exec=/usr/bin/tempolaris; "%" would otherwise
// start a field code. Every character NeedsExecEscape names also needs quotes.
std::string QuoteExecArgument(const std::string& argument) {
  std::string text;
  for (const char c : argument) {
    if (NeedsExecEscape(c)) {
      text += '\\';
    } else if (c == '%') {
      text += '%';
    }
    text += c;
  }
  return NeedsExecQuotes(argument) ? "\"" + text + "\"" : text;
}

// The escapes of a Desktop Entry string value, applied on top of any other.
std::string EscapeStringValue(const std::string& value) {
  std::string escaped;
  for (const char c : value) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// The lines every entry of ours shares, up to the ones that say whether it
// starts the program.
std::string EntryHead(const std::string& executable_path) {
  const std::string folder = std::filesystem::path(executable_path).parent_path().string();
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Tempolaris\n"
         "Exec=" +
         EscapeStringValue(QuoteExecArgument(executable_path)) +
         "\n"
         "Path=" +
         EscapeStringValue(folder) + "\n";
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) {
    return "";
  }
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A name that stays one file inside the folder it is meant for.
bool IsPlainFileName(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

bool IsWritableFolder(const std::string& path) {
  return ::access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string DesktopEntryText(const std::string& executable_path) {
  return EntryHead(executable_path) +
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

std::string HiddenEntryText(const std::string& executable_path) {
  return EntryHead(executable_path) +
         "Terminal=false\n"
         "Hidden=true\n"
         "X-GNOME-Autostart-enabled=false\n";
}

EntryState ReadEntryState(const std::string& text) {
  EntryState state;
  std::istringstream lines(text);
  std::string line;
  bool in_main_group = false;
  while (std::getline(lines, line)) {
    line = Trimmed(line);
    if (line.starts_with('[')) {
      in_main_group = line == "[Desktop Entry]";
      continue;
    }
    const auto equals = line.find('=');
    if (!in_main_group || equals == std::string::npos) {
      continue;
    }
    const std::string key = Trimmed(line.substr(0, equals));
    const std::string value = Trimmed(line.substr(equals + 1));
    if (key == "Hidden") {
      state.hidden = value == "true";
    } else if (key == "X-GNOME-Autostart-enabled") {
      state.gnome_disabled = value == "false";
    }
  }
  return state;
}

std::string DefaultConfigDir(HostPort& host) {
  const std::string folder = UserConfigFolder(host);
  // Never the file system's root: without a home the current folder serves.
  return folder.empty() ? host.CurrentDir() + kDefaultConfigFolder : folder;
}

AutostartEntry::AutostartEntry(std::string config_dir, std::string executable_path,
                               std::string system_dir)
    : own_store_(std::make_unique<PosixFileStore>()),
      store_(*own_store_),
      autostart_dir_(std::move(config_dir) + kAutostartFolder),
      entry_path_(autostart_dir_ + "/" + kEntryName + kEntryExtension),
      executable_path_(std::move(executable_path)),
      system_dir_(std::move(system_dir)),
      system_entry_path_(system_dir_ + "/" + kEntryName + kEntryExtension) {}

AutostartEntry::AutostartEntry(std::string config_dir, std::string executable_path,
                               FileStore& store, std::string system_dir)
    : store_(store),
      autostart_dir_(std::move(config_dir) + kAutostartFolder),
      entry_path_(autostart_dir_ + "/" + kEntryName + kEntryExtension),
      executable_path_(std::move(executable_path)),
      system_dir_(std::move(system_dir)),
      system_entry_path_(system_dir_ + "/" + kEntryName + kEntryExtension) {}

bool AutostartEntry::StartupShortcutExists() {
  const FileReadResult entry = store_.Read(entry_path_);
  if (entry.status != FileReadResult::Status::Ok) {
    return false;
  }
  const EntryState state = ReadEntryState(entry.bytes);
  return !state.hidden && !state.gnome_disabled;
}

// Only Hidden binds every desktop; an entry merely switched off for one of
// them, or one that cannot be read, counts as starting the program.
bool AutostartEntry::StartsAtLogon() {
  if (!store_.Exists(entry_path_)) {
    return store_.Exists(system_entry_path_);
  }
  const FileReadResult entry = store_.Read(entry_path_);
  return entry.status != FileReadResult::Status::Ok || !ReadEntryState(entry.bytes).hidden;
}

void AutostartEntry::CreateStartupShortcut() {
  if (store_.MakeFolders(autostart_dir_)) {
    store_.WriteAtomically(entry_path_, DesktopEntryText(executable_path_));
  }
}

void AutostartEntry::DeleteStartupShortcut() {
  if (!store_.Exists(system_entry_path_)) {
    store_.Remove(entry_path_);
    return;
  }
  // Removing ours would let the machine-wide entry start the program.
  if (StartsAtLogon() && store_.MakeFolders(autostart_dir_)) {
    store_.WriteAtomically(entry_path_, HiddenEntryText(executable_path_));
  }
}

RunEntryResult AutostartEntry::SetRunEntry(const std::string& name, bool enable) {
  const std::string file_name = (name.empty() ? std::string(kEntryName) : name) + kEntryExtension;
  if (!IsPlainFileName(file_name)) {
    return {true, {false, "Der Autostart-Eintrag " + file_name + " ist kein gültiger Dateiname."}};
  }
  if (!store_.MakeFolders(system_dir_) || !IsWritableFolder(system_dir_)) {
    return {false, {}};
  }
  const std::string path = system_dir_ + "/" + file_name;
  if (enable) {
    if (store_.Exists(path)) {
      return {};
    }
    const FileWriteResult written =
        store_.WriteAtomically(path, DesktopEntryText(executable_path_));
    if (!written.ok) {
      return {true,
              {false, "Der Autostart-Eintrag " + path +
                          " konnte nicht geschrieben werden: " + written.reason}};
    }
    return {};
  }
  if (store_.Exists(path)) {
    store_.Remove(path);
    if (store_.Exists(path)) {
      return {true, {false, "Der Autostart-Eintrag " + path + " konnte nicht entfernt werden."}};
    }
  }
  return {};
}

}  // namespace tempolaris
