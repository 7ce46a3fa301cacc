/*
 * Converts journal entries to CSV lines and back. FormatJournalLine fills one field per Column,
 * guards the free text, then quotes where needed; ParseJournalLine undoes this in reverse and
 * gives nothing as soon as a field or a combination of fields does not fit. The order of Column
 * has to match the header text. The name tables serve both directions, so their texts are part of
 * the file format.
 */
#include "core/journal/journal_csv.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "core/text/cp1252_text.h"

namespace tempolaris {
namespace {

enum Column {
  kDate,
  kAlarm,
  kSlot,
  kText,
  kStarted,
  kStartedPc,
  kLate,
  kEnd,
  kEnded,
  kReason,
  kColumnCount
};

constexpr int kMaxSlot = 24;
constexpr std::int64_t kMaxLateMinutes = 100000;
constexpr char kFormulaGuard = '\'';
// The guard character is in this list itself, so a text that begins with one gets a second.
// Reading removes just one, which brings the original back: 'abc is written as ''abc.
constexpr std::string_view kFormulaStarts = "=+-@\t\r'";

struct EndName {
  AlarmEnd end;
  const char* text;
};
// Rewording a text here makes lines already written with the old one fail in ParseEnd, and Load
// then counts them as damaged.
constexpr std::array<EndName, 7> kEndNames{{
    {AlarmEnd::HandKey, "von Hand quittiert (Taste)"},
    {AlarmEnd::HandSpace, "von Hand quittiert (Leertaste)"},
    {AlarmEnd::HandNotice, "von Hand quittiert (Benachrichtigung)"},
    {AlarmEnd::ByItself, "von selbst beendet"},
    {AlarmEnd::ProgramEnded, "durch Programmende abgebrochen"},
    {AlarmEnd::Removed, "gelöscht, während er klingelte"},
    {AlarmEnd::Missed, "verpasst"},
}};

struct ReasonName {
  MissReason reason;
  const char* text;
};
constexpr std::array<ReasonName, 3> kReasonNames{{
    {MissReason::Asleep, "PC im Ruhezustand"},
    {MissReason::ClockChanged, "Uhr verstellt"},
    {MissReason::NotRunning, "Programm lief nicht"},
}};

std::string TwoDigitsOf(std::int64_t v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", static_cast<int>(v % 100));
  return text;
}

bool NeedsQuotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

// A text as a spreadsheet cannot take it for a formula, on one line.
std::string GuardedText(std::string_view text) {
  std::string out;
  // The first character is tested before control characters turn into blanks, so a text starting
  // with a tab gets both the guard and a blank.
  if (!text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos) {
    out += kFormulaGuard;
  }
  for (const char c : text) {
    // Without the cast, the bytes of umlauts would be negative where char is signed and would pass
    // for control characters.
    const auto u = static_cast<unsigned char>(c);
    out += u < 0x20 || u == 0x7F ? ' ' : c;
  }
  return out;
}

// A hand-edited line may hold what the writer never writes: control
// characters read as the spaces the writer would have made of them.
std::string UnguardedText(std::string_view text) {
  if (!text.empty() && text.front() == kFormulaGuard) {
    text.remove_prefix(1);
  }
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    out += u < 0x20 || u == 0x7F ? ' ' : c;
  }
  return out;
}

bool ReadNumber(std::string_view text, std::int64_t& out) {
  if (text.empty()) {
    return false;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character it cannot use, so the end is compared too: "12x" is
  // refused, as is a number that overflows. A minus sign is accepted, so callers must check the
  // lower bound.
  return error == std::errc() && end == text.data() + text.size();
}

// Exactly n digits.
bool ReadDigits(std::string_view text, std::size_t n, std::int64_t& out) {
  // The digit test comes first because ReadNumber alone would take "-1" as two valid characters.
  return text.size() == n && text.find_first_not_of("0123456789") == std::string_view::npos &&
         ReadNumber(text, out);
}

std::optional<std::int64_t> ParseDate(std::string_view text) {
  std::int64_t d = 0, m = 0, y = 0;
  // The length is tested first, which keeps the fixed positions after it within the text. The form
  // is DD.MM.YYYY with leading zeros, so "1.2.2024" is refused.
  if (text.size() != 10 || text[2] != '.' || text[5] != '.' ||
      !ReadDigits(text.substr(0, 2), 2, d) || !ReadDigits(text.substr(3, 2), 2, m) ||
      !ReadDigits(text.substr(6, 4), 4, y) ||
      !IsValidDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d))) {
    return std::nullopt;
  }
  DeviceTimeMs ms = 0;
  EncodeCivilTime(CivilTime{static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                            static_cast<std::uint16_t>(d), 0, 0, 0, 0},
                  ms);
  return DayOf(ms);
}

