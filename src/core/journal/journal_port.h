// The journal's file, as the device reaches it: lines are appended and made
// durable one by one; the whole file is read, or replaced at once. Texts are
// UTF-8; failures come back as values with a message ready to be shown.
#pragma once

#include <string>
#include <vector>

#include "core/device/ports.h"

namespace tempolaris {

struct JournalRead {
  // False when the file exists but could not be read; a file that does not
  // exist yet reads as no lines.
  bool ok = true;
  std::string message;
  // Without their line ends; a last line cut short is among them.
  std::vector<std::string> lines;
};

class JournalPort {
 public:
  virtual ~JournalPort() = default;
  // The file from now on; its folder is made when the first line is written.
  virtual void SetFileName(const std::string& path) = 0;
  virtual const std::string& FileName() const = 0;
  // Appends line and syncs it to the disk before returning. A new or empty
  // file gets header first; a file whose last line was cut short gets a line
  // end first, so that the new line stays whole.
  virtual WriteResult Append(const std::string& header, const std::string& line) = 0;
  virtual JournalRead ReadAll() = 0;
  // Replaces the file with lines at once: all of them or nothing.
  virtual WriteResult Replace(const std::vector<std::string>& lines) = 0;
  // Writes lines to a file of the user's choice, replacing what it held.
  virtual WriteResult Export(const std::string& path, const std::vector<std::string>& lines) = 0;
};

}  // namespace tempolaris
