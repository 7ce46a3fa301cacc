/*
 * Runs PosixFileStore on real files in a folder of its own per test, with FaultyCalls handed in as
 * its system calls so that a test can make one step fail or misreport. A test puts some state on
 * disk, sets the switches of the double, calls the store, and then compares bytes and folder
 * entries with what was there before. The switches are read at the moment of each system call, so
 * they have to be set before the store is called. The later sections turn to paths that are no
 * regular files, to the size limit, and to temporary files left by processes that ended in
 * mid-save.
 */
#include "persistence/file_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>

#include "case_name.h"
#include "faulty_calls.h"
#include "temp_folder.h"

namespace tempolaris {
namespace {

using testing::FailingStep;
using testing::FaultyCalls;
using testing::kRefusedWriteSteps;
using testing::ReadBytes;
using testing::RefusedStep;
using testing::TempFolder;
using testing::WriteBytes;

const std::string kOld = "[Alt]\nk=1\n";
// 5010 bytes in all. If the store hands them over in one call, the failing write of FaultyCalls
// lets 2505 through, so a half-written file differs from both the old and the new text.
const std::string kNew = "[Neu]\nk=2\n" + std::string(5000, 'x');

class AtomicWrite : public ::testing::Test {
 protected:
  // Members are initialised in this order: store_ is built on calls_ and target_ on folder_, so
  // both have to stay below what they use.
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
  // The whole listing is compared, so a temporary file left behind shows up under whatever name it
  // has.
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"Tempolaris.ini"});
}

TEST_F(AtomicWrite, CreatesAMissingFile) {
  ASSERT_TRUE(store_.WriteAtomically(target_, kNew).ok);
  EXPECT_EQ(ReadBytes(target_), kNew);
}

TEST_F(AtomicWrite, KeepsTheFilesPermissions) {
  WriteBytes(target_, kOld);
  ::chmod(target_.c_str(), 0640);
  // The rename puts a new file in the place of the old one, so the old mode has to be carried over
  // to it; otherwise the target would end up with the mode the temporary file was created with.
  ASSERT_TRUE(store_.WriteAtomically(target_, kNew).ok);
  struct stat info {};
  ASSERT_EQ(::stat(target_.c_str(), &info), 0);
  // The mask drops the file type from st_mode and leaves the permission bits, which makes the
  // comparison with 0640 exact.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// The link has to be resolved before the rename. A rename onto the path of the link itself would
// replace the link by a plain file and leave real.ini with its old text.
TEST_F(AtomicWrite, WritesThroughASymlinkAndKeepsTheLink) {
  const std::string real = folder_.File("real.ini");
  WriteBytes(real, kOld);
  std::filesystem::create_symlink(real, target_);
  ASSERT_TRUE(store_.WriteAtomically(target_, kNew).ok);
  EXPECT_TRUE(std::filesystem::is_symlink(target_));
  EXPECT_EQ(ReadBytes(real), kNew);
}

// A write does not make the folder it needs; that is left to MakeFolders. The empty listing shows
// that "fehlt" was not created on the way.
TEST_F(AtomicWrite, IntoAMissingFolderFailsAndCreatesNothing) {
  const FileWriteResult result = store_.WriteAtomically(folder_.File("fehlt/x.ini"), kNew);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.reason, "Der Ordner existiert nicht");
  EXPECT_TRUE(folder_.Entries().empty());
}

// AtomicWrite has no parameter of its own, so the plain tests can share it; the parameter
// interface is added here for the table of refused steps.
class RefusedWrite : public AtomicWrite, public ::testing::WithParamInterface<RefusedStep> {};