// "HH:MM" or, with seconds, "HH:MM:SS"; in milliseconds of the day.
std::optional<std::int64_t> ParseTimeOfDay(std::string_view text, bool with_seconds) {
  std::int64_t h = 0, m = 0, s = 0;
  const std::size_t size = with_seconds ? 8 : 5;
  if (text.size() != size || text[2] != ':' || !ReadDigits(text.substr(0, 2), 2, h) ||
      !ReadDigits(text.substr(3, 2), 2, m) ||
      (with_seconds && (text[5] != ':' || !ReadDigits(text.substr(6, 2), 2, s))) ||
      !IsValidTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s), 0)) {
    return std::nullopt;
  }
  // "07:30" gives 7 * 3600000 + 30 * 60000 = 27000000.
  return h * kMsPerHour + m * kMsPerMinute + s * kMsPerSecond;
}

std::optional<DeviceTimeMs> ParseInstant(std::string_view text) {
  // Ten characters of date, a blank and eight of time make 19.
  if (text.size() != 19 || text[10] != ' ') {
    return std::nullopt;
  }
  const std::optional<std::int64_t> day = ParseDate(text.substr(0, 10));
  const std::optional<std::int64_t> time = ParseTimeOfDay(text.substr(11), true);
  if (!day || !time) {
    return std::nullopt;
  }
  return *day * kMsPerDay + *time;
}

// Empty is none; anything else must be an instant.
bool ParseOptionalInstant(std::string_view text, std::optional<DeviceTimeMs>& out) {
  if (text.empty()) {
    out.reset();
    return true;
  }
  out = ParseInstant(text);
  // A filled but malformed field is an error and is not taken as none.
  return out.has_value();
}

std::optional<AlarmEnd> ParseEnd(std::string_view text) {
  for (const EndName& name : kEndNames) {
    if (text == name.text) {
      return name.end;
    }
  }
  return std::nullopt;
}

std::optional<MissReason> ParseReason(std::string_view text) {
  for (const ReasonName& name : kReasonNames) {
    if (text == name.text) {
      return name.reason;
    }
  }
  return std::nullopt;
}

}  // namespace

const std::string& JournalHeader() {
  // Load compares lines with this text to skip the header, so a file with a differently worded
  // header would have that line treated as an entry and counted as damaged.
  static const std::string header =
      "Datum,Alarm,Platz,Text,Beginn,Beginn (PC-Zeit),Verspätung (Minuten),Ende,Beendet um,"
      "Ursache";
  return header;
}

std::string QuoteCsvField(std::string_view field) {
  if (!NeedsQuotes(field)) {
    return std::string(field);
  }
  std::string out = "\"";
  for (const char c : field) {
    // A quote inside the field is doubled: a"b becomes "a""b".
    out += c;
    if (c == '"') {
      out += '"';
    }
  }
  out += '"';
  return out;
}

std::optional<std::vector<std::string>> SplitCsvLine(std::string_view line) {
  // Starting with one field means that each comma adds exactly one: "a," gives two fields, the
  // last one empty, and an empty line gives one.
  std::vector<std::string> fields(1);
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ',') {
      fields.emplace_back();
      ++i;
    } else if (c == '"' && fields.back().empty() && (i == 0 || line[i - 1] == ',')) {
      // A quoted field runs to the lone quote that closes it.
      ++i;
      for (;;) {
        // The line ended inside quotes. An entry cannot run on into the next line, so this one is
        // refused.
        if (i >= line.size()) {
          return std::nullopt;
        }
        if (line[i] == '"') {
          // Two quotes in a row stand for one in the text, and both are skipped; a single quote
          // closes the field.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        fields.back() += line[i++];
      }
      // After the closing quote only a comma or the end of the line may follow.
      if (i < line.size() && line[i] != ',') {
        return std::nullopt;
      }
    } else if (c == '"') {
      return std::nullopt;
    } else {
      fields.back() += c;
      ++i;
    }
  }
  return fields;
}

std::string FormatJournalDate(std::int64_t day) {
  const CivilTime t = DecodeCivilTime(day * kMsPerDay);
  // Exactly ten characters and the terminator; the remainders below keep each number within its
  // width.
  char text[sizeof "31.12.9999"];
  std::snprintf(text, sizeof text, "%02u.%02u.%04u", t.day % 100u, t.month % 100u, t.year % 10000u);
  return text;
}

