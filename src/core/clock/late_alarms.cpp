// Alarms the device clock moved past without ringing them: rung late within a
// window, otherwise reported as missed; and the rule that an alarm rings at
// most once per device date.
#include "core/clock/late_alarms.h"

#include <algorithm>

#include "core/alarms/alarm_notices.h"
#include "core/device/device.h"

namespace tempolaris {
namespace {

constexpr std::int64_t kFirstStartMs = kFirstStartSecond * kMsPerSecond;
// The first tick that can start an alarm after a move comes a second later.
constexpr std::int64_t kLastStartMs = kLastStartSecond * kMsPerSecond;

// The move skipped the tick of the last start second, and the clock had not
// reached it before: a tick at the first start second that could not start
// the alarm (another mode, say) leaves it to the skipped one.
bool Passed(DeviceTimeMs minute_start, const ClockMove& move) {
  return minute_start + kLastStartMs > move.from && minute_start + kLastStartMs <= move.to;
}

// Alarms in the local minutes a zone change skipped are late only by what
// followed the change.
std::int64_t LateMinutes(DeviceTimeMs minute_start, const ClockMove& move) {
  const std::int64_t skip = std::clamp<std::int64_t>(move.zone_skip_ms, 0, move.to - move.from);
  const DeviceTimeMs due = std::max(minute_start, move.from + skip);
  return move.to / kMsPerMinute - due / kMsPerMinute;
}

// An alarm waiting since its minute is late by the time that has passed; the
// minutes a zone change skipped never passed.
std::int64_t WaitingLateMinutes(DeviceTimeMs minute_start, const ClockMove& move) {
  const std::int64_t skip = std::clamp<std::int64_t>(move.zone_skip_ms, 0, move.to - move.from);
  return (move.to - skip) / kMsPerMinute - minute_start / kMsPerMinute;
}

DeviceTimeMs MinuteStart(const TAlarmRecord& r, std::int64_t day) {
  return day * kMsPerDay + r.TimeSort * kMsPerMinute;
}

const std::string& TextOf(const AlarmTextArray& texts, const TAlarmRecord& r) {
  return texts[r.TextIndex <= kAlarmTextCount ? r.TextIndex : 0];
}

}  // namespace

std::vector<PassedAlarm> PassedAlarms(const AlarmTableArray& table, std::uint8_t alarm_count,
                                      const ClockMove& move) {
  std::vector<PassedAlarm> passed;
  if (move.to <= move.from) {
    return passed;
  }
  const std::int64_t last_day = DayOf(move.to - kLastStartMs);
  for (int i = 1; i <= std::min<int>(alarm_count, kAlarmSlots); ++i) {
    const TAlarmRecord& r = table[i];
    if (!r.IsSet || r.Active != 1) {
      continue;
    }
    // Only the latest date counts: an alarm is reported once however long the gap.
    for (const std::int64_t day : {last_day, last_day - 1}) {
      const DeviceTimeMs minute_start = MinuteStart(r, day);
      if (Passed(minute_start, move)) {
        const MissReason reason = minute_start + kFirstStartMs <= move.from + move.slept_ms
                                      ? MissReason::Asleep
                                      : MissReason::ClockChanged;
        passed.push_back(
            {static_cast<std::uint8_t>(i), minute_start, LateMinutes(minute_start, move), reason});
        break;
      }
    }
  }
  std::stable_sort(passed.begin(), passed.end(), [](const PassedAlarm& a, const PassedAlarm& b) {
    return a.minute_start < b.minute_start;
  });
  return passed;
}

// --- The device's side ---

void Device::AfterClockMove(const ClockMove& move) {
  if (move.from / kMsPerMinute != move.to / kMsPerMinute) {
    alarms_.NextAlarm = FindNextAlarm();
    if (editors_.Modus == kModeAlarm && !alarms_.AlarmRinging) {
      WriteRow1(alarms_.NextAlarm);
    }
  }
  CatchUpPassedAlarms(move);
}

// Late alarms wait their turn behind what rings, in time order.
void Device::CatchUpPassedAlarms(const ClockMove& move) {
  if (editors_.Modus != kModeAlarm) {
    return;
  }
  MissedAlarms missed;
  DropOverdueWaitingAlarms(move, missed);
  for (const PassedAlarm& p : PassedAlarms(alarms_.AlarmTable, alarms_.AlarmCount, move)) {
    const TAlarmRecord& r = alarms_.AlarmTable[p.slot];
    const std::int64_t day = DayOf(p.minute_start);
    if (r.Triggered || alarms_.RangOn(p.slot, day) || alarms_.Waiting(p.slot)) {
      continue;
    }
    if (p.late_minutes <= kLateAlarmWindowMinutes) {
      alarms_.pending.push_back({p.slot, day});
      continue;
    }
    BookMissed(p.slot, day, p.reason, missed);
  }
  ReportMissedAlarms(MissReason::Asleep, missed.asleep);
  ReportMissedAlarms(MissReason::ClockChanged, missed.clock_changed);
  StartPendingAlarm();
}

// An alarm waiting behind a ringing one when the machine sleeps must not ring
// hours later once the ringing one ends: the move made it missed.
void Device::DropOverdueWaitingAlarms(const ClockMove& move, MissedAlarms& missed) {
  if (move.to <= move.from) {
    return;
  }
  const MissReason reason = move.slept_ms > 0 ? MissReason::Asleep : MissReason::ClockChanged;
  std::vector<AlarmBook::WaitingAlarm> still_waiting;
  for (const AlarmBook::WaitingAlarm& w : alarms_.pending) {
    if (w.slot > 0 && w.slot <= kAlarmSlots &&
        WaitingLateMinutes(MinuteStart(alarms_.AlarmTable[w.slot], w.day), move) >
            kLateAlarmWindowMinutes) {
      BookMissed(w.slot, w.day, reason, missed);
    } else {
      still_waiting.push_back(w);
    }
  }
  alarms_.pending = std::move(still_waiting);
}

void Device::BookMissed(std::uint8_t slot, std::int64_t day, MissReason reason,
                        MissedAlarms& missed) {
  const TAlarmRecord& r = alarms_.AlarmTable[slot];
  if (alarms_.ReportedOn(slot, day)) {
    return;
  }
  alarms_.MarkReported(slot, day);
  JournalMissed(slot, day, reason);
  missed.Of(reason).push_back(NoticeLine{MinuteStart(r, day), TextOf(alarms_.AlarmTexts, r)});
}

std::vector<NoticeLine>& Device::MissedAlarms::Of(MissReason reason) {
  switch (reason) {
    case MissReason::Asleep:
      return asleep;
    case MissReason::ClockChanged:
      return clock_changed;
    case MissReason::NotRunning:
      return not_running;
  }
  return clock_changed;
}

void Device::ReportMissedAlarms(MissReason reason, const std::vector<NoticeLine>& alarms) {
  if (alarms.empty()) {
    return;
  }
  const AlarmNotice notice = MissedAlarmsNotice(reason, alarms, clock_.DeviceTime);
  ports_.notifications.Notify(notice.summary, notice.body);
}

// Where the desktop keeps the window from coming to the front, or the sound is
// off, the notice still reaches the user, and acknowledges from there. Without
// a sound device the LED flashes all the same: the notice says why nothing is
// heard.
void Device::ShowRingingNotice(std::uint8_t index, std::int64_t day) {
  const TAlarmRecord& r = alarms_.AlarmTable[index];
  const NoticeLine alarm{MinuteStart(r, day), TextOf(alarms_.AlarmTexts, r)};
  const AlarmNotice notice = RingingAlarmNotice(alarm, !SoundReady());
  ports_.notifications.ShowRinging(notice.summary, notice.body);
  front_.face.ringing.announcement = RingingAlarmAnnouncement(alarm);
  ++front_.face.ringing.starts;
  ports_.window.RequestAttention();
  alarms_.ringing_notice_shown = true;
}

void Device::WithdrawRingingNotice() {
  front_.face.ringing.announcement.clear();
  if (alarms_.ringing_notice_shown) {
    ports_.notifications.WithdrawRinging();
    ports_.window.ClearAttention();
    alarms_.ringing_notice_shown = false;
  }
}

// "Quittieren" in the notice is the key; an action that comes after its
// alarm has ended finds nothing to acknowledge.
void Device::OnRingingNoticeAction(RingingNoticeAction action) {
  if (action == RingingNoticeAction::ShowDevice) {
    ports_.window.RestoreFromTaskbar();
  } else if (alarms_.AlarmRinging) {
    AcknowledgeBy(AlarmEnd::HandNotice);
  }
}

}  // namespace tempolaris