TEST_P(RefusedWrite, LeavesTheOldFileByteIdenticalAndNoTemporaryFile) {
  const RefusedStep& c = GetParam();
  WriteBytes(target_, kOld);
  // The steps before the chosen one really run. With a refused rename, for instance, a complete
  // temporary file already lies in the folder and has to be removed again by the store.
  calls_.step = c.step;
  calls_.error = c.error;
  const FileWriteResult result = store_.WriteAtomically(target_, kNew);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.reason, c.reason);
  // The two checks catch different faults: the bytes show that the target was neither cut short
  // nor replaced, the listing shows that the failure path cleaned up.
  EXPECT_EQ(ReadBytes(target_), kOld);
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"Tempolaris.ini"});
}

// ByWhat builds the test names from `what`: "disk full after a short write" at index 2 becomes
// DiskFullAfterAShortWrite_2.
INSTANTIATE_TEST_SUITE_P(Steps, RefusedWrite, ::testing::ValuesIn(kRefusedWriteSteps),
                         testing::ByWhat());

// The same path as the injected "read-only target" case, on a real file; root
// may write anything, so there only the injected case runs.
TEST_F(AtomicWrite, AReadOnlyFileStaysRefused) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root ignores permission bits";
  }
  WriteBytes(target_, kOld);
  ::chmod(target_.c_str(), 0444);
  // The folder is still writable and a rename needs no write permission on the file it replaces.
  // The refusal therefore has to come from a look at the target's own permissions, or the
  // read-only file would be replaced.
  const FileWriteResult result = store_.WriteAtomically(target_, kNew);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.reason, "Keine Berechtigung");
  EXPECT_EQ(ReadBytes(target_), kOld);
}

TEST_F(AtomicWrite, ATemporaryNameInUseIsNotTouched) {
  WriteBytes(target_, kOld);
  // Every name the store tries already exists: it must give up, not overwrite.
  calls_.step = FailingStep::Create;
  // FaultyCalls gives this answer to every CreateNew, so another name does not help, and the test
  // can end only if the store limits its tries.
  calls_.error = EEXIST;
  const FileWriteResult result = store_.WriteAtomically(target_, kNew);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(ReadBytes(target_), kOld);
}

TEST_F(AtomicWrite, ReadTellsMissingFromUnreadable) {
  EXPECT_EQ(store_.Read(target_).status, FileReadResult::Status::Missing);
  // A missing folder on the way counts as Missing just as a missing file does, not as an Error.
  EXPECT_EQ(store_.Read(folder_.File("kein/ordner.ini")).status, FileReadResult::Status::Missing);
  WriteBytes(target_, kOld);
  const FileReadResult ok = store_.Read(target_);
  EXPECT_EQ(ok.status, FileReadResult::Status::Ok);
  EXPECT_EQ(ok.bytes, kOld);
  const FileReadResult folder = store_.Read(folder_.path());
  EXPECT_EQ(folder.status, FileReadResult::Status::Error);
  EXPECT_EQ(folder.reason, "Der Pfad ist ein Ordner");
  // The same file was read with status Ok a few lines above, so the refused open alone accounts
  // for the change to Error.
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
  // "datei" is a regular file, so no folder can be made below it. The result is false and not an
  // exception.
  EXPECT_FALSE(store_.MakeFolders(folder_.File("datei/unter")));
}

// --- Only regular files are read and written ---

const std::string kGeraet =
    "Der Pfad ist keine gew\xC3\xB6hnliche Datei, sondern eine Ger\xC3\xA4tedatei";
const std::string kPipe = "Der Pfad ist keine gew\xC3\xB6hnliche Datei, sondern eine Pipe (FIFO)";
const std::string kSocket = "Der Pfad ist keine gew\xC3\xB6hnliche Datei, sondern ein Socket";
const std::string kOrdner = "Der Pfad ist ein Ordner";
// The literal is cut in two because a hex escape takes in all hex digits that follow: without the
// cut, the "e" of "er" would become part of \x9F.
const std::string kTooLarge =
    "Die Datei ist gr\xC3\xB6\xC3\x9F"
    "er als 1 MiB";

bool MakeFifo(const std::string& path) {
  return ::mkfifo(path.c_str(), 0600) == 0;
}

