/*
 * Turns an alarm's start minute and its Windows-1252 text into the UTF-8 wording of notices. Both
 * notice builders decode the minute, cut the text's padding before converting it, and return fresh
 * strings, so no state is shared and calls may come in any order. The spoken announcement is
 * derived from the ringing notice, which keeps the two wordings the same.
 */
#include "core/alarms/alarm_notices.h"

#include <cstdio>

#include "core/text/cp1252_text.h"

namespace tempolaris {
namespace {

constexpr char kMissedOne[] = "Alarm verpasst: ";
constexpr char kMissedSeveral[] = "Alarme verpasst: ";
constexpr char kAsleep[] = "PC im Ruhezustand";
constexpr char kClockChanged[] = "Uhr verstellt";
constexpr char kNotRunning[] = "Programm lief nicht";
constexpr char kRingingSummary[] = "Alarm ";
constexpr char kSilentReason[] = "Kein Tonausgabegerät verfügbar: der Alarm läuft ohne Ton.";

std::string TimeOfDay(const CivilTime& t) {
  // sizeof counts the literal's terminating null, and the remainders hold each number to two
  // digits, so the text always fits: 7:05 becomes "07:05".
  char text[sizeof "23:59"];
  std::snprintf(text, sizeof text, "%02u:%02u", t.hour % 100u, t.minute % 100u);
  return text;
}

std::string Date(const CivilTime& t) {
  char text[sizeof "31.12.9999"];
  std::snprintf(text, sizeof text, "%02u.%02u.%04u", t.day % 100u, t.month % 100u, t.year % 10000u);
  return text;
}

const char* ReasonText(MissReason reason) {
  switch (reason) {
    case MissReason::Asleep:
      return kAsleep;
    case MissReason::ClockChanged:
      return kClockChanged;
    case MissReason::NotRunning:
      return kNotRunning;
  }
  // Reached only by a value outside the enumerators; callers append the result, so it must not be
  // null.
  return kClockChanged;
}

std::string Trimmed(const std::string& text) {
  // Only trailing spaces go; a text of nothing but spaces yields npos and becomes empty, so no
  // stray separator follows the time.
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string Line(const NoticeLine& alarm, bool with_date) {
  const CivilTime when = DecodeCivilTime(alarm.minute_start);
  std::string line = with_date ? Date(when) + " " + TimeOfDay(when) : TimeOfDay(when);
  const std::string text = Trimmed(alarm.text);
  if (!text.empty()) {
    line += " " + Cp1252ToUtf8(text);
  }
  return line;
}

}  // namespace

AlarmNotice MissedAlarmsNotice(MissReason reason, const std::vector<NoticeLine>& alarms,
                               DeviceTimeMs now) {
  AlarmNotice notice;
  notice.summary = alarms.size() == 1 ? kMissedOne : kMissedSeveral;
  notice.summary += ReasonText(reason);
  const std::int64_t today = now / kMsPerDay;
  for (const NoticeLine& alarm : alarms) {
    if (!notice.body.empty()) {
      notice.body += "\n";
    }
    // Whole day numbers are compared, not elapsed hours: an alarm of 23:59 seen at 00:01 already
    // carries its date.
    notice.body += Line(alarm, alarm.minute_start / kMsPerDay != today);
  }
  return notice;
}

AlarmNotice RingingAlarmNotice(const NoticeLine& alarm, bool silent) {
  AlarmNotice notice{kRingingSummary + TimeOfDay(DecodeCivilTime(alarm.minute_start)),
                     Cp1252ToUtf8(Trimmed(alarm.text))};
  if (silent) {
    // The line break is added only below an existing text, so a body never starts with an empty
    // line.
    notice.body += notice.body.empty() ? kSilentReason : std::string("\n") + kSilentReason;
  }
  return notice;
}

std::string RingingAlarmAnnouncement(const NoticeLine& alarm) {
  // Passing false keeps the no-sound reason, and its line break, out of the single spoken line.
  const AlarmNotice notice = RingingAlarmNotice(alarm, false);
  return notice.body.empty() ? notice.summary : notice.summary + " " + notice.body;
}

}  // namespace tempolaris
