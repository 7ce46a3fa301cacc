/*
 * Reads whole regular files up to a size limit and replaces them through a temporary file that is
 * written, synced, closed and renamed over the target. PosixFileStore decides the order of steps
 * and what is refused, while SystemCalls wraps the single calls and hands failures back as errno
 * values for the German reasons. Writing, clean-up and locking first resolve a link at the path,
 * so they work in the same folder. WriteAtomically takes no lock itself: a caller that reads,
 * changes and writes must get HoldForUpdate first and keep the hold until the write has returned.
 */
#include "persistence/file_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

namespace tempolaris {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask
// Covers the set-user-ID, set-group-ID and sticky bits as well as read, write and execute.
constexpr mode_t kPermissionBits = 07777;
constexpr int kTemporaryNameAttempts = 16;
constexpr int kMaxLinkHops = 40;  // as the kernel allows
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::string_view kTemporaryMark = ".~";
constexpr std::string_view kTemporaryEnd = ".tmp";

int LastError() {
  // Zero means success to the callers, so a failure that left errno at 0 must not be passed on as
  // 0.
  return errno != 0 ? errno : EIO;
}

// <target>.~<pid>-<n>.tmp; RemoveLeftovers knows the pattern.
std::string TemporaryName(const std::string& target) {
  // The pid keeps running processes apart, the counter the saves within one. The first save of
  // "a.ini" in process 812 uses "a.ini.~812-0.tmp".
  static std::atomic<unsigned> counter{0};
  return target + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
         std::to_string(counter++) + std::string(kTemporaryEnd);
}

bool AllDigits(std::string_view s) {
  // all_of holds for an empty range, so empty text is refused separately.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process id in a temporary name of target_name, exactly as
// TemporaryName makes it; nothing for any other name.
std::optional<pid_t> TemporaryNamePid(std::string_view name, std::string_view target_name) {
  if (!name.starts_with(target_name) || !name.ends_with(kTemporaryEnd)) {
    return std::nullopt;
  }
  name.remove_prefix(target_name.size());
  // The size test keeps remove_suffix below from cutting off more than is left.
  if (!name.starts_with(kTemporaryMark) ||
      name.size() < kTemporaryMark.size() + kTemporaryEnd.size()) {
    return std::nullopt;
  }
  name.remove_prefix(kTemporaryMark.size());
  name.remove_suffix(kTemporaryEnd.size());
  const auto dash = name.find('-');
  if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash)) ||
      !AllDigits(name.substr(dash + 1))) {
    return std::nullopt;
  }
  long long pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
  // from_chars reports a number too large for long long. Zero must not get through, because kill()
  // takes it as a whole process group and not as one process.
  if (error != std::errc() || pid <= 0 || pid > INT_MAX) {
    return std::nullopt;
  }
  return static_cast<pid_t>(pid);
}

FileReadResult ReadRefused(std::string reason) {
  FileReadResult result;
  result.status = FileReadResult::Status::Error;
  result.reason = std::move(reason);
  return result;
}

std::string TooLarge() {
  return "Die Datei ist größer als " + std::to_string(kMaxFileSize / kMiB) + " MiB";
}

// Replacing a symlinked settings file must not turn the link into a copy,
// also while the file the link names does not exist yet.
std::string ResolveLink(const std::string& path) {
  // Only links in the last path component are followed here; linked folders are left to the
  // kernel. A path that does not exist is not a link, so the missing target of a dangling link is
  // what comes back.
  std::filesystem::path resolved = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(resolved, ec)) {
      return resolved.string();
    }
    const std::filesystem::path next = std::filesystem::read_symlink(resolved, ec);
    if (ec) {
      return path;
    }
    // A relative link counts from the folder it lies in, not from the current one: "/a/x.ini"
    // linking to "../b/y.ini" gives "/a/../b/y.ini".
    resolved = next.is_absolute() ? next : resolved.parent_path() / next;
  }
  return path;  // a loop of links: looking at the path says so
}

// The wait is counted in tries, each after a pause, not measured on a clock.
constexpr int kUpdateHoldRetries = static_cast<int>(kUpdateHoldWait / kUpdateHoldRetry);

// The data has reached the file; making the rename durable is best effort.
void SyncFolderOf(const std::string& path) {
  const auto folder = std::filesystem::path(path).parent_path();
  // A bare file name has no parent path and lies in the current folder. Failures here are dropped,
  // since the rename has already taken effect.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

SystemCalls& RealSystemCalls() {
  static SystemCalls calls;
  return calls;
}

}  // namespace

std::string DescribeHeldByAnotherCopy() {
  return "Eine andere Kopie von Tempolaris speichert gerade";
}

