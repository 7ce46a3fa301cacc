/*
 * Opens or creates the lock file, checks through the descriptor that it is a regular file of this
 * user, then retries a non-blocking flock until it is granted or the deadline passes. The
 * descriptor that won the lock stays in fd_ until the destructor closes it, which releases the
 * lock; a failed try closes its descriptor before returning.
 */
#include "qt_platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace tempolaris::platform {
namespace {

constexpr mode_t kLockFileMode = 0600;
constexpr auto kRetryStep = std::chrono::milliseconds(25);

int OpenLockFile(const std::string& path) {
  // O_NOFOLLOW makes open fail with ELOOP on a link, which the retry below relies on. O_CLOEXEC
  // keeps a program started from here from inheriting the descriptor and holding the lock on.
  const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd = ::open(path.c_str(), flags, kLockFileMode);
  if (fd < 0 && errno == ELOOP) {
    // Only this user can put a link into the private folder; removing it
    // touches nothing it points at.
    ::unlink(path.c_str());
    fd = ::open(path.c_str(), flags, kLockFileMode);
  }
  return fd;
}

bool IsOwnRegularFile(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

InstanceLockResult InstanceLock::TryLock(const std::string& path, int timeout_ms) {
  const int fd = OpenLockFile(path);
  if (fd < 0) {
    return InstanceLockResult::Failed;
  }
  if (!IsOwnRegularFile(fd)) {
    ::close(fd);
    return InstanceLockResult::Failed;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return InstanceLockResult::Acquired;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      ::close(fd);
      return InstanceLockResult::Failed;
    }
    // Checked after a try, so a timeout of 0 still tries once; 60 ms gives tries at about 0, 25,
    // 50 and 75 ms.
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return InstanceLockResult::HeldByAnotherCopy;
    }
    std::this_thread::sleep_for(kRetryStep);
  }
}

}  // namespace tempolaris::platform
