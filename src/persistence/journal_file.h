// The journal's file: a line appended with O_APPEND and synced before the call
// returns, so an entry made is an entry kept; replaced and exported through
// the file store's temporary file and rename, never left half written.
// Only a regular file is read or appended to.
#pragma once

#include <cstddef>
#include <string>

#include "core/journal/journal_port.h"
#include "persistence/file_store.h"

namespace tempolaris {

// A journal of 400 days of 24 alarms is about 1.5 MB; far beyond that the
// file is no journal of this program, and reading it would stall the window.
inline constexpr std::size_t kMaxJournalSize = std::size_t{64} << 20;

class JournalFile : public JournalPort {
 public:
  JournalFile() = default;
  // store must outlive the file; it does the replacing writes.
  explicit JournalFile(FileStore& store) : store_(&store) {}

  void SetFileName(const std::string& path) override { path_ = path; }
  const std::string& FileName() const override { return path_; }
  WriteResult Append(const std::string& header, const std::string& line) override;
  JournalRead ReadAll() override;
  WriteResult Replace(const std::vector<std::string>& lines) override;
  WriteResult Export(const std::string& path, const std::vector<std::string>& lines) override;

 private:
  WriteResult Refused(const std::string& reason) const;
  FileStore& Store() { return store_ != nullptr ? *store_ : own_store_; }

  std::string path_;
  PosixFileStore own_store_;
  FileStore* store_ = nullptr;
};

}  // namespace tempolaris
