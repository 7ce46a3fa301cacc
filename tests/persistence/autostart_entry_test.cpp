#include "persistence/autostart_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "temp_folder.h"

namespace tempolaris {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Undoes the escapes of a Desktop Entry string value.
std::string UnescapeStringValue(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    const std::map<char, char> escapes{
        {'s', ' '}, {'n', '\n'}, {'t', '\t'}, {'r', '\r'}, {'\\', '\\'}};
    const auto it = escapes.find(next);
    out += it != escapes.end() ? it->second : next;
  }
  return out;
}

// Splits an unescaped Exec value into its one quoted argument; nullopt when
// the value is not exactly one well-formed quoted argument or holds a field code.
std::optional<std::string> SingleQuotedArgument(const std::string& exec) {
  if (exec.size() < 2 || exec.front() != '"' || exec.back() != '"') {
    return std::nullopt;
  }
  std::string argument;
  for (std::size_t i = 1; i + 1 < exec.size(); ++i) {
    const char c = exec[i];
    if (c == '\\') {
      const char next = exec[++i];
      if (i + 1 >= exec.size() || std::string("\"`$\\").find(next) == std::string::npos) {
        return std::nullopt;
      }
      argument += next;
    } else if (c == '"' || c == '`' || c == '$') {
      return std::nullopt;  // unescaped: would end the quote or expand
    } else if (c == '%') {
      if (exec[++i] != '%') {
        return std::nullopt;
      }
      argument += '%';
    } else {
      argument += c;
    }
  }
  return argument;
}

std::map<std::string, std::string> EntryKeys(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) {
      keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return keys;
}

class AutostartEntryTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  std::string config_ = folder_.File("config");
  std::string entry_path_ = config_ + "/autostart/Tempolaris.desktop";
};

TEST_F(AutostartEntryTest, CreateExistsDelete) {
  AutostartEntry entry(config_, "/opt/tempolaris/bin/tempolaris");
  EXPECT_EQ(entry.EntryPath(), entry_path_);
  EXPECT_FALSE(entry.StartupShortcutExists());

  entry.CreateStartupShortcut();  // creates config/autostart as well
  EXPECT_TRUE(entry.StartupShortcutExists());
  const std::string text = ReadBytes(entry_path_);
  EXPECT_TRUE(text.starts_with("[Desktop Entry]\n"));
  const auto keys = EntryKeys(text);
  EXPECT_EQ(keys.at("Type"), "Application");
  EXPECT_EQ(keys.at("Name"), "Tempolaris");
  EXPECT_EQ(keys.at("Exec"), "\"/opt/tempolaris/bin/tempolaris\"");
  EXPECT_EQ(keys.at("Path"), "/opt/tempolaris/bin");
  EXPECT_EQ(keys.at("Terminal"), "false");
  EXPECT_EQ(keys.at("X-GNOME-Autostart-enabled"), "true");

  entry.DeleteStartupShortcut();
  EXPECT_FALSE(entry.StartupShortcutExists());
  entry.DeleteStartupShortcut();  // a missing entry is no error
  EXPECT_FALSE(entry.StartupShortcutExists());
}

TEST_F(AutostartEntryTest, CreateOverwritesAnOldEntry) {
  std::filesystem::create_directories(config_ + "/autostart");
  WriteBytes(entry_path_, "[Desktop Entry]\nExec=/old/place\n");
  AutostartEntry(config_, "/new/place/tempolaris").CreateStartupShortcut();
  EXPECT_EQ(EntryKeys(ReadBytes(entry_path_)).at("Exec"), "\"/new/place/tempolaris\"");
}

TEST_F(AutostartEntryTest, CreateInAnUnusableFolderFailsQuietly) {
  WriteBytes(config_, "a file where the folder should be");
  AutostartEntry entry(config_, "/usr/bin/tempolaris");
  entry.CreateStartupShortcut();
  EXPECT_FALSE(entry.StartupShortcutExists());
}

class ExecQuoting : public ::testing::TestWithParam<std::string> {};

TEST_P(ExecQuoting, ThePathComesBackUnchanged) {
  const std::string& executable = GetParam();
  const auto keys = EntryKeys(DesktopEntryText(executable));
  const auto argument = SingleQuotedArgument(UnescapeStringValue(keys.at("Exec")));
  ASSERT_TRUE(argument.has_value()) << keys.at("Exec");
  EXPECT_EQ(*argument, executable);
  EXPECT_EQ(UnescapeStringValue(keys.at("Path")),
            std::filesystem::path(executable).parent_path().string());
}

INSTANTIATE_TEST_SUITE_P(Paths, ExecQuoting,
                         ::testing::Values("/usr/bin/tempolaris",
                                           "/home/user/Meine Programme/Tempo laris/tempolaris",
                                           "/tmp/a\"b/c`d/e$HOME/tempolaris",
                                           "/tmp/back\\slash\\\\/tempolaris",
                                           "/tmp/100%/%f %u/tempolaris",
                                           "/tmp/it's; rm -rf ~ & echo |x|/(y)*?#<>/tempolaris",
                                           "/tmp/\xC3\xBC"
                                           "ber/tempolaris"));

TEST(ExecQuotingExample, EscapesAreLayeredAsTheDesktopEntryRulesSay) {
  // Quote level: \" and \\ ; string level on top: each backslash doubled.
  EXPECT_EQ(EntryKeys(DesktopEntryText("/a b/x\"y\\z%/t")).at("Exec"),
            "\"/a b/x\\\\\"y\\\\\\\\z%%/t\"");
}

class FakeHost : public HostPort {
 public:
  std::map<std::string, std::string> env;
  std::string home = "/home/nutzer";
  std::string current = "/arbeit";

  std::string GetEnvVar(const std::string& name) override {
    const auto it = env.find(name);
    return it == env.end() ? "" : it->second;
  }
  std::string HomeDir() override { return home; }
  std::string CurrentDir() override { return current; }
  bool MakeFolder(const std::string&) override { return true; }
};

TEST(DefaultConfigDir, FollowsXdgConfigHomeOnlyWhenItIsAnAbsolutePath) {
  FakeHost host;
  EXPECT_EQ(DefaultConfigDir(host), "/home/nutzer/.config");
  host.env["XDG_CONFIG_HOME"] = "";
  EXPECT_EQ(DefaultConfigDir(host), "/home/nutzer/.config");
  host.env["XDG_CONFIG_HOME"] = "relativ/config";
  EXPECT_EQ(DefaultConfigDir(host), "/home/nutzer/.config");
  host.env["XDG_CONFIG_HOME"] = "/var/cfg";
  EXPECT_EQ(DefaultConfigDir(host), "/var/cfg");
}

TEST(DefaultConfigDir, WithoutAHomeNeverTheRootFolder) {
  FakeHost host;
  host.home = "";
  EXPECT_EQ(DefaultConfigDir(host), "/arbeit/.config");
}

}  // namespace
}  // namespace tempolaris
