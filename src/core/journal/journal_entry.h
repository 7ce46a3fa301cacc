// One line of the alarm journal: an alarm that rang and how its ringing
// ended, or an alarm that was reported missed. Entries are written once and
// never changed; what the device does does not depend on them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/clock/late_alarms.h"
#include "core/text/civil_time.h"

namespace tempolaris {

// How a ringing ended, or that the alarm never rang.
enum class AlarmEnd {
  HandKey,       // the "Alarm Quittieren" key
  HandSpace,     // Space on the keyboard
  HandNotice,    // "Quittieren" in the desktop notification
  ByItself,      // after its tones
  ProgramEnded,  // the program ended while it rang
  Removed,       // its record was deleted or overwritten while it rang
  Missed,        // reported missed; reason says why
};

// What the month view shows of an alarm on a day, the most telling first.
enum class DayOutcome { Hand, ByItself, CutShort, Missed, None };

DayOutcome OutcomeOf(AlarmEnd end);
bool ByHand(AlarmEnd end);

struct JournalEntry {
  // The device date the alarm belongs to, in days since 0001-01-01.
  std::int64_t day = 0;
  // The alarm's minute of the day.
  std::int32_t minute = 0;
  // The slot it had in the table then; slots change with every sort.
  std::uint8_t slot = 0;
  std::string text;  // UTF-8, trimmed
  AlarmEnd end = AlarmEnd::ByItself;
  // Set for AlarmEnd::Missed only.
  std::optional<MissReason> reason;
  // When it started ringing, by the device clock and by the PC clock; none
  // for a missed alarm.
  std::optional<DeviceTimeMs> started;
  std::optional<DeviceTimeMs> started_pc;
  // How many minutes after its minute it started.
  std::int64_t late_minutes = 0;
  // Device time it ended, or was reported missed.
  DeviceTimeMs ended = 0;

  friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

}  // namespace tempolaris