std::string DescribeSystemError(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "Keine Berechtigung";
    case EROFS:
      return "Das Dateisystem ist schreibgeschützt";
    case ENOSPC:
      return "Auf dem Datenträger ist kein Platz mehr frei";
    case EDQUOT:
      return "Das Speicherkontingent ist erschöpft";
    // Reads turn ENOENT into Missing and writes accept a target that does not exist yet, so in
    // those two it reaches this text when the folder for the temporary file is missing.
    case ENOENT:
      return "Der Ordner existiert nicht";
    case ENOTDIR:
      return "Ein Teil des Pfads ist kein Ordner";
    case EISDIR:
      return "Der Pfad ist ein Ordner";
    case EIO:
      return "Ein-/Ausgabefehler";
    case EFBIG:
      // The literal is split because a hex escape takes in every hex digit that follows: the "e"
      // of "er" would become part of \x9F.
      return "Die Datei w\xC3\xBCrde gr\xC3\xB6\xC3\x9F"
             "er, als f\xC3\xBCr dieses Programm erlaubt ist";
    default:
      return "Systemfehler " + std::to_string(error) + " (" + std::strerror(error) + ")";
  }
}

std::string DescribeNonRegularFile(mode_t mode) {
  if (S_ISDIR(mode)) {
    return DescribeSystemError(EISDIR);
  }
  std::string reason = "Der Pfad ist keine gewöhnliche Datei";
  if (S_ISFIFO(mode)) {
    reason += ", sondern eine Pipe (FIFO)";
  } else if (S_ISCHR(mode) || S_ISBLK(mode)) {
    reason += ", sondern eine Gerätedatei";
  } else if (S_ISSOCK(mode)) {
    reason += ", sondern ein Socket";
  }
  return reason;
}

// A missing file counts as writable, as there is no write protection to respect; a missing folder
// then shows when the temporary file is created.
int SystemCalls::CheckWritable(const std::string& path) {
  if (::access(path.c_str(), W_OK) == 0) {
    return 0;
  }
  const int error = LastError();
  return error == ENOENT ? 0 : error;
}

int SystemCalls::CreateNew(const std::string& path, int& fd) {
  // O_EXCL makes the call fail with EEXIST when the name is taken, even by a dangling link, so no
  // existing file is opened or truncated.
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  return fd < 0 ? LastError() : 0;
}

// Without a source file the new one keeps the mode that the umask left it. fchmod() ignores the
// umask, so an existing mode is carried over in full; the owner is not copied.
int SystemCalls::CopyMode(const std::string& from_path, int fd) {
  struct stat info {};
  if (::stat(from_path.c_str(), &info) != 0) {
    return errno == ENOENT ? 0 : LastError();
  }
  return ::fchmod(fd, info.st_mode & kPermissionBits) == 0 ? 0 : LastError();
}

// A short write is a success with written below size; the caller has to loop for the rest.
int SystemCalls::Write(int fd, const char* data, std::size_t size, std::size_t& written) {
  const ssize_t n = ::write(fd, data, size);
  if (n < 0) {
    written = 0;
    return LastError();
  }
  written = static_cast<std::size_t>(n);
  return 0;
}

int SystemCalls::Sync(int fd) {
  return ::fsync(fd) == 0 ? 0 : LastError();
}

int SystemCalls::Close(int fd) {
  return ::close(fd) == 0 ? 0 : LastError();
}

int SystemCalls::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : LastError();
}

int SystemCalls::Unlink(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? 0 : LastError();
}

int SystemCalls::Stat(const std::string& path, struct stat& info) {
  return ::stat(path.c_str(), &info) == 0 ? 0 : LastError();
}

int SystemCalls::LinkStat(const std::string& path, struct stat& info) {
  return ::lstat(path.c_str(), &info) == 0 ? 0 : LastError();
}

int SystemCalls::OpenForReading(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  return fd < 0 ? LastError() : 0;
}

int SystemCalls::StatOpen(int fd, struct stat& info) {
  return ::fstat(fd, &info) == 0 ? 0 : LastError();
}

int SystemCalls::Read(int fd, char* data, std::size_t size, std::size_t& got) {
  const ssize_t n = ::read(fd, data, size);
  if (n < 0) {
    got = 0;
    return LastError();
  }
  got = static_cast<std::size_t>(n);
  return 0;
}

int SystemCalls::ListFolder(const std::string& path, std::vector<std::string>& names) {
  std::error_code ec;
  names.clear();
  // The error_code forms report a failure without throwing. A listing that breaks off leaves the
  // names found so far in names, so they count only when 0 is returned.
  for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  return ec ? (ec.value() != 0 ? ec.value() : EIO) : 0;
}

int SystemCalls::ProbeProcess(pid_t pid) {
  // Signal 0 delivers nothing and only checks whether the process could be signalled.
  return ::kill(pid, 0) == 0 || errno == EPERM ? 0 : LastError();
}

int SystemCalls::OpenFolder(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd < 0 ? LastError() : 0;
}

