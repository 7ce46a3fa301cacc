// One running copy per user: the lock decides who runs, and the socket
// passes on only the exact identification message.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/device/device.h"
#include "qt_platform/instance_message.h"
#include "qt_platform/local_socket.h"
#include "qt_platform/qt_instance_port.h"

namespace tempolaris::platform {
namespace {

using Message = std::pair<std::uint32_t, std::uint32_t>;

// A peer as another program would be one: a plain blocking socket.
int ConnectPeer(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (static_cast<std::size_t>(native.size()) > MaxSocketPathLength()) {
    return -1;
  }
  // The address was zeroed, so the bytes after the copied path are already null and end it. The
  // length check above has to come first, because memcpy itself would run past sun_path.
  std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sets environment variables for one test and puts them back afterwards.
class Environment {
 public:
  Environment() = default;
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
  ~Environment() {
    // An empty optional means the variable did not exist before the test, which differs from
    // existing with an empty value, so it is unset rather than set to nothing.
    for (const auto& [name, value] : saved_) {
      if (value) {
        qputenv(name.c_str(), *value);
      } else {
        qunsetenv(name.c_str());
      }
    }
  }
  void Set(const char* name, const QString& value) {
    Save(name);
    qputenv(name, QFile::encodeName(value));
  }
  void Unset(const char* name) {
    Save(name);
    qunsetenv(name);
  }

 private:
  // Only the first call for a name records anything. If a fixture sets XDG_CACHE_HOME and the test
  // sets it again, the second call would otherwise save the fixture's value and the destructor
  // would restore that instead of the real one.
  void Save(const char* name) {
    if (saved_.count(name) == 0) {
      saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
  }
  std::map<std::string, std::optional<QByteArray>> saved_;
};

// Holds a port that already has the lock and listens before each test body starts. The folder is
// declared before the port because the port is built from its path, and so it is also removed
// after the port is gone.
class InstanceChannelTest : public ::testing::Test {
 protected:
  QTemporaryDir folder;
  QtInstancePort running{folder.path()};
  std::vector<Message> received;

  void SetUp() override {
    // The handler is in place before the lock is taken, so a message cannot come in while there is
    // nothing to record it.
    running.SetMessageHandler(
        [this](std::uint32_t a, std::uint32_t b) { received.emplace_back(a, b); });
    ASSERT_EQ(running.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::Acquired);
    ASSERT_TRUE(running.IsListening());
  }

  // Lets the running copy serve its peers for a while.
  void Serve(int ms) { QTest::qWait(ms); }
};

TEST_F(InstanceChannelTest, ASecondCopyFindsTheLockHeldAndItsMessageArrives) {
  QtInstancePort second{folder.path()};
  // Both ports belong to this one process and share its process id, so the lock has to count per
  // port, not per process.
  EXPECT_EQ(second.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::HeldByAnotherCopy);
  EXPECT_FALSE(second.IsListening());

  second.NotifyRunningCopy(kInstanceMessageFirst, kInstanceMessageSecond);
  // The receiving port lives in this same test process. qWaitFor keeps processing events while it
  // polls the condition, which gives that port its chance to read the message.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }));
  EXPECT_EQ(received, (std::vector<Message>{{kInstanceMessageFirst, kInstanceMessageSecond}}));
}

TEST_F(InstanceChannelTest, AnythingButTheExactMessageIsIgnored) {
  const QByteArray good = EncodeInstanceMessage(kInstanceMessageFirst, kInstanceMessageSecond);
  struct Case {
    const char* what;
    QByteArray bytes;
    bool close_after;
  };
  // A whole message is eight bytes, two 32-bit numbers, so left(7) is one short. The cases vary
  // the length, each number, the order and the hang-up. They rely on the second number being
  // neither zero nor equal to the first; otherwise a "wrong" case would encode the good message.
  const Case cases[] = {
      {"nothing", QByteArray(), true},
      {"one byte short", good.left(7), true},
      {"one byte more", good + QByteArray(1, '\0'), true},
      {"the message twice", good + good, true},
      {"other first number",
       EncodeInstanceMessage(kInstanceMessageFirst + 1, kInstanceMessageSecond), true},
      {"other second number", EncodeInstanceMessage(kInstanceMessageFirst, 0), true},
      {"numbers swapped", EncodeInstanceMessage(kInstanceMessageSecond, kInstanceMessageFirst),
       true},
      {"garbage", QByteArray(4096, 'x'), true},
      {"the message, but the peer never hangs up", good, false},
  };
  std::vector<int> stalled;
  for (const Case& c : cases) {
    const int peer = ConnectPeer(InstanceSocketPath(folder.path()));
    ASSERT_GE(peer, 0) << c.what;
    // The port may drop a peer at any time, and MSG_NOSIGNAL turns a write to a closed connection
    // into an error return instead of a SIGPIPE that would end the whole test program. For the
    // "nothing" case both sides of the comparison are 0.
    ASSERT_EQ(
        ::send(peer, c.bytes.constData(), static_cast<std::size_t>(c.bytes.size()), MSG_NOSIGNAL),
        c.bytes.size())
        << c.what;
    if (c.close_after) {
      ::close(peer);
    } else {
      // The descriptor stays open until the deadline has passed, so the port sees the right bytes
      // but no end of stream. Closing it here would make this an ordinary valid message.
      stalled.push_back(peer);
    }
    // Gives the port time to deal with this peer before the next one connects, so the cases are
    // handled one after another.
    Serve(50);
  }
  Serve(800);  // past the deadline a stalled peer gets
  EXPECT_TRUE(received.empty());
  for (const int peer : stalled) {
    ::close(peer);
  }

  // The server is still there for a proper message.
  QtInstancePort later{folder.path()};
  // This port never tries the lock; sending needs only the folder, from which the socket path
  // follows.
  later.NotifyRunningCopy(kInstanceMessageFirst, kInstanceMessageSecond);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }));
  EXPECT_EQ(received.size(), 1u);
}

TEST(InstanceLockTest, AStaleLockOfADeadCopyIsTakenOver) {
  QTemporaryDir folder;
  QProcess gone;
  // A short-lived real process supplies an id that was valid a moment ago and, once
  // waitForFinished has returned, belongs to no running child.
  gone.start(QStringLiteral("true"));
  ASSERT_TRUE(gone.waitForStarted());
  // The id has to be read before the wait, since QProcess reports 0 once the process has ended.
  const qint64 dead_pid = gone.processId();
  ASSERT_TRUE(gone.waitForFinished());

  QFile stale(InstanceLockPath(folder.path()));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  // Process id, application name and host name, one per line, for example "4242", "ui_tests",
  // "myhost". The host has to be this machine, because a process id says nothing about whether a
  // process on another host is alive.
  stale.write(QByteArray::number(dead_pid) + "\nui_tests\n" + QSysInfo::machineHostName().toUtf8() +
              "\n");
  stale.close();

  QtInstancePort port{folder.path()};
  EXPECT_EQ(port.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::Acquired);
  EXPECT_TRUE(port.IsListening());
}

TEST(InstanceLockTest, ASocketFileLeftBehindDoesNotStopTheNewHolderListening) {
  QTemporaryDir folder;
  QFile leftover(InstanceSocketPath(folder.path()));
  // An ordinary file is enough to stand for the old socket: bind fails on any path that already
  // exists, whatever its type, so the port can listen only if it clears the path first.
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.close();

  QtInstancePort port{folder.path()};
  EXPECT_EQ(port.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::Acquired);
  EXPECT_TRUE(port.IsListening());
}

// Links in place of the lock and the socket are removed, never followed: what
// they point at keeps its content, and the channel works as before.
TEST(InstanceLockTest, LinksInPlaceOfTheLockAndTheSocketAreNotFollowed) {
  QTemporaryDir folder;
  std::vector<QString> targets;
  for (const QString& path : {InstanceLockPath(folder.path()), InstanceSocketPath(folder.path())}) {
    const QString target = path + QStringLiteral(".target");
    QFile bait(target);
    ASSERT_TRUE(bait.open(QIODevice::WriteOnly));
    bait.write("keep");
    bait.close();
    // The first argument is what the link points at and the second is where the link is made, so
    // the lock and socket paths become links to the bait files.
    ASSERT_TRUE(QFile::link(target, path));
    targets.push_back(target);
  }

  QtInstancePort port{folder.path()};
  std::vector<Message> received;
  port.SetMessageHandler([&](std::uint32_t a, std::uint32_t b) { received.emplace_back(a, b); });
  EXPECT_EQ(port.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::Acquired);
  EXPECT_TRUE(port.IsListening());
  for (const QString& target : targets) {
    QFile bait(target);
    ASSERT_TRUE(bait.open(QIODevice::ReadOnly));
    // Opening the link for writing would have truncated or overwritten these four bytes.
    EXPECT_EQ(bait.readAll(), "keep") << target.toStdString();
  }
  QtInstancePort second{folder.path()};
  EXPECT_EQ(second.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::HeldByAnotherCopy);
  second.NotifyRunningCopy(kInstanceMessageFirst, kInstanceMessageSecond);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }));
}

