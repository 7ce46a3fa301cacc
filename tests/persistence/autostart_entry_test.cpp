/*
 * Checks the autostart entry files from their text up to the decision whether the program starts
 * at logon. Small readers written here undo the escaping and quoting, so generated entries are
 * judged by what a launcher would get out of them and not just by comparing strings. The fixtures
 * build on a temporary folder holding a per-user configuration path and a machine-wide folder.
 * Tests cover each place alone, then the rule by which the per-user entry overrides the
 * machine-wide one, and finally how the per-user folder is found from the environment.
 */
#include "persistence/autostart_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "case_name.h"
#include "faulty_calls.h"
#include "temp_folder.h"

namespace tempolaris {
namespace {

using testing::ByWhat;
using testing::FailingStep;
using testing::FaultyCalls;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Undoes the escapes of a Desktop Entry string value.
std::string UnescapeStringValue(const std::string& value) {
  // A backslash at the very end has nothing to escape and is kept. For an unknown escape the
  // backslash is dropped and the character stays, so \x gives x.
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

// The characters an Exec argument may hold only inside quotes.
constexpr const char* kReservedOutsideQuotes = " \t\n\r\"'\\><~|&;$*?#()`";

// Reads an unescaped Exec value as exactly one argument, quoted or plain, as
// a launcher does; nullopt when it is not one well-formed argument or holds
// a field code.
std::optional<std::string> SingleArgument(const std::string& exec) {
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  const bool quoted = exec.size() >= 2 && exec.front() == '"' && exec.back() == '"';
  const std::size_t first = quoted ? 1 : 0;
  const std::size_t end = quoted ? exec.size() - 1 : exec.size();
  std::string argument;
  for (std::size_t i = first; i < end; ++i) {
    const char c = exec[i];
    // This also rejects a plain backslash, so the escape branch below is reached only inside
    // quotes.
    if (!quoted && std::string(kReservedOutsideQuotes).find(c) != std::string::npos) {
      return std::nullopt;  // would split the argument or reach a shell
    }
    if (c == '\\') {
      // In quoted text end is the index of the closing quote, so this read stays inside the
      // string. If the backslash stands directly before that quote, i equals end and the value is
      // refused, as its quote would be escaped.
      const char next = exec[++i];
      if (i >= end || std::string("\"`$\\").find(next) == std::string::npos) {
        return std::nullopt;
      }
      argument += next;
    } else if (c == '"' || c == '`' || c == '$') {
      return std::nullopt;  // unescaped: would end the quote or expand
    } else if (c == '%') {
      // Two percent signs stand for one, in quotes as well as outside: 100%% gives 100%. A single
      // one, as in %f, would be a field code the launcher replaces.
      if (++i >= end || exec[i] != '%') {
        return std::nullopt;
      }
      argument += '%';
    } else {
      argument += c;
    }
  }
  return argument;
}

// Cuts each line at its first equals sign, so a value may contain more of them. Group headers have
// none and are skipped. Groups are not told apart and a later duplicate wins, which suits the
// one-group entries read here. Escapes, blanks and carriage returns stay in the value.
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
  // Just a path: the folder is not created here, so the tests also cover a first use.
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
  EXPECT_EQ(keys.at("Exec"), "/opt/tempolaris/bin/tempolaris");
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
  EXPECT_EQ(EntryKeys(ReadBytes(entry_path_)).at("Exec"), "/new/place/tempolaris");
}

// Creating returns no result, so the failure shows only in the entry not being there afterwards.
TEST_F(AutostartEntryTest, CreateInAnUnusableFolderFailsQuietly) {
  WriteBytes(config_, "a file where the folder should be");
  AutostartEntry entry(config_, "/usr/bin/tempolaris");
  entry.CreateStartupShortcut();
  EXPECT_FALSE(entry.StartupShortcutExists());
}

class ExecQuoting : public ::testing::TestWithParam<std::string> {};

// Goes the launcher's way back: take the line apart, undo the string escapes, then the quoting.
// The order must be this one, because the string escapes were laid over the quoted text. Path is a
// plain string value and has no quote level, so it is only unescaped.
TEST_P(ExecQuoting, ThePathComesBackUnchanged) {
  const std::string& executable = GetParam();
  const auto keys = EntryKeys(DesktopEntryText(executable));
  const auto argument = SingleArgument(UnescapeStringValue(keys.at("Exec")));
  ASSERT_TRUE(argument.has_value()) << keys.at("Exec");
  EXPECT_EQ(*argument, executable);
  EXPECT_EQ(UnescapeStringValue(keys.at("Path")),
            std::filesystem::path(executable).parent_path().string());
}

// Each path aims at one layer. A raw line break would end the Exec line early, blanks and shell
// characters would split or expand the argument, and %f would be taken as a field code. The last
// literal is split because b and e are hex digits and would extend the \xBC escape.
INSTANTIATE_TEST_SUITE_P(Paths, ExecQuoting,
                         ::testing::Values("/usr/bin/tempolaris",
                                           "/opt/tempolaris-0.1/bin/tempolaris",
                                           "/home/user/~tilde/tempolaris",
                                           "/tmp/tab\there/new\nline/cr\rreturn/tempolaris",
                                           "/home/user/Meine Programme/Tempo laris/tempolaris",
                                           "/tmp/a\"b/c`d/e$HOME/tempolaris",
                                           "/tmp/back\\slash\\\\/tempolaris",
                                           "/tmp/100%/%f %u/tempolaris",
                                           "/tmp/it's; rm -rf ~ & echo |x|/(y)*?#<>/tempolaris",
                                           "/tmp/\xC3\xBC"
                                           "ber/tempolaris"));

// Quotes only where the rules ask for them, so that an installed program's
// entry reads Exec=/usr/bin/tempolaris.
TEST(ExecQuotingExample, QuotesOnlyWhenNeededAndLayersTheEscapes) {
  // The last case step by step: /a b/x"y\z%/t becomes "/a b/x\"y\\z%%/t" with quotes, and then "/a
  // b/x\\"y\\\\z%%/t" once every backslash is doubled. A percent sign is doubled but does not call
  // for quotes, while a tilde does.
  const struct {
    const char* executable;
    const char* exec;
  } cases[] = {
      {"/usr/bin/tempolaris", "/usr/bin/tempolaris"},
      {"/tmp/100%/tempolaris", "/tmp/100%%/tempolaris"},
      {"/opt/Meine Programme/tempolaris", "\"/opt/Meine Programme/tempolaris\""},
      {"/home/~u/tempolaris", "\"/home/~u/tempolaris\""},
      // Quote level: \" and \\ ; string level on top: each backslash doubled.
      {"/a b/x\"y\\z%/t", "\"/a b/x\\\\\"y\\\\\\\\z%%/t\""},
  };
  for (const auto& c : cases) {
    // Compares the raw value without unescaping, since the round trip above would also accept
    // needless quotes.
    EXPECT_EQ(EntryKeys(DesktopEntryText(c.executable)).at("Exec"), c.exec) << c.executable;
  }
}

// The machine-wide folder beside the user's configuration folder, with a
// stranger's entry in it that must never change.
class RunEntryTest : public ::testing::Test {
 protected:
  // Creates the machine-wide folder only. The configuration folder is left out on purpose, as a
  // later check takes its absence as proof that nothing was written there.
  RunEntryTest() {
    std::filesystem::create_directories(system_);
    WriteBytes(system_ + "/" + kOther, kOtherText);
  }
  std::vector<std::string> SystemEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(system_)) {
      names.push_back(e.path().filename().string());
    }
    // A directory is listed in no fixed order, so the names are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  void ExpectOtherUntouched() const { EXPECT_EQ(ReadBytes(system_ + "/" + kOther), kOtherText); }

