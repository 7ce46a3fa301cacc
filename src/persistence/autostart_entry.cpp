#include "persistence/autostart_entry.h"

#include <filesystem>
#include <utility>

#include "core/config_folder.h"

namespace tempolaris {
namespace {

constexpr const char* kAutostartFolder = "/autostart";
constexpr const char* kEntryFileName = "/Tempolaris.desktop";
constexpr const char* kDefaultConfigFolder = "/.config";

// Characters that keep a special meaning inside a quoted Exec argument.
bool NeedsExecEscape(char c) {
  return c == '"' || c == '`' || c == '$' || c == '\\';
}

// One Exec argument, always quoted so that blanks and shell characters are
// plain text; "%" would otherwise start a field code.
std::string QuoteExecArgument(const std::string& argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (NeedsExecEscape(c)) {
      quoted += '\\';
    } else if (c == '%') {
      quoted += '%';
    }
    quoted += c;
  }
  return quoted + "\"";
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

}  // namespace

std::string DesktopEntryText(const std::string& executable_path) {
  const std::string folder = std::filesystem::path(executable_path).parent_path().string();
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Tempolaris\n"
         "Exec=" +
         EscapeStringValue(QuoteExecArgument(executable_path)) +
         "\n"
         "Path=" +
         EscapeStringValue(folder) +
         "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

std::string DefaultConfigDir(HostPort& host) {
  const std::string folder = UserConfigFolder(host);
  // Never the file system's root: without a home the current folder serves.
  return folder.empty() ? host.CurrentDir() + kDefaultConfigFolder : folder;
}

AutostartEntry::AutostartEntry(std::string config_dir, std::string executable_path)
    : own_store_(std::make_unique<PosixFileStore>()),
      store_(*own_store_),
      autostart_dir_(std::move(config_dir) + kAutostartFolder),
      entry_path_(autostart_dir_ + kEntryFileName),
      executable_path_(std::move(executable_path)) {}

AutostartEntry::AutostartEntry(std::string config_dir, std::string executable_path,
                               FileStore& store)
    : store_(store),
      autostart_dir_(std::move(config_dir) + kAutostartFolder),
      entry_path_(autostart_dir_ + kEntryFileName),
      executable_path_(std::move(executable_path)) {}

bool AutostartEntry::StartupShortcutExists() {
  return store_.Exists(entry_path_);
}

void AutostartEntry::CreateStartupShortcut() {
  if (store_.MakeFolders(autostart_dir_)) {
    store_.WriteAtomically(entry_path_, DesktopEntryText(executable_path_));
  }
}

void AutostartEntry::DeleteStartupShortcut() {
  store_.Remove(entry_path_);
}

RunEntryResult AutostartEntry::SetRunEntry(const std::string& /*name*/, bool /*enable*/) {
  return RunEntryResult{false, {}};
}

}  // namespace tempolaris
