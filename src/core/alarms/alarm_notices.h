// What the device tells the user about an alarm it could not ring as usual.
// The texts are the device's own; the shell only shows them.
#pragma once

#include <string>
#include <vector>

#include "core/clock/late_alarms.h"
#include "core/text/civil_time.h"

namespace tempolaris {

// UTF-8 texts.
struct AlarmNotice {
  std::string summary;
  std::string body;
};

struct NoticeLine {
  DeviceTimeMs minute_start = 0;
  std::string text;  // Windows-1252, as the device keeps it
};

// One notice for the alarms one move of the clock missed for one reason; an
// alarm of another date than today carries its date.
AlarmNotice MissedAlarmsNotice(MissReason reason, const std::vector<NoticeLine>& alarms,
                               DeviceTimeMs now);

// The notice of an alarm that rings: its time, and its text below; an alarm
// that rings without sound says so under its text, so that the notice goes
// with the alarm and none is left behind.
AlarmNotice RingingAlarmNotice(const NoticeLine& alarm, bool silent);
// The same in one line, "Alarm 07:00 Morgenpillen", as a screen reader says it.
std::string RingingAlarmAnnouncement(const NoticeLine& alarm);

}  // namespace tempolaris
