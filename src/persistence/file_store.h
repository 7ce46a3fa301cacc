// Whole-file reads and all-or-nothing writes. A write goes to a temporary
// file beside the target, is flushed to disk and then renamed over the
// target, so a refused or interrupted write leaves the old file as it was.
// Only regular files are read or written: a pipe, a folder, a device or a
// socket at the path is refused, and so is a file larger than kMaxFileSize.
//
// Failure reasons are German UTF-8 texts meant for the user.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tempolaris {

// How long an update waits for another copy's update of the same file, and
// how often it looks in that time. Another copy saves in milliseconds; the
// wait blocks this copy's window and LCD, and writing after it without the
// lock could lose the other copy's save, so the update is refused instead.
inline constexpr std::chrono::milliseconds kUpdateHoldWait{200};
inline constexpr std::chrono::milliseconds kUpdateHoldRetry{5};

// The largest file Read() takes. A settings file of this program holds a few
// kilobytes; anything near this size is not one, and reading it would cost
// the start its time and memory.
inline constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;

struct FileReadResult {
  enum class Status { Ok, Missing, Error };
  Status status = Status::Missing;
  std::string bytes;
  std::string reason;  // set for Error
};

struct FileWriteResult {
  bool ok = true;
  std::string reason;  // set when not ok
};

// While it lives, no other process's update of the same file runs between
// this one's read and its write. Holds nothing where the lock cannot be had.
class UpdateHold {
 public:
  explicit UpdateHold(int fd = -1) : fd_(fd) {}
  UpdateHold(const UpdateHold&) = delete;
  UpdateHold& operator=(const UpdateHold&) = delete;
  ~UpdateHold();

 private:
  int fd_;
};

class FileStore {
 public:
  virtual ~FileStore() = default;
  virtual FileReadResult Read(const std::string& path) = 0;
  virtual FileWriteResult WriteAtomically(const std::string& path, std::string_view bytes) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // Never reports: a missing file or a refused removal is left as it is.
  virtual void Remove(const std::string& path) = 0;
  // Creates the folder with its parents; true when it exists afterwards.
  virtual bool MakeFolders(const std::string& path) = 0;
  // Removes the temporary files that saves of path left behind when they were
  // interrupted: in the folder of path (its link followed, as a write does),
  // regular files of this user named as a write names them, of a process that
  // has ended (or of this one). Never reports.
  virtual void RemoveLeftovers(const std::string& path) = 0;
  // For a read, change and write of path that no other copy of the program
  // may interleave with its own. Nothing when another copy still holds it
  // after kUpdateHoldWait: the update must not be written then. Where no
  // lock can be had at all (the folder cannot be opened, its file system
  // has no locks), a hold that holds nothing, as no copy can hold one there.
  virtual std::unique_ptr<UpdateHold> HoldForUpdate(const std::string& path) = 0;
};

// The system calls the real store is made of, so that a test can make any
// one of them fail. Each returns 0 or an errno value.
class SystemCalls {
 public:
  virtual ~SystemCalls() = default;
  virtual int CheckWritable(const std::string& path);
  virtual int CreateNew(const std::string& path, int& fd);
  virtual int CopyMode(const std::string& from_path, int fd);
  virtual int Write(int fd, const char* data, std::size_t size, std::size_t& written);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const std::string& from, const std::string& to);
  virtual int Unlink(const std::string& path);
  // Follows links.
  virtual int Stat(const std::string& path, struct stat& info);
  // Does not follow a link.
  virtual int LinkStat(const std::string& path, struct stat& info);
  // Never blocks on a FIFO, never takes a terminal as the controlling one.
  virtual int OpenForReading(const std::string& path, int& fd);
  virtual int StatOpen(int fd, struct stat& info);
  virtual int Read(int fd, char* data, std::size_t size, std::size_t& got);
  // The names in the folder, without "." and "..".
  virtual int ListFolder(const std::string& path, std::vector<std::string>& names);
  // 0 while the process exists (or may: EPERM counts as existing), ESRCH once it is gone.
  virtual int ProbeProcess(pid_t pid);
  virtual int OpenFolder(const std::string& path, int& fd);
  // One try, without waiting, for the exclusive lock on fd: EWOULDBLOCK while
  // another open file holds it.
  virtual int TryLock(int fd);
  virtual void Sleep(std::chrono::milliseconds duration);
};

class PosixFileStore : public FileStore {
 public:
  // Uses the real system calls.
  PosixFileStore();
  // calls must outlive the store.
  explicit PosixFileStore(SystemCalls& calls);

  FileReadResult Read(const std::string& path) override;
  FileWriteResult WriteAtomically(const std::string& path, std::string_view bytes) override;
  bool Exists(const std::string& path) override;
  void Remove(const std::string& path) override;
  bool MakeFolders(const std::string& path) override;
  void RemoveLeftovers(const std::string& path) override;
  std::unique_ptr<UpdateHold> HoldForUpdate(const std::string& path) override;

 private:
  int ReadUpTo(int fd, std::size_t limit, std::string& bytes);
  int CreateTemporary(const std::string& target, std::string& temp, int& fd);
  FileWriteResult WriteTemporary(const std::string& target, const std::string& temp, int fd,
                                 std::string_view bytes);

  SystemCalls& calls_;
};

// The German text for an update refused because another copy holds the file.
std::string DescribeHeldByAnotherCopy();

// The German text for a system error number.
std::string DescribeSystemError(int error);

// The German text for why a path that is not a regular file is refused.
std::string DescribeNonRegularFile(mode_t mode);

}  // namespace tempolaris
