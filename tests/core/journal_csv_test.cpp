// The journal's line format: every kind of entry reads back as written, texts
// a spreadsheet would take for formulas are guarded, and a damaged line is
// refused rather than guessed at.
#include "core/journal/journal_csv.h"

#include <gtest/gtest.h>

namespace tempolaris {
namespace {

// Number of the day a date falls on, got by encoding its midnight in milliseconds and letting
// DayOf reduce it.
std::int64_t Day(std::uint16_t y, std::uint16_t m, std::uint16_t d) {
  DeviceTimeMs ms = 0;
  EncodeCivilTime(CivilTime{y, m, d, 0, 0, 0, 0}, ms);
  return DayOf(ms);
}

// The way back from a day number to an instant. Since days are plain numbers, kDay + 1 is the next
// day with no calendar arithmetic.
DeviceTimeMs At(std::int64_t day, int h, int m, int s) {
  return day * kMsPerDay + h * kMsPerHour + m * kMsPerMinute + s * kMsPerSecond;
}

const std::int64_t kDay = Day(2026, 12, 15);

// A ringing in slot 3 at 07:00. The PC instant lies two seconds after the device's, so a line that
// swapped the two would not compare equal. The reason stays unset, as a rung entry must not have
// one.
JournalEntry Rung(AlarmEnd end, std::string text = "Morgenpillen") {
  JournalEntry e;
  e.day = kDay;
  e.minute = 7 * 60;
  e.slot = 3;
  e.text = std::move(text);
  e.end = end;
  e.started = At(kDay, 7, 0, 1);
  e.started_pc = At(kDay, 7, 0, 3);
  e.ended = At(kDay, 7, 2, 13);
  return e;
}

// A missed alarm has no start instants; ended holds when it was reported, here the next morning.
// Slot 24 is the last one accepted, since 25 is refused below.
JournalEntry MissedOne(MissReason reason) {
  JournalEntry e;
  e.day = kDay;
  e.minute = 8 * 60 + 30;
  e.slot = 24;
  e.text = "Blutdruck";
  e.end = AlarmEnd::Missed;
  e.reason = reason;
  e.ended = At(kDay + 1, 6, 0, 0);
  return e;
}

TEST(JournalCsv, ALineNamesDateAlarmTextInstantsAndEnd) {
  JournalEntry e = Rung(AlarmEnd::HandKey);
  e.late_minutes = 12;
  // Ten fields in a fixed order. The reason comes last and is empty for a rung alarm, hence the
  // comma at the end of the line.
  EXPECT_EQ(FormatJournalLine(e),
            "15.12.2026,07:00,3,Morgenpillen,15.12.2026 07:00:01,15.12.2026 07:00:03,12,"
            "von Hand quittiert (Taste),15.12.2026 07:02:13,");
  EXPECT_EQ(FormatJournalLine(MissedOne(MissReason::NotRunning)),
            "15.12.2026,08:30,24,Blutdruck,,,0,verpasst,16.12.2026 06:00:00,Programm lief nicht");
}

TEST(JournalCsv, EveryKindOfEntryReadsBackAsWritten) {
  std::vector<JournalEntry> entries;
  // Missed is absent here because it is only valid with a reason; the next loop writes it once for
  // each.
  for (const AlarmEnd end : {AlarmEnd::HandKey, AlarmEnd::HandSpace, AlarmEnd::HandNotice,
                             AlarmEnd::ByItself, AlarmEnd::ProgramEnded, AlarmEnd::Removed}) {
    entries.push_back(Rung(end));
  }
  for (const MissReason reason :
       {MissReason::Asleep, MissReason::ClockChanged, MissReason::NotRunning}) {
    entries.push_back(MissedOne(reason));
  }
  JournalEntry without_pc = Rung(AlarmEnd::ByItself, "");
  without_pc.started_pc.reset();
  entries.push_back(without_pc);
  for (const JournalEntry& e : entries) {
    const std::string line = FormatJournalLine(e);
    // The parser returns an optional, so a refused line fails this comparison as well.
    EXPECT_EQ(ParseJournalLine(line), e) << line;
  }
}

struct TextCase {
  const char* name;
  std::string text;
  std::string field;  // as the line holds it
};

TEST(JournalCsv, TextsAreQuotedAndGuardedAgainstFormulasAndReadBack) {
  // A text that begins with =, +, -, @ or an apostrophe gets one apostrophe in front. Guarding the
  // apostrophe too lets the reader take one off without doubt: ''s comes back as 's. The guard
  // goes inside the quotes, as the last row shows.
  const TextCase cases[] = {
      {"comma", "Tee, Zucker", "\"Tee, Zucker\""},
      {"quote", "\"Blau\" nehmen", "\"\"\"Blau\"\" nehmen\""},
      {"formula", "=HYPERLINK(1)", "'=HYPERLINK(1)"},
      {"plus", "+49 Arzt", "'+49 Arzt"},
      {"minus", "-2 Tabletten", "'-2 Tabletten"},
      {"at", "@Praxis", "'@Praxis"},
      {"apostrophe", "'s Medikament", "''s Medikament"},
      {"umlaut", "Frühstück", "Frühstück"},
      {"formula with comma", "=1,2", "\"'=1,2\""},
  };
  for (const TextCase& c : cases) {
    const JournalEntry e = Rung(AlarmEnd::HandKey, c.text);
    const std::string line = FormatJournalLine(e);
    // The commas on both sides make this a match of the whole field, not of a part of it.
    EXPECT_NE(line.find("," + c.field + ","), std::string::npos) << c.name << ": " << line;
    EXPECT_EQ(ParseJournalLine(line), e) << c.name;
  }
}

TEST(JournalCsv, ControlCharactersInATextBecomeSpacesSoAnEntryIsOneLine) {
  const std::string line = FormatJournalLine(Rung(AlarmEnd::HandKey, "Tee\nund\rKeks\t"));
  EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(ParseJournalLine(line)->text, "Tee und Keks ");
}

TEST(JournalCsv, DamagedLinesAreRefused) {
  const std::string good = FormatJournalLine(Rung(AlarmEnd::HandKey));
  const std::string missed = FormatJournalLine(MissedOne(MissReason::Asleep));
  // Most rows spoil one thing in a valid line. The cuts count characters: the date takes 10, date
  // and time 16, and these with the slot 18. The \xFC literal is split because a hex escape would
  // swallow the c that follows it.
  const std::pair<const char*, std::string> damaged[] = {
      {"header", JournalHeader()},
      {"empty", ""},
      {"cut", good.substr(0, good.size() / 2)},
      {"cut in a quote", "15.12.2026,07:00,3,\"Tee, Zu"},
      {"extra field", good + ",x"},
      {"no such date", "31.02.2026" + good.substr(10)},
      {"no such time", "15.12.2026,24:00" + good.substr(16)},
      {"unknown end", "15.12.2026,07:00,3,Tee,15.12.2026 07:00:01,,0,weg,15.12.2026 07:02:13,"},
      {"missed without reason", missed.substr(0, missed.rfind(',') + 1)},
      {"rung with a reason", good + "Uhr verstellt"},
      {"slot beyond the table", "15.12.2026,07:00,25" + good.substr(18)},
      {"negative lateness",
       "15.12.2026,07:00,3,Tee,15.12.2026 07:00:01,,-1,von selbst beendet,"
       "15.12.2026 07:02:13,"},
      {"text after a quote",
       "15.12.2026,07:00,3,\"Tee\"x,15.12.2026 07:00:01,,0,"
       "von selbst beendet,15.12.2026 07:02:13,"},
      {"not UTF-8",
       "15.12.2026,07:00,3,Fr\xFC"
       "hst\xFC"
       "ck,15.12.2026 07:00:01,,0,von selbst beendet,15.12.2026 07:02:13,"},
  };
  for (const auto& [name, line] : damaged) {
    // The header is refused like a damaged line, so a reader can pass every line of the file
    // through the parser and keep what comes back.
    EXPECT_FALSE(ParseJournalLine(line).has_value()) << name << ": " << line;
  }
}

TEST(JournalCsv, AHandEditedTextWithControlCharactersReadsAsTheWriterWouldWriteIt) {
  const std::string line =
      "15.12.2026,07:00,3,\"Tee\tund\nKeks\",15.12.2026 07:00:01,,0,von selbst beendet,"
      "15.12.2026 07:02:13,";
  const std::optional<JournalEntry> e = ParseJournalLine(line);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->text, "Tee und Keks");
  // Written again and read again, the entry no longer changes.
  EXPECT_EQ(ParseJournalLine(FormatJournalLine(*e)), e);
}

TEST(JournalCsv, ALineWithACarriageReturnReadsAsWithout) {
  const JournalEntry e = Rung(AlarmEnd::ByItself);
  // The last field of a rung entry is the empty reason, so a carriage return left on the line
  // would be read as a reason and the line refused.
  EXPECT_EQ(ParseJournalLine(FormatJournalLine(e) + "\r"), e);
}

}  // namespace
}  // namespace tempolaris
