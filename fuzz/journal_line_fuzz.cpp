// Any bytes as a journal line: the reader never reads out of bounds, and a
// line it takes writes back as a line that reads as the same entry.
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/journal/journal_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tempolaris;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::optional<JournalEntry> entry = ParseJournalLine(line);
  if (!entry) {
    return 0;
  }
  const std::string written = FormatJournalLine(*entry);
  if (written.find_first_of("\r\n") != std::string::npos || ParseJournalLine(written) != entry) {
    std::abort();
  }
  return 0;
}