int SystemCalls::TryLock(int fd) {
  // flock() ties the lock to the open file, not to the process, so two separately opened
  // descriptors exclude each other even within one process.
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : LastError();
}

void SystemCalls::Sleep(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

PosixFileStore::PosixFileStore() : calls_(RealSystemCalls()) {}

PosixFileStore::PosixFileStore(SystemCalls& calls) : calls_(calls) {}

FileReadResult PosixFileStore::Read(const std::string& path) {
  // A device is not even opened: opening one can have effects of its own.
  struct stat info {};
  int error = calls_.Stat(path, info);
  if (error == 0 && !S_ISREG(info.st_mode)) {
    return ReadRefused(DescribeNonRegularFile(info.st_mode));
  }
  int fd = -1;
  if (error == 0) {
    error = calls_.OpenForReading(path, fd);
  }
  if (error == ENOENT || error == ENOTDIR) {
    // The default result has the status Missing, so an absent file is told apart from one that
    // cannot be read. A file that vanishes between Stat and the open ends here too.
    return {};
  }
  if (error != 0) {
    return ReadRefused(DescribeSystemError(error));
  }
  // What was opened counts: the path may have changed since it was looked at.
  FileReadResult result;
  error = calls_.StatOpen(fd, info);
  if (error != 0) {
    result = ReadRefused(DescribeSystemError(error));
  } else if (!S_ISREG(info.st_mode)) {
    result = ReadRefused(DescribeNonRegularFile(info.st_mode));
  } else if (static_cast<std::size_t>(info.st_size) > kMaxFileSize) {
    result = ReadRefused(TooLarge());
  } else if ((error = ReadUpTo(fd, kMaxFileSize + 1, result.bytes)) != 0) {
    // Replacing the whole result also drops the bytes that were read before the error.
    result = ReadRefused(DescribeSystemError(error));
  } else if (result.bytes.size() > kMaxFileSize) {
    // Reading stops at 1048577 bytes, one more than allowed, which is enough to tell a file that
    // is too large from one of exactly the limit.
    result = ReadRefused(TooLarge());  // it grew after it was looked at
  } else {
    result.status = FileReadResult::Status::Ok;
  }
  calls_.Close(fd);
  return result;
}

// Stops at the end of the file or at limit, whichever comes first. With a limit of 1048577 and
// full reads, that is sixteen chunks of 65536 bytes and a last request for 1 byte. After an error,
// bytes may hold a partial content.
int PosixFileStore::ReadUpTo(int fd, std::size_t limit, std::string& bytes) {
  bytes.clear();
  std::string chunk(std::min(kReadChunk, limit), '\0');
  while (bytes.size() < limit) {
    std::size_t got = 0;
    const int error =
        calls_.Read(fd, chunk.data(), std::min(chunk.size(), limit - bytes.size()), got);
    if (error == EINTR) {
      continue;
    }
    if (error != 0) {
      return error;
    }
    if (got == 0) {
      break;
    }
    bytes.append(chunk.data(), got);
  }
  return 0;
}

int PosixFileStore::CreateTemporary(const std::string& target, std::string& temp, int& fd) {
  // Starting with EEXIST lets the loop run the first time. Each further try draws a new counter
  // value and so a new name; any other error ends the loop at once.
  int error = EEXIST;
  // A name already taken is a leftover of another process; never touch it.
  for (int attempt = 0; attempt < kTemporaryNameAttempts && error == EEXIST; ++attempt) {
    temp = TemporaryName(target);
    error = calls_.CreateNew(temp, fd);
  }
  return error;
}

FileWriteResult PosixFileStore::WriteTemporary(const std::string& target, const std::string& temp,
                                               int fd, std::string_view bytes) {
  // The mode is set before the first byte is written, so the contents of a private file do not lie
  // under the wider default mode in the meantime.
  int error = calls_.CopyMode(target, fd);
  std::size_t done = 0;
  while (error == 0 && done < bytes.size()) {
    std::size_t written = 0;
    error = calls_.Write(fd, bytes.data() + done, bytes.size() - done, written);
    if (error == EINTR) {
      // An interrupted call wrote nothing, so the same bytes are tried again.
      error = 0;
    } else if (error == 0 && written == 0) {
      error = ENOSPC;  // a write that makes no progress would loop for ever
    }
    // A short write moves the start on: if 4 of 10 bytes were taken, the next call gets the
    // remaining 6.
    done += written;
  }
  if (error == 0) {
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on an incomplete file.
    error = calls_.Sync(fd);
  }
  // The descriptor is closed after a failure too. Some file systems report a failed write only at
  // this point, so a close error also stops the rename, but an earlier error is the one reported.
  const int close_error = calls_.Close(fd);
  if (error == 0) {
    error = close_error;
  }
  if (error != 0) {
    calls_.Unlink(temp);
    return {false, DescribeSystemError(error)};
  }
  return {};
}

FileWriteResult PosixFileStore::WriteAtomically(const std::string& path, std::string_view bytes) {
  const std::string target = ResolveLink(path);
  // rename() would put a regular file in place of a device node, a pipe or a
  // socket (as root even of /dev/null): only a regular file is replaced.
  struct stat info {};
  int error = calls_.Stat(target, info);
  if (error == 0 && !S_ISREG(info.st_mode)) {
    return {false, DescribeNonRegularFile(info.st_mode)};
  }
  if (error != 0 && error != ENOENT) {
    return {false, DescribeSystemError(error)};
  }
  // rename() would replace a read-only file without asking; the user's
  // write protection must hold.
  error = calls_.CheckWritable(target);
  if (error != 0) {
    return {false, DescribeSystemError(error)};
  }
  std::string temp;
  int fd = -1;
  // The temporary file lies in the target's own folder because rename() cannot cross file systems.
  error = CreateTemporary(target, temp, fd);
  if (error != 0) {
    return {false, DescribeSystemError(error)};
  }
  const FileWriteResult result = WriteTemporary(target, temp, fd, bytes);
  if (!result.ok) {
    // WriteTemporary has already closed and removed the temporary file.
    return result;
  }
  error = calls_.Rename(temp, target);
  if (error != 0) {
    calls_.Unlink(temp);
    return {false, DescribeSystemError(error)};
  }
  SyncFolderOf(target);
  return {};
}

bool PosixFileStore::Exists(const std::string& path) {
  std::error_code ec;
  // Follows links, so a dangling link counts as absent, as does a path that cannot be examined. A
  // folder counts as existing.
  return std::filesystem::exists(path, ec);
}

void PosixFileStore::Remove(const std::string& path) {
  calls_.Unlink(path);
}

bool PosixFileStore::MakeFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // create_directories() also returns false for a folder that was already there, so the outcome is
  // looked up instead.
  return std::filesystem::is_directory(path, ec);
}

