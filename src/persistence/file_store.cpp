#include "persistence/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tempolaris {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask
constexpr mode_t kPermissionBits = 07777;
constexpr int kTemporaryNameAttempts = 16;
constexpr std::size_t kReadChunk = 64 * 1024;

int LastError() {
  return errno != 0 ? errno : EIO;
}

std::string TemporaryName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  return target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

// Replacing a symlinked settings file must not turn the link into a copy.
std::string ResolveLink(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) {
    return path;
  }
  const auto resolved = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : resolved.string();
}

// The data has reached the file; making the rename durable is best effort.
void SyncFolderOf(const std::string& path) {
  const auto folder = std::filesystem::path(path).parent_path();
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
    case ENOENT:
      return "Der Ordner existiert nicht";
    case ENOTDIR:
      return "Ein Teil des Pfads ist kein Ordner";
    case EISDIR:
      return "Der Pfad ist ein Ordner";
    case EIO:
      return "Ein-/Ausgabefehler";
    default:
      return "Systemfehler " + std::to_string(error) + " (" + std::strerror(error) + ")";
  }
}

int SystemCalls::CheckWritable(const std::string& path) {
  if (::access(path.c_str(), W_OK) == 0) {
    return 0;
  }
  const int error = LastError();
  return error == ENOENT ? 0 : error;
}

int SystemCalls::CreateNew(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  return fd < 0 ? LastError() : 0;
}

int SystemCalls::CopyMode(const std::string& from_path, int fd) {
  struct stat info {};
  if (::stat(from_path.c_str(), &info) != 0) {
    return errno == ENOENT ? 0 : LastError();
  }
  return ::fchmod(fd, info.st_mode & kPermissionBits) == 0 ? 0 : LastError();
}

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

int SystemCalls::ReadAll(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return LastError();
  }
  bytes.clear();
  std::string chunk(kReadChunk, '\0');
  int error = 0;
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      error = LastError();
      break;
    }
    if (n == 0) {
      break;
    }
    bytes.append(chunk.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  return error;
}

PosixFileStore::PosixFileStore() : calls_(RealSystemCalls()) {}

PosixFileStore::PosixFileStore(SystemCalls& calls) : calls_(calls) {}

FileReadResult PosixFileStore::Read(const std::string& path) {
  FileReadResult result;
  const int error = calls_.ReadAll(path, result.bytes);
  if (error == 0) {
    result.status = FileReadResult::Status::Ok;
  } else if (error == ENOENT || error == ENOTDIR) {
    result.status = FileReadResult::Status::Missing;
    result.bytes.clear();
  } else {
    result.status = FileReadResult::Status::Error;
    result.bytes.clear();
    result.reason = DescribeSystemError(error);
  }
  return result;
}

int PosixFileStore::CreateTemporary(const std::string& target, std::string& temp, int& fd) {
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
  int error = calls_.CopyMode(target, fd);
  std::size_t done = 0;
  while (error == 0 && done < bytes.size()) {
    std::size_t written = 0;
    error = calls_.Write(fd, bytes.data() + done, bytes.size() - done, written);
    if (error == EINTR) {
      error = 0;
    } else if (error == 0 && written == 0) {
      error = ENOSPC;  // a write that makes no progress would loop for ever
    }
    done += written;
  }
  if (error == 0) {
    error = calls_.Sync(fd);
  }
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
  // rename() would replace a read-only file without asking; the user's
  // write protection must hold.
  int error = calls_.CheckWritable(target);
  if (error != 0) {
    return {false, DescribeSystemError(error)};
  }
  std::string temp;
  int fd = -1;
  error = CreateTemporary(target, temp, fd);
  if (error != 0) {
    return {false, DescribeSystemError(error)};
  }
  const FileWriteResult result = WriteTemporary(target, temp, fd, bytes);
  if (!result.ok) {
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
  return std::filesystem::exists(path, ec);
}

void PosixFileStore::Remove(const std::string& path) {
  calls_.Unlink(path);
}

bool PosixFileStore::MakeFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

}  // namespace tempolaris