TEST(InstanceLockTest, ALockThatCannotBeMadeIsAFailureNotAnotherCopy) {
  // No folder at all, so there is no path where a lock could be made.
  QtInstancePort no_folder{std::nullopt};
  EXPECT_EQ(no_folder.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::Failed);

  QTemporaryDir parent;
  // The parent exists but "gone" does not, and TryLock is expected to fail rather than create it.
  QtInstancePort missing_folder{parent.path() + QStringLiteral("/gone")};
  EXPECT_EQ(missing_folder.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::Failed);
  // Nobody listens: telling a running copy must still return.
  missing_folder.NotifyRunningCopy(kInstanceMessageFirst, kInstanceMessageSecond);
}

TEST(RuntimeFolderTest, OnlyAPrivateFolderOfOurOwnIsUsed) {
  QTemporaryDir base;
  const QString open_folder = base.path() + QStringLiteral("/open");
  ASSERT_TRUE(QDir().mkdir(open_folder));
  // These flags add up to mode 0705: the owner has full rights, but others may list and enter the
  // folder, which is enough to make it not private.
  QFile::setPermissions(open_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther);
  EXPECT_FALSE(IsPrivateFolder(open_folder));

  const QString link = base.path() + QStringLiteral("/link");
  const QString private_folder = base.path() + QStringLiteral("/private");
  ASSERT_TRUE(QDir().mkdir(private_folder));
  QFile::setPermissions(private_folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_TRUE(IsPrivateFolder(private_folder));
  // The link leads to the folder that has just passed the check, so a check that followed links
  // would accept it. The link itself has to be judged.
  ASSERT_TRUE(QFile::link(private_folder, link));
  EXPECT_FALSE(IsPrivateFolder(link));

  Environment env;
  env.Set("XDG_RUNTIME_DIR", open_folder);
  // Keeps the fallback inside the test's own folder, away from the user's real cache, and lets it
  // vanish with the rest.
  env.Set("XDG_CACHE_HOME", base.path() + QStringLiteral("/cache"));
  const RuntimeFolder chosen = UserRuntimeFolder();
  ASSERT_TRUE(chosen.path.has_value()) << chosen.problem.toStdString();
  EXPECT_NE(*chosen.path, open_folder);
  EXPECT_TRUE(IsPrivateFolder(*chosen.path));
}

mode_t ModeOf(const QString& path) {
  struct stat st {};
  // lstat describes a link itself instead of its target. On failure the zeroed struct makes the
  // result 0, and the expectation marks the test as failed without stopping it.
  EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  // Drops the file type bits and keeps the permissions with the setuid, setgid and sticky bits, so
  // a stray special bit also breaks a comparison with 0700.
  return st.st_mode & 07777;
}

// An owner other than root, conventionally "nobody" on Linux. Giving a folder to it needs root, so
// tests that use it check geteuid first.
constexpr uid_t kNobody = 65534;

// Without a private XDG_RUNTIME_DIR: the folder for the lock and socket is
// made under the user's cache folder, never under the temporary folder.
class RuntimeFallbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.Unset("XDG_RUNTIME_DIR");
    env_.Set("XDG_CACHE_HOME", cache_);
    env_.Set("TMPDIR", tmp_);
    // Only the temporary folder is made. The cache folder stays missing so that tests can see how
    // UserRuntimeFolder creates it.
    ASSERT_TRUE(QDir().mkpath(tmp_));
  }

  // A port that counts what it says.
  QtInstancePort Port(RuntimeFolder folder) {
    // The lambda holds a pointer to the fixture, so a port made here must not outlive it; as
    // locals of the test body, they do not.
    return QtInstancePort(std::move(folder), [this](const QString& m) { reports_.push_back(m); });
  }

  QTemporaryDir base_;
  QString cache_ = base_.path() + QStringLiteral("/cache");
  QString tmp_ = base_.path() + QStringLiteral("/tmp");
  // Computed once from the initial cache_. A test that changes cache_ later does not move run_ and
  // has to use the path UserRuntimeFolder returns.
  QString run_ = cache_ + QStringLiteral("/tempolaris/run");
  Environment env_;
  std::vector<QString> reports_;
};

