/*
 * Appends lines to a text journal on disk, reads it back as a list of lines, and replaces or
 * exports it as a whole. An append goes straight to the file through a descriptor of its own,
 * while whole-file writes go through the file store. Nothing stays open between calls; they share
 * only the path and the store, so the path has to be set first. System failures come back as a
 * result with a German sentence for the user.
 */
#include "persistence/journal_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tempolaris {
namespace {

// Applies only when the open creates the file; an existing journal keeps its permissions.
constexpr mode_t kJournalMode = 0600;
constexpr std::size_t kReadChunk = 1 << 16;

// Owns one descriptor, so every early return closes it. A negative number from a failed open is
// allowed and is never closed.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  int get() const { return fd_; }
  // Closing can report a write the kernel could not complete.
  int Close() {
    const int result = ::close(fd_);
    // Forgotten even after a failed close: the number may already belong to another file, which
    // the destructor would then close.
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Empty when there is no folder to create: "j.txt" and "/j.txt" give "", "/a/j.txt" gives "/a".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// Every byte, however the kernel splits the write.
int WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal came before any byte was written, so the same remainder is tried again.
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// What must go before a new line: the header into an empty file, a line end
// after a line that a crash cut short.
int Lead(int fd, const struct stat& info, const std::string& header, std::string& lead) {
  if (info.st_size == 0) {
    lead = header + "\n";
    return 0;
  }
  // Preset to a line end, so a read that returns no byte adds no lead.
  char last = '\n';
  const ssize_t n = ::pread(fd, &last, 1, info.st_size - 1);
  if (n < 0) {
    return errno;
  }
  if (last != '\n') {
    lead = "\n";
  }
  return 0;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += '\n';
  }
  return bytes;
}

}  // namespace

// The reason lands in mid-sentence and the period is added here, so pass it without one.
WriteResult JournalFile::Refused(const std::string& reason) const {
  return {false, "Der Verlauf der Alarme " + path_ + " konnte nicht geschrieben werden: " + reason +
                     ". Tempolaris l\xC3\xA4uft weiter; die Alarme dieses Laufs zeigt " +
                     "das Fenster \xE2\x80\x9EVerlauf\xE2\x80\x9C bis zum Programmende."};
}

WriteResult JournalFile::Append(const std::string& header, const std::string& line) {
  const std::string folder = FolderOf(path_);
  if (!folder.empty() && !Store().MakeFolders(folder)) {
    return Refused(DescribeSystemError(errno != 0 ? errno : ENOENT));
  }
  // Non-blocking, so a FIFO at the path cannot hold the device up; read too,
  // for the last byte.
  Descriptor fd(
      ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, kJournalMode));
  if (fd.get() < 0) {
    return Refused(DescribeSystemError(errno));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    return Refused(DescribeSystemError(errno));
  }
  // Judged on the open descriptor, so the answer holds for the very file written to, even if the
  // path is renamed meanwhile.
  if (!S_ISREG(info.st_mode)) {
    return Refused(DescribeNonRegularFile(info.st_mode));
  }
  std::string bytes;
  if (const int error = Lead(fd.get(), info, header, bytes); error != 0) {
    return Refused(DescribeSystemError(error));
  }
  // The line must hold no line end of its own, or ReadAll() would return it as two entries.
  bytes += line;
  bytes += '\n';
  // One write with O_APPEND: the line lands whole after what is there.
  if (const int error = WriteAll(fd.get(), bytes); error != 0) {
    return Refused(DescribeSystemError(error));
  }
  // A refusal from here on does not prove the line is absent, since its bytes have already been
  // handed to the kernel.
  if (::fsync(fd.get()) != 0) {
    return Refused(DescribeSystemError(errno));
  }
  if (const int error = fd.Close(); error != 0) {
    return Refused(DescribeSystemError(error));
  }
  return {};
}

JournalRead JournalFile::ReadAll() {
  JournalRead read;
  const auto refuse = [&](const std::string& reason) {
    read.ok = false;
    read.message =
        "Der Verlauf der Alarme " + path_ + " konnte nicht gelesen werden: " + reason +
        ". Er wird nicht ver\xC3\xA4ndert; neue Eintr\xC3\xA4ge werden angeh\xC3\xA4ngt.";
    return read;
  };
  Descriptor fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    // A journal that does not exist yet is no failure: the result goes back untouched.
    return errno == ENOENT ? read : refuse(DescribeSystemError(errno));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    return refuse(DescribeSystemError(errno));
  }
  if (!S_ISREG(info.st_mode)) {
    return refuse(DescribeNonRegularFile(info.st_mode));
  }
  if (static_cast<std::size_t>(info.st_size) > kMaxJournalSize) {
    // The literal is split because a hex escape takes every hex digit that follows, and the "e" of
    // "er" would count as one.
    return refuse(
        "Die Datei ist gr\xC3\xB6\xC3\x9F"
        "er als " +
        std::to_string(kMaxJournalSize >> 20) + " MiB");
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[kReadChunk];
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return refuse(DescribeSystemError(errno));
    }
    if (n == 0 || bytes.size() + static_cast<std::size_t>(n) > kMaxJournalSize) {
      break;
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  std::size_t start = 0;
  // "a\r\n\nb" gives "a", "" and "b"; a final line end adds no empty entry.
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) {
      end = bytes.size();
    }
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    read.lines.push_back(std::move(line));
    start = end + 1;
  }
  return read;
}

// The header is not added here, so it must be among the lines. After an empty list the next
// Append() finds an empty file and writes the header again.
WriteResult JournalFile::Replace(const std::vector<std::string>& lines) {
  const FileWriteResult written = Store().WriteAtomically(path_, Joined(lines));
  return written.ok ? WriteResult{} : Refused(written.reason);
}

WriteResult JournalFile::Export(const std::string& path, const std::vector<std::string>& lines) {
  const FileWriteResult written = Store().WriteAtomically(path, Joined(lines));
  if (written.ok) {
    return {};
  }
  return {false,
          "Der Verlauf konnte nicht nach " + path + " exportiert werden: " + written.reason + "."};
}

}  // namespace tempolaris