// A socket file as a program listening on it leaves it; the socket itself is closed.
bool MakeSocketFile(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The structure starts out zeroed and its last byte is not copied over, so the path stays
  // terminated even when it is cut.
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  // A path too long for sun_path would have been cut above, and bind would make the socket file
  // under the shortened name while the test looks at the full one. The checks come before bind for
  // that reason.
  const bool made = fd >= 0 && path.size() < sizeof(address.sun_path) &&
                    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  if (fd >= 0) {
    ::close(fd);
  }
  return made;
}

// A private copy of /dev/null's node; only root may make one.
bool MakeCharacterDevice(const std::string& path) {
  return ::geteuid() == 0 && ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

bool MakeFolder(const std::string& path) {
  return ::mkdir(path.c_str(), 0700) == 0;
}

// A settings path that links to something that is no regular file.
bool MakeLinkToAFifo(const std::string& path) {
  // The FIFO lies beside the link, so this case leaves two entries in the folder, where the others
  // leave one.
  return MakeFifo(path + ".fifo") && ::symlink((path + ".fifo").c_str(), path.c_str()) == 0;
}

// `make` puts the thing at the path it is given; `reason` is the text that reading and writing
// must both report for it.
struct NonRegularCase {
  const char* what;
  std::function<bool(const std::string&)> make;  // false: cannot be made here
  std::string reason;
};

void PrintTo(const NonRegularCase& c, std::ostream* os) {
  *os << c.what;
}

// Puts the thing of the case at target_ before the test body runs, and notes its lstat data and
// the folder listing. The tests call the store and then ExpectUntouched, which compares both with
// the state noted here.
class NonRegularTarget : public AtomicWrite, public ::testing::WithParamInterface<NonRegularCase> {
 protected:
  void SetUp() override {
    if (!GetParam().make(target_)) {
      GTEST_SKIP() << "cannot be made here (a device node needs root)";
    }
    // lstat and not stat, so that for a link the link itself is compared and not the FIFO behind
    // it. The listing is taken after `make`, as the number of entries depends on the case.
    ASSERT_EQ(::lstat(target_.c_str(), &before_), 0);
    entries_before_ = folder_.Entries();
  }

  // The thing at the path is untouched, and nothing was put beside it.
  void ExpectUntouched() {
    struct stat after {};
    ASSERT_EQ(::lstat(target_.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before_.st_mode);
    // The inode number changes when another file is renamed onto the path, even one of the same
    // type and mode. st_rdev tells which device a node stands for.
    EXPECT_EQ(after.st_ino, before_.st_ino);
    EXPECT_EQ(after.st_rdev, before_.st_rdev);
    EXPECT_EQ(folder_.Entries(), entries_before_);
  }

  struct stat before_ {};
  std::vector<std::string> entries_before_;
};

TEST_P(NonRegularTarget, IsNotReadAndSaysWhatItIs) {
  // This runs on the test's own thread, so an open that waits for a writer would hang the FIFO
  // cases here. ReadWithoutHanging, further down, turns such a wait into a failure.
  const FileReadResult result = store_.Read(target_);
  EXPECT_EQ(result.status, FileReadResult::Status::Error);
  EXPECT_EQ(result.reason, GetParam().reason);
  EXPECT_TRUE(result.bytes.empty());
  ExpectUntouched();
}

TEST_P(NonRegularTarget, IsNotWrittenOverAndNothingIsCreated) {
  // A rename onto a FIFO, a socket file or a device node succeeds and puts a plain file in its
  // place, so the store has to look at the type of the target and cannot rely on the rename to
  // fail.
  const FileWriteResult result = store_.WriteAtomically(target_, kNew);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.reason, GetParam().reason);
  ExpectUntouched();
}

// The device node case skips itself without root. The link to a FIFO expects the FIFO's reason,
// because the store judges what the link leads to.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NonRegularTarget,
    ::testing::Values(NonRegularCase{"FIFO", MakeFifo, kPipe},
                      NonRegularCase{"socket file", MakeSocketFile, kSocket},
                      NonRegularCase{"character device node", MakeCharacterDevice, kGeraet},
                      NonRegularCase{"folder", MakeFolder, kOrdner},
                      NonRegularCase{"link to a FIFO", MakeLinkToAFifo, kPipe}),
    testing::ByWhat());