TEST_F(RuntimeFallbackTest, AFolderAnotherUserMadeInTheTemporaryFolderNoLongerMatters) {
  // Where the fallback used to be: as root, a folder given to another user;
  // otherwise a link another user could have put there.
  const QString planted = tmp_ + QStringLiteral("/tempolaris-%1").arg(getuid());
  if (geteuid() == 0) {
    ASSERT_TRUE(QDir().mkdir(planted));
    // The mode alone would pass as private, which leaves the owner as the only thing wrong with
    // this folder.
    ASSERT_EQ(chmod(QFile::encodeName(planted).constData(), 0700), 0);
    ASSERT_EQ(chown(QFile::encodeName(planted).constData(), kNobody, kNobody), 0);
  } else {
    ASSERT_TRUE(QFile::link(base_.path(), planted));
  }

  const RuntimeFolder folder = UserRuntimeFolder();
  ASSERT_EQ(folder.path, run_) << folder.problem.toStdString();
  EXPECT_TRUE(IsPrivateFolder(run_));
  QtInstancePort port = Port(folder);
  EXPECT_EQ(port.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::Acquired);
  EXPECT_TRUE(port.IsListening());
  EXPECT_TRUE(reports_.empty());
  // The single-instance rule holds.
  QtInstancePort second = Port(UserRuntimeFolder());
  // The second lookup finds the folder already there and has to return the same path, otherwise
  // each port would lock a file of its own and both would succeed.
  EXPECT_EQ(second.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::HeldByAnotherCopy);
}