// Milliseconds are not written, so an instant read back is cut to the full second.
std::string FormatJournalInstant(DeviceTimeMs at) {
  const CivilTime t = DecodeCivilTime(at);
  return FormatJournalDate(DayOf(at)) + " " + TwoDigitsOf(t.hour) + ":" + TwoDigitsOf(t.minute) +
         ":" + TwoDigitsOf(t.second);
}

std::string FormatClockTime(DeviceTimeMs at) {
  const CivilTime t = DecodeCivilTime(at);
  return TwoDigitsOf(t.hour) + ":" + TwoDigitsOf(t.minute);
}

std::string FormatAlarmMinute(std::int32_t minute) {
  // Minute 450 gives 450 / 60 = 7 and 450 % 60 = 30, written as 07:30.
  return TwoDigitsOf(minute / 60) + ":" + TwoDigitsOf(minute % 60);
}

const char* AlarmEndText(AlarmEnd end) {
  for (const EndName& name : kEndNames) {
    if (name.end == end) {
      return name.text;
    }
  }
  return "";
}

const char* MissReasonText(MissReason reason) {
  for (const ReasonName& name : kReasonNames) {
    if (name.reason == reason) {
      return name.text;
    }
  }
  return "";
}

std::string FormatJournalLine(const JournalEntry& e) {
  std::array<std::string, kColumnCount> fields;
  fields[kDate] = FormatJournalDate(e.day);
  fields[kAlarm] = FormatAlarmMinute(e.minute);
  fields[kSlot] = std::to_string(e.slot);
  fields[kText] = GuardedText(e.text);
  fields[kStarted] = e.started ? FormatJournalInstant(*e.started) : "";
  fields[kStartedPc] = e.started_pc ? FormatJournalInstant(*e.started_pc) : "";
  fields[kLate] = std::to_string(e.late_minutes);
  fields[kEnd] = AlarmEndText(e.end);
  fields[kEnded] = FormatJournalInstant(e.ended);
  fields[kReason] = e.reason ? MissReasonText(*e.reason) : "";
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Quoting comes after guarding, so the guard stands inside the quotes: =1,2 is written as
    // "'=1,2".
    line += (i == 0 ? "" : ",") + QuoteCsvField(fields[i]);
  }
  return line;
}

std::optional<JournalEntry> ParseJournalLine(std::string_view line) {
  // Lines from a file with CR LF ends may still carry the CR, which would otherwise become part of
  // the last field.
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  if (!IsValidUtf8(line)) {
    return std::nullopt;
  }
  const std::optional<std::vector<std::string>> fields = SplitCsvLine(line);
  if (!fields || fields->size() != kColumnCount) {
    return std::nullopt;
  }
  const std::vector<std::string>& f = *fields;
  JournalEntry e;
  const std::optional<std::int64_t> day = ParseDate(f[kDate]);
  const std::optional<std::int64_t> alarm = ParseTimeOfDay(f[kAlarm], false);
  const std::optional<AlarmEnd> end = ParseEnd(f[kEnd]);
  const std::optional<DeviceTimeMs> ended = ParseInstant(f[kEnded]);
  std::int64_t slot = 0;
  // ReadNumber accepts negative numbers, hence the lower bounds. The upper bound on slot also
  // ensures that it fits into the eight bits it is stored in below.
  if (!day || !alarm || !end || !ended || !ReadNumber(f[kSlot], slot) || slot < 0 ||
      slot > kMaxSlot || !ReadNumber(f[kLate], e.late_minutes) || e.late_minutes < 0 ||
      e.late_minutes > kMaxLateMinutes || !ParseOptionalInstant(f[kStarted], e.started) ||
      !ParseOptionalInstant(f[kStartedPc], e.started_pc)) {
    return std::nullopt;
  }
  if (!f[kReason].empty()) {
    e.reason = ParseReason(f[kReason]);
    // An unknown reason makes the line invalid; it is not treated like an empty field.
    if (!e.reason) {
      return std::nullopt;
    }
  }
  // A missed alarm has its reason and never started; a rung one the reverse.
  if ((*end == AlarmEnd::Missed) != e.reason.has_value() ||
      (*end == AlarmEnd::Missed) == e.started.has_value()) {
    return std::nullopt;
  }
  e.day = *day;
  // The alarm time was read without seconds, so this divides evenly: 27000000 / 60000 = 450.
  e.minute = static_cast<std::int32_t>(*alarm / kMsPerMinute);
  e.slot = static_cast<std::uint8_t>(slot);
  e.text = UnguardedText(f[kText]);
  e.end = *end;
  e.ended = *ended;
  return e;
}

}  // namespace tempolaris
