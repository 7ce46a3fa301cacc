// The journal's line format: CSV by RFC 4180 with a header, UTF-8, the
// device's dates as DD.MM.YYYY, one line per entry. Pure functions: what is
// written reads back as the same entry, and a line that does not read back
// whole is refused rather than guessed at.
//
// A spreadsheet takes a cell that starts with =, +, - or @ for a formula, so
// an alarm text starting so (or with a tab, a carriage return or the
// apostrophe itself) is written behind an apostrophe, which the reader drops
// again. Control characters in a text become spaces: an entry is one line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/journal/journal_entry.h"

namespace tempolaris {

// The first line of every journal and export, without its line end.
const std::string& JournalHeader();

// One entry as a line, without its line end.
std::string FormatJournalLine(const JournalEntry& entry);

// Nullopt for a line that is damaged, cut, or not an entry (the header).
std::optional<JournalEntry> ParseJournalLine(std::string_view line);

// The fields of one CSV line; nullopt for an unterminated quote or text
// after a closing quote.
std::optional<std::vector<std::string>> SplitCsvLine(std::string_view line);
std::string QuoteCsvField(std::string_view field);

// "15.12.2026" of a device date; "15.12.2026 07:02:13" of a device instant.
std::string FormatJournalDate(std::int64_t day);
std::string FormatJournalInstant(DeviceTimeMs at);
// "07:02" of an instant or a minute of the day.
std::string FormatClockTime(DeviceTimeMs at);
std::string FormatAlarmMinute(std::int32_t minute);

// The device's words for how an alarm ended, and for why it was missed.
const char* AlarmEndText(AlarmEnd end);
const char* MissReasonText(MissReason reason);

}  // namespace tempolaris
