// One running copy per user: the lock decides who runs, and the socket
// passes on only the exact identification message.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "core/device.h"
#include "qt_platform/instance_message.h"
#include "qt_platform/qt_instance_port.h"

namespace tempolaris::platform {
namespace {

using Message = std::pair<std::uint32_t, std::uint32_t>;

// Fixture with one port, `running`, that holds the lock and listens before each test body starts;
// another port built on the same folder path then meets that lock. `folder` has to stay declared
// before `running`, whose initializer reads its path. Destruction runs in reverse, so the port
// goes before the directory is removed.
class InstanceChannelTest : public ::testing::Test {
 protected:
  QTemporaryDir folder;
  QtInstancePort running{folder.path()};
  std::vector<Message> received;

  // The handler is set before the lock is tried, so no message can arrive while nobody records it.
  // A failed ASSERT here makes the test body be skipped.
  void SetUp() override {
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
  // Two port objects in one process are enough to stand for two copies: the lock must refuse the
  // second even though the process id is the same.
  EXPECT_EQ(second.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::HeldByAnotherCopy);
  EXPECT_FALSE(second.IsListening());

  second.NotifyRunningCopy(kInstanceMessageFirst, kInstanceMessageSecond);
  // Both ends live in this thread, so the wait must run the event loop for the message to be taken
  // in; a plain sleep would not.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }));
  // Comparing the whole vector checks the order of the two numbers and that there was a single
  // delivery.
  EXPECT_EQ(received, (std::vector<Message>{{kInstanceMessageFirst, kInstanceMessageSecond}}));
}

TEST_F(InstanceChannelTest, AnythingButTheExactMessageIsIgnored) {
  const QByteArray good = EncodeInstanceMessage(kInstanceMessageFirst, kInstanceMessageSecond);
  struct Case {
    const char* what;
    QByteArray bytes;
    // False leaves the connection open after a complete, correct message, so that row differs from
    // a valid one only in the missing hang-up.
    bool close_after;
  };
  // `left(7)` counts as one byte short, so the message is eight bytes, two 32-bit numbers. The
  // rows thus send 0, 7, 9, 16, 8, 8, 8, 4096 and 8 bytes.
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
  // Keeps the silent peer's socket alive beyond its loop pass. Its destructor would close the
  // connection and turn the row into a proper message with a hang-up.
  std::vector<std::unique_ptr<QLocalSocket>> stalled;
  for (const Case& c : cases) {
    auto peer = std::make_unique<QLocalSocket>();
    peer->connectToServer(InstanceSocketPath(folder.path()));
    ASSERT_TRUE(peer->waitForConnected(1000)) << c.what;
    peer->write(c.bytes);
    peer->waitForBytesWritten(1000);
    if (c.close_after) {
      peer->disconnectFromServer();
    } else {
      stalled.push_back(std::move(peer));
    }
    // Gives the server, which shares this thread, time to accept and judge this peer before the
    // next one connects.
    Serve(50);
  }
  Serve(800);  // past the deadline a stalled peer gets
  // The stalled row comes last, so its peer has waited about 850 ms (50 + 800) by now. `received`
  // gathers over the whole loop, so a failure does not tell which row got through.
  EXPECT_TRUE(received.empty());

  // The server is still there for a proper message.
  QtInstancePort later{folder.path()};
  // `later` never tries the lock; sending works without it.
  later.NotifyRunningCopy(kInstanceMessageFirst, kInstanceMessageSecond);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }));
  EXPECT_EQ(received.size(), 1u);
}

TEST(InstanceLockTest, AStaleLockOfADeadCopyIsTakenOver) {
  QTemporaryDir folder;
  QProcess gone;
  gone.start(QStringLiteral("true"));
  ASSERT_TRUE(gone.waitForStarted());
  // The id must be read while the process is known to the QProcess, which reports 0 once it has
  // ended.
  const qint64 dead_pid = gone.processId();
  // Waiting for the end also reaps the child, so the id belongs to no living process when the lock
  // is tried.
  ASSERT_TRUE(gone.waitForFinished());

  QFile stale(InstanceLockPath(folder.path()));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  // Three lines: process id, program name, host name. A process id means something only on its own
  // machine, so this host's name goes with it.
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
  // A plain file now occupies the socket's path, where a new local socket could not be bound until
  // it is gone.
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.close();

  QtInstancePort port{folder.path()};
  EXPECT_EQ(port.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::Acquired);
  EXPECT_TRUE(port.IsListening());
}

TEST(InstanceLockTest, ALockThatCannotBeMadeIsAFailureNotAnotherCopy) {
  QtInstancePort no_folder{std::nullopt};
  EXPECT_EQ(no_folder.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::Failed);

  QTemporaryDir parent;
  // The parent exists but "gone" is never created, so the lock file has nowhere to go. This must
  // not be reported as HeldByAnotherCopy.
  QtInstancePort missing_folder{parent.path() + QStringLiteral("/gone")};
  EXPECT_EQ(missing_folder.TryLock(kInstanceLockTimeoutMs), InstanceLockResult::Failed);
  // Nobody listens: telling a running copy must still return.
  missing_folder.NotifyRunningCopy(kInstanceMessageFirst, kInstanceMessageSecond);
}

TEST(RuntimeFolderTest, OnlyAPrivateFolderOfOurOwnIsUsed) {
  QTemporaryDir base;
  const QString open_folder = base.path() + QStringLiteral("/open");
  ASSERT_TRUE(QDir().mkdir(open_folder));
  // Mode 0705: the owner has full access, but others may list and enter, which is enough to be
  // refused.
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
  ASSERT_TRUE(QFile::link(private_folder, link));
  // The link is refused although the folder it points to passed the same check just above.
  EXPECT_FALSE(IsPrivateFolder(link));

  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open_folder));
  const auto chosen = UserRuntimeFolder();
  // Put back before the assertions, because a failing ASSERT leaves the test at once and would
  // leave the changed variable to later tests.
  qputenv("XDG_RUNTIME_DIR", saved);
  ASSERT_TRUE(chosen.has_value());
  // The variable names the open folder, so the function has to pass it over and come up with
  // another one that is private.
  EXPECT_NE(*chosen, open_folder);
  EXPECT_TRUE(IsPrivateFolder(*chosen));
}

}  // namespace
}  // namespace tempolaris::platform
