// System calls of which one chosen step fails, to show what a refused write
// leaves behind. Everything else runs for real on the test's folder.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

#include "persistence/file_store.h"

namespace tempolaris::testing {

enum class FailingStep { None, CheckWritable, Create, Write, Sync, Close, Rename, Read };

class FaultyCalls : public SystemCalls {
 public:
  FailingStep step = FailingStep::None;
  int error = EIO;

  int CheckWritable(const std::string& path) override {
    return step == FailingStep::CheckWritable ? error : SystemCalls::CheckWritable(path);
  }
  int CreateNew(const std::string& path, int& fd) override {
    return step == FailingStep::Create ? error : SystemCalls::CreateNew(path, fd);
  }
  // A disk that fills up: the first write gets half of its bytes, the next one fails.
  int Write(int fd, const char* data, std::size_t size, std::size_t& written) override {
    if (step != FailingStep::Write) {
      return SystemCalls::Write(fd, data, size, written);
    }
    if (wrote_part_) {
      written = 0;
      return error;
    }
    wrote_part_ = true;
    return SystemCalls::Write(fd, data, size / 2, written);
  }
  int Sync(int fd) override { return step == FailingStep::Sync ? error : SystemCalls::Sync(fd); }
  int Close(int fd) override {
    const int result = SystemCalls::Close(fd);
    return step == FailingStep::Close ? error : result;
  }
  int Rename(const std::string& from, const std::string& to) override {
    return step == FailingStep::Rename ? error : SystemCalls::Rename(from, to);
  }
  int OpenForReading(const std::string& path, int& fd) override {
    return step == FailingStep::Read ? error : SystemCalls::OpenForReading(path, fd);
  }

  // The path changes between the look at it and the opening: the look finds
  // a small regular file, whatever is there.
  bool path_looks_regular = false;
  int Stat(const std::string& path, struct stat& info) override {
    const int result = SystemCalls::Stat(path, info);
    if (path_looks_regular && result == 0) {
      info.st_mode = S_IFREG | (info.st_mode & 07777);
      info.st_size = 0;
    }
    return result;
  }
  // A file that grows after it was looked at: the opened file says it is empty.
  bool hide_size = false;
  int StatOpen(int fd, struct stat& info) override {
    const int result = SystemCalls::StatOpen(fd, info);
    if (hide_size) {
      info.st_size = 0;
    }
    return result;
  }
  // Counts the tries of the lock and waits no real time between them.
  int lock_tries = 0;
  std::chrono::milliseconds slept{0};
  std::function<void()> on_sleep;
  int TryLock(int fd) override {
    ++lock_tries;
    return SystemCalls::TryLock(fd);
  }
  void Sleep(std::chrono::milliseconds duration) override {
    slept += duration;
    if (on_sleep) {
      on_sleep();
    }
  }
  std::size_t bytes_read = 0;
  int Read(int fd, char* data, std::size_t size, std::size_t& got) override {
    const int result = SystemCalls::Read(fd, data, size, got);
    bytes_read += got;
    return result;
  }

 private:
  bool wrote_part_ = false;
};

// A step refused with an error, and the reason the user is told.
struct RefusedStep {
  const char* what;
  FailingStep step;
  int error;
  const char* reason;
};

inline void PrintTo(const RefusedStep& c, std::ostream* os) {
  *os << c.what;
}

// Each step of a write refused in turn: every file written through the store
// reports it with the same reason.
inline const RefusedStep kRefusedWriteSteps[] = {
    {"read-only target", FailingStep::CheckWritable, EACCES, "Keine Berechtigung"},
    {"temporary file refused", FailingStep::Create, EACCES, "Keine Berechtigung"},
    {"disk full after a short write", FailingStep::Write, ENOSPC,
     "Auf dem Datentr\xC3\xA4ger ist kein Platz mehr frei"},
    {"flush fails", FailingStep::Sync, EIO, "Ein-/Ausgabefehler"},
    {"close fails", FailingStep::Close, EDQUOT, "Das Speicherkontingent ist ersch\xC3\xB6pft"},
    {"rename refused", FailingStep::Rename, EROFS, "Das Dateisystem ist schreibgesch\xC3\xBCtzt"},
    {"rename not permitted", FailingStep::Rename, EPERM, "Keine Berechtigung"},
};

}  // namespace tempolaris::testing