void PosixFileStore::RemoveLeftovers(const std::string& path) {
  // Writes put their temporary files beside the link's target.
  const std::filesystem::path target = ResolveLink(path);
  const std::string target_name = target.filename().string();
  const std::filesystem::path folder =
      target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  std::vector<std::string> names;
  // The name is empty when the path ends in a slash. It would be a prefix of every entry, so
  // nothing is cleaned up then.
  if (target_name.empty() || calls_.ListFolder(folder.string(), names) != 0) {
    return;
  }
  for (const std::string& name : names) {
    const auto pid = TemporaryNamePid(name, target_name);
    if (!pid) {
      continue;
    }
    const std::string leftover = (folder / name).string();
    struct stat info {};
    // LinkStat judges the entry itself, so a link that merely bears such a name is left alone.
    if (calls_.LinkStat(leftover, info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid()) {
      continue;
    }
    // A save of a copy that still runs may be under way; a pid of ours is an
    // earlier process's, as this one saves nothing while it starts.
    if (*pid == ::getpid() || calls_.ProbeProcess(*pid) == ESRCH) {
      // If the pid now belongs to another running process, the file stays until a later call finds
      // that process gone.
      calls_.Unlink(leftover);
    }
  }
}

UpdateHold::~UpdateHold() {
  // Closing the descriptor releases the lock; a hold without one has nothing to release.
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

// The lock lies on the file's folder: the file itself is replaced by every
// write, and a lock file of its own would be one more file to leave behind.
std::unique_ptr<UpdateHold> PosixFileStore::HoldForUpdate(const std::string& path) {
  // The link is resolved as for a write, so copies that reach the file by different links meet at
  // one lock. Updates of different files in the same folder wait for each other as well.
  const auto folder = std::filesystem::path(ResolveLink(path)).parent_path();
  int fd = -1;
  if (calls_.OpenFolder(folder.empty() ? "." : folder.string(), fd) != 0) {
    // Not null: the caller may go on without a lock. Only a null result forbids the write.
    return std::make_unique<UpdateHold>();
  }
  // The first try comes without a pause. With 200 ms of waiting in steps of 5 ms there are 40
  // retries, so 41 tries in all before giving up.
  for (int retries = 0;; ++retries) {
    const int error = calls_.TryLock(fd);
    if (error == 0) {
      return std::make_unique<UpdateHold>(fd);
    }
    // Any other error will not pass by waiting, for example a file system without locks.
    if (error != EWOULDBLOCK && error != EINTR) {
      calls_.Close(fd);
      return std::make_unique<UpdateHold>();
    }
    if (retries == kUpdateHoldRetries) {
      calls_.Close(fd);
      return nullptr;
    }
    calls_.Sleep(kUpdateHoldRetry);
  }
}

}  // namespace tempolaris