// Reads the path on another thread. A read that blocks fails the test rather
// than hanging it: the FIFO then gets a writer, which ends the blocked open.
FileReadResult ReadWithoutHanging(PosixFileStore& store, const std::string& path,
                                  const std::string& fifo) {
  // launch::async asks for a real thread. Under the default policy the call may be deferred until
  // get(), and wait_for would then report that at once instead of a timeout.
  auto reading = std::async(std::launch::async, [&] { return store.Read(path); });
  if (reading.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
    ADD_FAILURE() << "Read blocked on the FIFO " << fifo;
    // With a reader waiting in open, this open succeeds and releases it. Without one, O_NONBLOCK
    // makes it fail at once, so the rescue cannot block in turn.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) {
      ::close(writer);
    }
  }
  // get() waits for the thread to end, so the references captured by the lambda stay valid as long
  // as they are used.
  return reading.get();
}

TEST_F(AtomicWrite, AFifoWithoutAWriterIsRefusedAtOnce) {
  ASSERT_TRUE(MakeFifo(target_));
  const auto start = std::chrono::steady_clock::now();
  const FileReadResult result = ReadWithoutHanging(store_, target_, target_);
  // One second is well below the five that ReadWithoutHanging waits, so a read that had to be
  // released fails this bound too.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(result.status, FileReadResult::Status::Error);
  EXPECT_EQ(result.reason, kPipe);
}

TEST_F(AtomicWrite, AFifoPutInPlaceAfterTheLookIsOpenedWithoutBlockingAndRefused) {
  ASSERT_TRUE(MakeFifo(target_));
  // Stat now reports a regular file of size 0, so a check by path lets the FIFO pass. The open
  // itself must not wait for a writer, and the type must be checked again on the descriptor.
  calls_.path_looks_regular = true;
  const FileReadResult result = ReadWithoutHanging(store_, target_, target_);
  EXPECT_EQ(result.status, FileReadResult::Status::Error);
  EXPECT_EQ(result.reason, kPipe);
}

TEST_F(AtomicWrite, ALinkToDevZeroIsRefusedWithoutReading) {
  // Reading /dev/zero has no end, and its size is given as 0, so a check of the size would not
  // stop it; the type has to.
  std::filesystem::create_symlink("/dev/zero", target_);
  const FileReadResult result = store_.Read(target_);
  EXPECT_EQ(result.status, FileReadResult::Status::Error);
  EXPECT_EQ(result.reason, kGeraet);
  EXPECT_EQ(calls_.bytes_read, 0u);
  // Nor when /dev/zero is found only on the opened descriptor.
  calls_.path_looks_regular = true;
  // path_looks_regular changes Stat but not StatOpen, so here the refusal rests on the second
  // look.
  EXPECT_EQ(store_.Read(target_).reason, kGeraet);
  EXPECT_EQ(calls_.bytes_read, 0u);
}

TEST_F(AtomicWrite, AFileUpToTheSizeLimitIsReadALargerOneIsRefused) {
  // The limit itself is still allowed: kMaxFileSize bytes are read, one more is refused.
  const std::string largest(kMaxFileSize, 'x');
  WriteBytes(target_, largest);
  const FileReadResult ok = store_.Read(target_);
  EXPECT_EQ(ok.status, FileReadResult::Status::Ok);
  EXPECT_EQ(ok.bytes.size(), kMaxFileSize);

  WriteBytes(target_, largest + "x");
  // The read above has already counted its bytes, so the counter starts again at zero for the
  // refused file.
  calls_.bytes_read = 0;
  const FileReadResult refused = store_.Read(target_);
  EXPECT_EQ(refused.status, FileReadResult::Status::Error);
  EXPECT_EQ(refused.reason, kTooLarge);
  EXPECT_TRUE(refused.bytes.empty());
  EXPECT_EQ(calls_.bytes_read, 0u);  // its size alone says so
}