TEST_F(RuntimeFallbackTest, TheFallbackIsMadeWithItsParentsClosedToOtherUsers) {
  // The cache folder has to be missing at first, so that the modes checked below come from this
  // call and not from an earlier one.
  ASSERT_FALSE(QFileInfo::exists(cache_));
  EXPECT_EQ(UserRuntimeFolder().path, run_);
  EXPECT_EQ(ModeOf(run_), 0700u);
  EXPECT_EQ(ModeOf(cache_ + QStringLiteral("/tempolaris")), 0700u);
  // Plain creation with the common umask 022 would leave 0755 here (0777 without 022), so 0700
  // shows that the parents are closed on purpose as well as the last folder.
  EXPECT_EQ(ModeOf(cache_), 0700u);
}

TEST_F(RuntimeFallbackTest, ARelativeXdgCacheHomeCountsForNothing) {
  const QString home = base_.path() + QStringLiteral("/home");
  // With the relative value ignored, the default is .cache under HOME, so HOME is redirected too
  // and the real home stays untouched.
  env_.Set("HOME", home);
  env_.Set("XDG_CACHE_HOME", QStringLiteral("relative/cache"));
  EXPECT_EQ(UserRuntimeFolder().path, home + QStringLiteral("/.cache/tempolaris/run"));
}

TEST_F(RuntimeFallbackTest, OurOwnFolderWithLooseRightsIsTightened) {
  ASSERT_TRUE(QDir().mkpath(run_));
  // mkpath is subject to the umask, while chmod sets exactly 0777. The folder belongs to the
  // current user, so it is repaired and used, not refused.
  ASSERT_EQ(chmod(QFile::encodeName(run_).constData(), 0777), 0);
  EXPECT_EQ(UserRuntimeFolder().path, run_);
  EXPECT_EQ(ModeOf(run_), 0700u);
}

