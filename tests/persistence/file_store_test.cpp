#include "persistence/file_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "case_name.h"
#include "faulty_calls.h"
#include "temp_folder.h"

namespace tempolaris {
namespace {

using testing::FailingStep;
using testing::FaultyCalls;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

const std::string kOld = "[Alt]\nk=1\n";
const std::string kNew = "[Neu]\nk=2\n" + std::string(5000, 'x');

class AtomicWrite : public ::testing::Test {
 protected:
  TempFolder folder_;
  FaultyCalls calls_;
  PosixFileStore store_{calls_};
  std::string target_ = folder_.File("Tempolaris.ini");
};

TEST_F(AtomicWrite, ReplacesTheFileAndLeavesNoTemporaryFile) {
  WriteBytes(target_, kOld);
  const FileWriteResult result = store_.WriteAtomically(target_, kNew);
  EXPECT_TRUE(result.ok) << result.reason;
  EXPECT_EQ(ReadBytes(target_), kNew);
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"Tempolaris.ini"});
}

TEST_F(AtomicWrite, CreatesAMissingFile) {
  ASSERT_TRUE(store_.WriteAtomically(target_, kNew).ok);
  EXPECT_EQ(ReadBytes(target_), kNew);
}

TEST_F(AtomicWrite, KeepsTheFilesPermissions) {
  WriteBytes(target_, kOld);
  ::chmod(target_.c_str(), 0640);
  ASSERT_TRUE(store_.WriteAtomically(target_, kNew).ok);
  struct stat info {};
  ASSERT_EQ(::stat(target_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(AtomicWrite, WritesThroughASymlinkAndKeepsTheLink) {
  const std::string real = folder_.File("real.ini");
  WriteBytes(real, kOld);
  std::filesystem::create_symlink(real, target_);
  ASSERT_TRUE(store_.WriteAtomically(target_, kNew).ok);
  EXPECT_TRUE(std::filesystem::is_symlink(target_));
  EXPECT_EQ(ReadBytes(real), kNew);
}

TEST_F(AtomicWrite, IntoAMissingFolderFailsAndCreatesNothing) {
  const FileWriteResult result = store_.WriteAtomically(folder_.File("fehlt/x.ini"), kNew);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.reason, "Der Ordner existiert nicht");
  EXPECT_TRUE(folder_.Entries().empty());
}

struct FailureCase {
  const char* what;
  FailingStep step;
  int error;
  const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.what;
}

class RefusedWrite : public AtomicWrite, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RefusedWrite, LeavesTheOldFileByteIdenticalAndNoTemporaryFile) {
  const FailureCase& c = GetParam();
  WriteBytes(target_, kOld);
  calls_.step = c.step;
  calls_.error = c.error;
  const FileWriteResult result = store_.WriteAtomically(target_, kNew);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.reason, c.reason);
  EXPECT_EQ(ReadBytes(target_), kOld);
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"Tempolaris.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RefusedWrite,
    ::testing::Values(
        FailureCase{"read-only target", FailingStep::CheckWritable, EACCES, "Keine Berechtigung"},
        FailureCase{"temporary file refused", FailingStep::Create, EACCES, "Keine Berechtigung"},
        FailureCase{"disk full after a short write", FailingStep::Write, ENOSPC,
                    "Auf dem Datentr\xC3\xA4ger ist kein Platz mehr frei"},
        FailureCase{"flush fails", FailingStep::Sync, EIO, "Ein-/Ausgabefehler"},
        FailureCase{"close fails", FailingStep::Close, EDQUOT,
                    "Das Speicherkontingent ist ersch\xC3\xB6pft"},
        FailureCase{"rename refused", FailingStep::Rename, EROFS,
                    "Das Dateisystem ist schreibgesch\xC3\xBCtzt"}),
    testing::ByWhat());

// The same path as the injected "read-only target" case, on a real file; root
// may write anything, so there only the injected case runs.
TEST_F(AtomicWrite, AReadOnlyFileStaysRefused) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root ignores permission bits";
  }
  WriteBytes(target_, kOld);
  ::chmod(target_.c_str(), 0444);
  const FileWriteResult result = store_.WriteAtomically(target_, kNew);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.reason, "Keine Berechtigung");
  EXPECT_EQ(ReadBytes(target_), kOld);
}

TEST_F(AtomicWrite, ATemporaryNameInUseIsNotTouched) {
  WriteBytes(target_, kOld);
  // Every name the store tries already exists: it must give up, not overwrite.
  calls_.step = FailingStep::Create;
  calls_.error = EEXIST;
  const FileWriteResult result = store_.WriteAtomically(target_, kNew);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(ReadBytes(target_), kOld);
}

TEST_F(AtomicWrite, ReadTellsMissingFromUnreadable) {
  EXPECT_EQ(store_.Read(target_).status, FileReadResult::Status::Missing);
  EXPECT_EQ(store_.Read(folder_.File("kein/ordner.ini")).status, FileReadResult::Status::Missing);
  WriteBytes(target_, kOld);
  const FileReadResult ok = store_.Read(target_);
  EXPECT_EQ(ok.status, FileReadResult::Status::Ok);
  EXPECT_EQ(ok.bytes, kOld);
  const FileReadResult folder = store_.Read(folder_.path());
  EXPECT_EQ(folder.status, FileReadResult::Status::Error);
  EXPECT_EQ(folder.reason, "Der Pfad ist ein Ordner");
  calls_.step = FailingStep::Read;
  calls_.error = EACCES;
  const FileReadResult refused = store_.Read(target_);
  EXPECT_EQ(refused.status, FileReadResult::Status::Error);
  EXPECT_EQ(refused.reason, "Keine Berechtigung");
}

TEST_F(AtomicWrite, MakeFoldersCreatesParentsAndReportsAFileInTheWay) {
  EXPECT_TRUE(store_.MakeFolders(folder_.File("a/b/c")));
  EXPECT_TRUE(std::filesystem::is_directory(folder_.File("a/b/c")));
  WriteBytes(folder_.File("datei"), "x");
  EXPECT_FALSE(store_.MakeFolders(folder_.File("datei/unter")));
}

}  // namespace
}  // namespace tempolaris