TEST_F(AtomicWrite, AFileThatGrowsAfterTheLookIsReadNoFurtherThanTheLimit) {
  WriteBytes(target_, std::string(3 * kMaxFileSize, 'x'));
  // StatOpen now gives size 0 for a file three times the limit, so the limit has to hold for the
  // bytes that really arrive.
  calls_.hide_size = true;
  const FileReadResult result = store_.Read(target_);
  EXPECT_EQ(result.status, FileReadResult::Status::Error);
  EXPECT_EQ(result.reason, kTooLarge);
  // One byte past the limit proves the file too large, so reading may go that far but not on
  // through the rest.
  EXPECT_LE(calls_.bytes_read, kMaxFileSize + 1);
}

TEST_F(AtomicWrite, ALoopOfLinksIsRefused) {
  // The link names itself, so following it has no end; both calls must come back with a failure
  // and leave the link as it is.
  std::filesystem::create_symlink(target_, target_);
  EXPECT_FALSE(store_.WriteAtomically(target_, kNew).ok);
  EXPECT_EQ(store_.Read(target_).status, FileReadResult::Status::Error);
  EXPECT_TRUE(std::filesystem::is_symlink(target_));
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"Tempolaris.ini"});
}

// Resolving the link has to work for a name that does not exist yet, so that the new file appears
// as real.ini.
TEST_F(AtomicWrite, WritesThroughALinkToAMissingFileAndKeepsTheLink) {
  const std::string real = folder_.File("real.ini");
  std::filesystem::create_symlink(real, target_);
  ASSERT_TRUE(store_.WriteAtomically(target_, kNew).ok);
  EXPECT_TRUE(std::filesystem::is_symlink(target_));
  EXPECT_EQ(ReadBytes(real), kNew);
}

// --- Leftovers of interrupted saves ---

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(0);
  }
  ::waitpid(child, nullptr, 0);
  // waitpid has reaped the child, so its id is free. Until then the ended child would still hold
  // the id as a zombie.
  return child;
}

// Builds a name as the store gives it to temporary files: Leftover("Tempolaris.ini", 4711, 0) is
// "Tempolaris.ini.~4711-0.tmp". The target may be a bare name or a full path. RemoveLeftovers goes
// by this pattern, so both have to change together.
std::string Leftover(const std::string& target, pid_t pid, int n) {
  return target + ".~" + std::to_string(pid) + "-" + std::to_string(n) + ".tmp";
}

// A save that is killed between writing its temporary file and the rename.
class KilledBeforeRename : public SystemCalls {
 public:
  // _exit ends the process without destructors or exit handlers, so the store gets no chance to
  // remove its temporary file, and the child does not delete the test's folder either.
  int Rename(const std::string&, const std::string&) override { ::_exit(0); }
};

TEST_F(AtomicWrite, ALeftoverOfAKilledSaveIsRemoved) {
  WriteBytes(target_, kOld);
  const pid_t child = ::fork();
  if (child == 0) {
    // The child uses a store of its own on the same target. It leaves through _exit on both paths,
    // so it does not go on running the tests of its parent.
    KilledBeforeRename killed;
    PosixFileStore(killed).WriteAtomically(target_, kNew);
    ::_exit(1);
  }
  int status = 0;
  // The child has to be gone before RemoveLeftovers runs: its id is part of the file name, and
  // files of running processes are kept.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Asserted, since without a leftover the removal below would prove nothing.
  ASSERT_EQ(folder_.Entries().size(), 2u) << "the killed save left its temporary file";

  store_.RemoveLeftovers(target_);
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"Tempolaris.ini"});
  EXPECT_EQ(ReadBytes(target_), kOld);
}