TEST_F(RuntimeFallbackTest, ALinkInPlaceOfTheFolderIsRefusedAndSaidOnce) {
  const QString elsewhere = base_.path() + QStringLiteral("/elsewhere");
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  // The target is private and our own, so the link in front of it is the only reason left to
  // refuse.
  ASSERT_EQ(chmod(QFile::encodeName(elsewhere).constData(), 0700), 0);
  ASSERT_TRUE(QDir().mkpath(cache_ + QStringLiteral("/tempolaris")));
  ASSERT_TRUE(QFile::link(elsewhere, run_));

  const RuntimeFolder folder = UserRuntimeFolder();
  EXPECT_FALSE(folder.path.has_value());
  // The user sees this German text, which has to name the path concerned; a change of wording has
  // to be made here too.
  EXPECT_TRUE(folder.problem.contains(run_ + QStringLiteral(" ist kein Ordner")))
      << folder.problem.toStdString();
  QtInstancePort port = Port(folder);
  EXPECT_EQ(port.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::Failed);
  EXPECT_EQ(port.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::Failed);
  port.NotifyRunningCopy(kInstanceMessageFirst, kInstanceMessageSecond);
  // Two failed locks and one notification give a single report, and it is the lookup's own
  // explanation passed on unchanged.
  EXPECT_EQ(reports_, std::vector<QString>{folder.problem});
}

TEST_F(RuntimeFallbackTest, AFolderOfAnotherUserIsRefusedAndSaidOnce) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "only root can give a folder to another user";
  }
  ASSERT_TRUE(QDir().mkpath(run_));
  ASSERT_EQ(chmod(QFile::encodeName(run_).constData(), 0777), 0);
  ASSERT_EQ(chown(QFile::encodeName(run_).constData(), kNobody, kNobody), 0);

  // Root could enter and tighten this folder whoever owns it, so the refusal has to come from
  // comparing the owner, not from a failed system call.
  const RuntimeFolder folder = UserRuntimeFolder();
  EXPECT_FALSE(folder.path.has_value());
  EXPECT_TRUE(folder.problem.contains(run_ + QStringLiteral(" gehört einem anderen Benutzer")))
      << folder.problem.toStdString();
  EXPECT_EQ(ModeOf(run_), 0777u);  // not ours to change
  QtInstancePort port = Port(folder);
  EXPECT_EQ(port.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::Failed);
  EXPECT_EQ(port.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::Failed);
  EXPECT_EQ(reports_, std::vector<QString>{folder.problem});
}

TEST_F(RuntimeFallbackTest, ASocketPathTooLongIsSaidOnceAndTheLockStillHolds) {
  // The added part alone is 1 + 100 + 15 = 116 bytes with "/tempolaris/run", already over 107
  // before the base path and the socket name count. One component of 100 characters is still a
  // valid folder name, so the folder itself can be made.
  cache_ = base_.path() + QStringLiteral("/") + QString(100, QLatin1Char('c'));
  env_.Set("XDG_CACHE_HOME", cache_);
  const RuntimeFolder folder = UserRuntimeFolder();
  ASSERT_TRUE(folder.path.has_value()) << folder.problem.toStdString();
  ASSERT_GT(static_cast<std::size_t>(QFile::encodeName(InstanceSocketPath(*folder.path)).size()),
            MaxSocketPathLength());

  QtInstancePort port = Port(folder);
  // The lock is an ordinary file and not bound by the socket address limit, so a copy that cannot
  // listen still keeps others from running.
  EXPECT_EQ(port.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::Acquired);
  EXPECT_FALSE(port.IsListening());
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_TRUE(reports_[0].contains(QStringLiteral("ist länger als die 107 Bytes")))
      << reports_[0].toStdString();

  QtInstancePort second = Port(folder);
  EXPECT_EQ(second.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::HeldByAnotherCopy);
  second.NotifyRunningCopy(kInstanceMessageFirst, kInstanceMessageSecond);
  // The repeat checks that each port reports the problem once: one report from the first port plus
  // one from the second makes 2, although two notifications could not be sent.
  second.NotifyRunningCopy(kInstanceMessageFirst, kInstanceMessageSecond);
  EXPECT_EQ(reports_.size(), 2u);  // once more, for the second copy
}

}  // namespace
}  // namespace tempolaris::platform
