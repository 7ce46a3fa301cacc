/*
 * Starts a virtual device several times over the same temporary folders and checks what each start
 * does to the autostart entry files. Every start builds a new store, entry object and device, so
 * what carries over from one start to the next is the files on disk. Each test compares the number
 * of file changes a start makes and then reads the resulting entry or asks whether the program
 * would start at logon.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fake/virtual_platform.h"
#include "persistence/autostart_entry.h"
#include "persistence/file_store.h"
#include "persistence/temp_folder.h"

namespace tempolaris::testing {
namespace {

// The real store, counting what it changes on disk.
class CountingStore : public PosixFileStore {
 public:
  // Counts calls, before the result is known, so a failed write would count as well.
  FileWriteResult WriteAtomically(const std::string& path, std::string_view bytes) override {
    ++changes;
    return PosixFileStore::WriteAtomically(path, bytes);
  }
  void Remove(const std::string& path) override {
    ++changes;
    PosixFileStore::Remove(path);
  }
  int changes = 0;
};

// Starts of the device against real per-user and machine-wide entry folders.
class AutostartAcrossStarts : public ::testing::Test {
 protected:
  // One start with the given parameter; returns how many files it changed.
  int StartWith(bool autostart) {
    // Declared before its users: the entries refer to this store and the device points to the
    // entries.
    CountingStore store;
    AutostartEntry entries(home_.File("config"), "/usr/bin/tempolaris", store, system_);
    VirtualDevice v(CivilTime{2026, 12, 15, 7, 0, 0, 0}, nullptr, &entries);
    v.memory_settings.params.Autostart = autostart ? 1 : 0;
    v.PowerOn();
    starts_at_logon_ = entries.StartsAtLogon();
    return store.changes;
  }
  std::string UserEntry() const {
    return ReadBytes(home_.File("config/autostart/Tempolaris.desktop"));
  }

  // Must stay before system_, whose initializer calls home_.File.
  TempFolder home_;
  std::string system_ = home_.File("xdg/autostart");
  bool starts_at_logon_ = false;
};

TEST_F(AutostartAcrossStarts, TheUsersChoiceHoldsAgainstAMachineWideEntry) {
  std::filesystem::create_directories(system_);
  WriteBytes(system_ + "/Tempolaris.desktop", DesktopEntryText("/usr/bin/tempolaris"));

  EXPECT_EQ(StartWith(false), 1);
  EXPECT_FALSE(starts_at_logon_);
  EXPECT_NE(UserEntry().find("\nHidden=true\n"), std::string::npos);
  EXPECT_EQ(StartWith(false), 0) << "a second start rewrites nothing";
  EXPECT_FALSE(starts_at_logon_);

  // One change means the hiding entry is overwritten in place; removing it first would count 2.
  EXPECT_EQ(StartWith(true), 1);
  EXPECT_TRUE(starts_at_logon_);
  EXPECT_EQ(UserEntry(), DesktopEntryText("/usr/bin/tempolaris"));
  EXPECT_EQ(StartWith(true), 0);

  EXPECT_EQ(StartWith(false), 1);
  EXPECT_FALSE(starts_at_logon_);
  EXPECT_EQ(ReadBytes(system_ + "/Tempolaris.desktop"), DesktopEntryText("/usr/bin/tempolaris"));
}

TEST_F(AutostartAcrossStarts, AnEntrySwitchedOffForOneDesktopOnlyIsMadeHidden) {
  std::filesystem::create_directories(system_);
  WriteBytes(system_ + "/Tempolaris.desktop", DesktopEntryText("/usr/bin/tempolaris"));
  std::filesystem::create_directories(home_.File("config/autostart"));
  WriteBytes(home_.File("config/autostart/Tempolaris.desktop"),
             "[Desktop Entry]\nExec=tempolaris\nX-GNOME-Autostart-enabled=false\n");

  // The GNOME key does not bind other desktops, so the entry counts as still starting and is
  // rewritten once.
  EXPECT_EQ(StartWith(false), 1);
  EXPECT_NE(UserEntry().find("\nHidden=true\n"), std::string::npos);
  EXPECT_EQ(StartWith(false), 0);
}

TEST_F(AutostartAcrossStarts, WithoutAMachineWideEntryOffLeavesNoUserEntry) {
  EXPECT_EQ(StartWith(true), 1);
  EXPECT_TRUE(starts_at_logon_);
  // The single change is a removal here, since nothing machine-wide needs hiding.
  EXPECT_EQ(StartWith(false), 1);
  EXPECT_FALSE(std::filesystem::exists(home_.File("config/autostart/Tempolaris.desktop")));
  EXPECT_EQ(StartWith(false), 0);
  EXPECT_FALSE(starts_at_logon_);
}

}  // namespace
}  // namespace tempolaris::testing