  static constexpr const char* kOther = "anderes.desktop";
  static constexpr const char* kOtherText = "[Desktop Entry]\nExec=/usr/bin/anderes\n";
  static constexpr const char* kExecutable = "/opt/Meine Programme/tempolaris";
  // Must come first of the three, since both paths are made from it.
  TempFolder folder_;
  std::string config_ = folder_.File("config");
  std::string system_ = folder_.File("xdg/autostart");
};

// One call of SetRunEntry with the state around it. An empty name stands for the program's own, so
// file_name is then Tempolaris.desktop; any other name gives name plus .desktop.
struct RunEntryCase {
  std::string what;
  std::string name;
  bool enable;
  std::optional<std::string> before;  // the entry's text before, if any
  std::string file_name;
  std::optional<std::string> after;  // nullopt: no entry afterwards
};

// RunEntryTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RunEntryCases : public RunEntryTest, public ::testing::WithParamInterface<RunEntryCase> {};

// Repeats the path in kExecutable, which is protected in the fixture; the two must be changed
// together.
const std::string kOurs = DesktopEntryText("/opt/Meine Programme/tempolaris");
const std::string kElsewhere = "[Desktop Entry]\nExec=/somewhere/else\n";

TEST_P(RunEntryCases, ChangesOnlyItsOwnEntry) {
  const RunEntryCase& c = GetParam();
  const std::string path = system_ + "/" + c.file_name;
  if (c.before) {
    WriteBytes(path, *c.before);
  }
  // Success is expected even where there is nothing to do, as when disabling an absent entry.
  const RunEntryResult result =
      AutostartEntry(config_, kExecutable, system_).SetRunEntry(c.name, c.enable);
  EXPECT_TRUE(result.opened);
  EXPECT_TRUE(result.write.ok) << result.write.message;
  if (c.after) {
    EXPECT_EQ(ReadBytes(path), *c.after);
  } else {
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  ExpectOtherUntouched();
  EXPECT_FALSE(std::filesystem::exists(config_)) << "the per-user entry is not its business";
}

// Enabling leaves an existing entry alone even if it starts something else, unlike
// CreateStartupShortcut, which overwrites. Disabling goes by the file name and removes the entry
// whatever its content.
INSTANTIATE_TEST_SUITE_P(
    Entries, RunEntryCases,
    ::testing::Values(RunEntryCase{"enable absent, empty name", "", true, std::nullopt,
                                   "Tempolaris.desktop", kOurs},
                      RunEntryCase{"enable absent, own name", "Wecker", true, std::nullopt,
                                   "Wecker.desktop", kOurs},
                      RunEntryCase{"enable present stays unchanged", "", true, kElsewhere,
                                   "Tempolaris.desktop", kElsewhere},
                      RunEntryCase{"disable present", "", false, kOurs, "Tempolaris.desktop",
                                   std::nullopt},
                      RunEntryCase{"disable present, whatever it holds", "Wecker", false,
                                   kElsewhere, "Wecker.desktop", std::nullopt},
                      RunEntryCase{"disable absent", "", false, std::nullopt, "Tempolaris.desktop",
                                   std::nullopt}),
    ByWhat());

TEST_F(RunEntryTest, TheWrittenEntryQuotesAPathWithBlanks) {
  ASSERT_TRUE(AutostartEntry(config_, kExecutable, system_).SetRunEntry("", true).write.ok);
  const auto keys = EntryKeys(ReadBytes(system_ + "/Tempolaris.desktop"));
  EXPECT_EQ(keys.at("Exec"), "\"/opt/Meine Programme/tempolaris\"");
  EXPECT_EQ(keys.at("Path"), "/opt/Meine Programme");
}

TEST_F(RunEntryTest, AMissingFolderIsCreated) {
  // Several levels are missing here, not just the last one.
  const std::string fresh = folder_.File("neu/xdg/autostart");
  const RunEntryResult result = AutostartEntry(config_, kExecutable, fresh).SetRunEntry("", true);
  EXPECT_TRUE(result.opened);
  EXPECT_EQ(ReadBytes(fresh + "/Tempolaris.desktop"), kOurs);
}

// The two parts of the result answer different questions: opened tells whether the folder could be
// used, write whether the change worked. With opened false, write still says ok, so a caller that
// looks at write alone would miss this failure.
TEST_F(RunEntryTest, AFolderThatCannotExistIsNotOpened) {
  WriteBytes(folder_.File("datei"), "a file where a folder should be");
  AutostartEntry entry(config_, kExecutable, folder_.File("datei/autostart"));
  for (const bool enable : {true, false}) {
    const RunEntryResult result = entry.SetRunEntry("", enable);
    EXPECT_FALSE(result.opened) << enable;
    EXPECT_TRUE(result.write.ok) << "nothing was tried, so nothing failed";
  }
  EXPECT_EQ(ReadBytes(folder_.File("datei")), "a file where a folder should be");
}

TEST_F(RunEntryTest, ARefusedFolderIsNotOpenedAndKeepsItsEntries) {
  // Skipped before the permissions are changed, so nothing has to be restored.
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root ignores permission bits";
  }
  WriteBytes(system_ + "/Tempolaris.desktop", kElsewhere);
  ::chmod(system_.c_str(), 0555);
  AutostartEntry entry(config_, kExecutable, system_);
  // Checked with EXPECT and not ASSERT, so that a failure still reaches the line that gives the
  // folder its write permission back.
  EXPECT_FALSE(entry.SetRunEntry("Wecker", true).opened);
  EXPECT_FALSE(entry.SetRunEntry("", false).opened);
  ::chmod(system_.c_str(), 0755);
  // Capitals sort before small letters, which puts Tempolaris ahead of anderes.
  EXPECT_EQ(SystemEntries(), (std::vector<std::string>{"Tempolaris.desktop", kOther}));
  EXPECT_EQ(ReadBytes(system_ + "/Tempolaris.desktop"), kElsewhere);
}

TEST_F(RunEntryTest, AnEntryThatCannotBeWrittenIsReportedByItsPath) {
  // Makes the write step fail as on a full disk, while opening the folder still succeeds.
  FaultyCalls calls;
  calls.step = FailingStep::Write;
  calls.error = ENOSPC;
  PosixFileStore store(calls);
  const RunEntryResult result =
      AutostartEntry(config_, kExecutable, store, system_).SetRunEntry("", true);
  EXPECT_TRUE(result.opened);
  EXPECT_FALSE(result.write.ok);
  EXPECT_NE(result.write.message.find(system_ + "/Tempolaris.desktop"), std::string::npos)
      << result.write.message;
  EXPECT_NE(result.write.message.find("konnte nicht geschrieben werden"), std::string::npos);
  // The listing takes in every file of the folder, so a leftover temporary file would show as
  // well.
  EXPECT_EQ(SystemEntries(), std::vector<std::string>{kOther}) << "no half-written entry";
}

// The folder itself is usable, so opened is true and the refusal is reported through write.
TEST_F(RunEntryTest, ANameThatLeavesTheFolderIsRefused) {
  for (const std::string name : {"../../etc/profile", "a/b", "/etc/x"}) {
    const RunEntryResult result =
        AutostartEntry(config_, kExecutable, system_).SetRunEntry(name, true);
    EXPECT_TRUE(result.opened) << name;
    EXPECT_FALSE(result.write.ok) << name;
    EXPECT_NE(result.write.message.find("kein gültiger Dateiname"), std::string::npos) << name;
  }
  // Folders are listed too, so a subfolder made for a/b would be noticed.
  EXPECT_EQ(SystemEntries(), std::vector<std::string>{kOther});
  EXPECT_FALSE(std::filesystem::exists(folder_.File("xdg/a")));
}

// The per-user entry decides, also against a machine-wide entry of its name.
class AutostartRuleTest : public RunEntryTest {
 protected:
  // Built before a test writes any Tempolaris entry, so its answers must come from the disk at
  // each call. The paths it takes are members of the base class and therefore already set.
  AutostartEntry entry_{config_, kExecutable, system_};
  std::string user_entry_ = config_ + "/autostart/Tempolaris.desktop";
  std::string system_entry_ = system_ + "/Tempolaris.desktop";
};

TEST_F(AutostartRuleTest, OffHidesAMachineWideEntry) {
  WriteBytes(system_entry_, kOurs);
  // The two questions differ: the first looks at the per-user entry, the second at what happens at
  // logon with both folders taken together.
  EXPECT_FALSE(entry_.StartupShortcutExists());
  EXPECT_TRUE(entry_.StartsAtLogon());

  entry_.DeleteStartupShortcut();
  // Off cannot delete the machine-wide file, so it writes a per-user entry of the same name that
  // hides it.
  const auto keys = EntryKeys(ReadBytes(user_entry_));
  EXPECT_EQ(keys.at("Hidden"), "true");
  EXPECT_EQ(keys.at("Name"), "Tempolaris");
  EXPECT_FALSE(entry_.StartupShortcutExists());
  EXPECT_FALSE(entry_.StartsAtLogon());
  EXPECT_EQ(ReadBytes(system_entry_), kOurs) << "the machine-wide entry is not the user's";

  // Turning it on again replaces the hiding entry with one that starts it.
  entry_.CreateStartupShortcut();
  EXPECT_TRUE(entry_.StartupShortcutExists());
  EXPECT_EQ(ReadBytes(user_entry_), kOurs);
}

TEST_F(AutostartRuleTest, OffOverAnEnablingEntryHidesOrRemovesIt) {
  for (const bool machine_wide : {true, false}) {
    SCOPED_TRACE(machine_wide ? "machine-wide entry present" : "no machine-wide entry");
    // Removing a missing file is no error, so the first pass needs no special case. On the second
    // pass the hiding entry of the first is still there and is replaced by the next create.
    std::filesystem::remove(system_entry_);
    if (machine_wide) {
      WriteBytes(system_entry_, kOurs);
    }
    entry_.CreateStartupShortcut();
    ASSERT_TRUE(entry_.StartsAtLogon());
    entry_.DeleteStartupShortcut();
    EXPECT_FALSE(entry_.StartsAtLogon());
    // Off leaves a file behind only when there is something to hide.
    EXPECT_EQ(std::filesystem::exists(user_entry_), machine_wide);
  }
}

// What the per-user entry holds decides both questions; only Hidden binds
// every desktop, so only it keeps the program from starting at logon.
TEST_F(AutostartRuleTest, ThePerUserEntrysKeysDecide) {
  // The third case has CRLF and blanks around the equals sign, which must not keep Hidden from
  // being recognised. The GNOME key set to false splits the answers: the shortcut counts as off,
  // yet the program may still start on another desktop. In the last case Hidden belongs to a
  // different group and has no effect.
  const struct {
    const char* text;
    bool exists, starts;
  } cases[] = {
      {"[Desktop Entry]\nExec=x\n", true, true},
      {"[Desktop Entry]\nHidden=true\n", false, false},
      {"[Desktop Entry]\r\nHidden = true\r\n", false, false},
      {"[Desktop Entry]\nHidden=false\n", true, true},
      {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false, true},
      {"[Desktop Action x]\nHidden=true\n[Desktop Entry]\nExec=x\n", true, true},
  };
  // Present for all cases, so a false for starts shows that the per-user entry overrides it.
  WriteBytes(system_entry_, kOurs);
  std::filesystem::create_directories(config_ + "/autostart");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteBytes(user_entry_, c.text);
    EXPECT_EQ(entry_.StartupShortcutExists(), c.exists);
    EXPECT_EQ(entry_.StartsAtLogon(), c.starts);
  }
}

// Answers from plain members that a test can set. An unset variable and an empty one both read as
// an empty string, so the code using it cannot tell them apart.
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
  // A relative path is ignored and not joined to the home or current folder.
  host.env["XDG_CONFIG_HOME"] = "relativ/config";
  EXPECT_EQ(DefaultConfigDir(host), "/home/nutzer/.config");
  host.env["XDG_CONFIG_HOME"] = "/var/cfg";
  EXPECT_EQ(DefaultConfigDir(host), "/var/cfg");
}

TEST(DefaultConfigDir, WithoutAHomeNeverTheRootFolder) {
  FakeHost host;
  // Simply appending to an empty home would give /.config in the root folder, so the current
  // folder takes its place.
  host.home = "";
  EXPECT_EQ(DefaultConfigDir(host), "/arbeit/.config");
}

}  // namespace
}  // namespace tempolaris