TEST_F(AtomicWrite, OnlyLeftoversOfEndedSavesOfThisFileAreRemoved) {
  WriteBytes(target_, kOld);
  const pid_t ended = EndedProcess();
  const std::string name = "Tempolaris.ini";
  const std::vector<std::string> removed = {
      Leftover(name, ended, 0), Leftover(name, ended, 17),
      Leftover(name, ::getpid(), 3),  // an earlier process that had our id
  };
  // In these names the process still runs, the target is another file, or one part of the pattern
  // is off: an added suffix or prefix, a missing or empty counter, a sign or letter before the id,
  // or no dot before the tilde.
  const std::vector<std::string> kept_files = {
      Leftover(name, 1, 0),            // init runs
      Leftover(name, ::getppid(), 0),  // so does the test's parent
      Leftover("Andere.ini", ended, 0),
      Leftover(name, ended, 0) + ".bak",
      name + ".~" + std::to_string(ended) + ".tmp",
      name + ".~" + std::to_string(ended) + "-.tmp",
      name + ".~-" + std::to_string(ended) + "-0.tmp",
      name + ".~x" + std::to_string(ended) + "-0.tmp",
      name + "~" + std::to_string(ended) + "-0.tmp",
      "X" + Leftover(name, ended, 0),
      "Ziel",
  };
  for (const std::string& file : removed) {
    WriteBytes(folder_.File(file), "x");
  }
  for (const std::string& file : kept_files) {
    WriteBytes(folder_.File(file), "x");
  }
  // Named as a leftover, but a link and a folder: no save made them.
  const std::string link = Leftover(name, ended, 5);
  // The link leads to "Ziel", which is among the kept files, so a removal that followed the link
  // would show as well.
  std::filesystem::create_symlink(folder_.File("Ziel"), folder_.File(link));
  const std::string folder = Leftover(name, ended, 6);
  ASSERT_TRUE(MakeFolder(folder_.File(folder)));

  store_.RemoveLeftovers(target_);

  std::vector<std::string> expected = kept_files;
  expected.push_back(name);
  expected.push_back(link);
  expected.push_back(folder);
  // The listing is compared as a whole, so the expected names have to be in sorted order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_.Entries(), expected);
  EXPECT_EQ(ReadBytes(target_), kOld);
}

TEST_F(AtomicWrite, LeftoversAreLookedForBesideTheLinksTarget) {
  const std::string real_folder = folder_.File("repo");
  ASSERT_TRUE(MakeFolder(real_folder));
  const std::string real = real_folder + "/real.ini";
  WriteBytes(real, kOld);
  std::filesystem::create_symlink(real, target_);
  // The leftover lies beside real.ini, where a save through the link puts its temporary file. A
  // search in the folder of the link would not find it.
  const std::string leftover = Leftover(real, EndedProcess(), 0);
  WriteBytes(leftover, "x");

  store_.RemoveLeftovers(target_);
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_EQ(ReadBytes(real), kOld);
  EXPECT_TRUE(std::filesystem::is_symlink(target_));
}

TEST_F(AtomicWrite, ALeftoverOfAnotherUserIsKept) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root can give a file to another user";
  }
  const std::string leftover = Leftover(target_, EndedProcess(), 0);
  WriteBytes(leftover, "x");
  ASSERT_EQ(::chown(leftover.c_str(), 65534, 65534), 0);
  // The name fits and its process has ended, so the owner is all that speaks against the removal.
  store_.RemoveLeftovers(target_);
  EXPECT_TRUE(std::filesystem::exists(leftover));
}

TEST_F(AtomicWrite, RemovingLeftoversOfAFileInAMissingFolderDoesNothing) {
  store_.RemoveLeftovers(folder_.File("fehlt/Tempolaris.ini"));
  // An empty path has neither a folder nor a file name. Both calls have to return quietly and
  // create nothing.
  store_.RemoveLeftovers("");
  EXPECT_TRUE(folder_.Entries().empty());
}

}  // namespace
}  // namespace tempolaris
