/*
 * Checks SystemHost against the live process: its environment, home folder, current folder and the
 * making of folders. A test that changes a variable first puts a ScopedEnv on the stack, which
 * notes the old value and puts it back at the end, so that later tests in the process find the
 * environment unchanged.
 */
#include "persistence/host_env.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "temp_folder.h"

namespace tempolaris {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

// Restores an environment variable when the test ends.
class ScopedEnv {
 public:
  explicit ScopedEnv(const char* name) : name_(name) {
    const char* value = ::getenv(name);
    if (value != nullptr) {
      // Copied, since a later setenv or unsetenv may invalidate the pointer from getenv.
      saved_ = value;
    }
  }
  ~ScopedEnv() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Kept as a pointer, so the name has to outlive the guard; the tests pass literals.
  const char* name_;
  // No value means the variable was unset, which is not the same as set to an empty text.
  std::optional<std::string> saved_;
};

TEST(SystemHost, GetEnvVarIsEmptyWhenUnset) {
  ScopedEnv guard("TEMPOLARIS_TEST_VAR");
  SystemHost host;
  ::unsetenv("TEMPOLARIS_TEST_VAR");
  EXPECT_EQ(host.GetEnvVar("TEMPOLARIS_TEST_VAR"), "");
  ::setenv("TEMPOLARIS_TEST_VAR", "/x y", 1);
  EXPECT_EQ(host.GetEnvVar("TEMPOLARIS_TEST_VAR"), "/x y");
}

TEST(SystemHost, HomeFallsBackToThePasswordDatabase) {
  ScopedEnv guard("HOME");
  SystemHost host;
  ::setenv("HOME", "/home/aus-env", 1);
  EXPECT_EQ(host.HomeDir(), "/home/aus-env");
  ::unsetenv("HOME");
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(host.HomeDir(), entry->pw_dir);
}

TEST(SystemHost, CurrentDirIsTheProcesssFolder) {
  EXPECT_EQ(SystemHost().CurrentDir(), std::filesystem::current_path().string());
}

TEST(SystemHost, MakeFolderCreatesParentsAndNeverThrows) {
  TempFolder folder;
  SystemHost host;
  EXPECT_TRUE(host.MakeFolder(folder.File("a/b/Tempolaris")));
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("a/b/Tempolaris")));
  EXPECT_TRUE(host.MakeFolder(folder.File("a/b/Tempolaris")));  // already there
  WriteBytes(folder.File("datei"), "x");
  EXPECT_FALSE(host.MakeFolder(folder.File("datei/Tempolaris")));
  // An empty path gives false and not an exception.
  EXPECT_FALSE(host.MakeFolder(""));
}

}  // namespace
}  // namespace tempolaris
