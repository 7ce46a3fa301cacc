// Alarms the device clock moved past without ringing them: rung late within a
// window, otherwise reported as missed; an alarm rings at most once per
// device date.
#include "core/alarms/alarm_notices.h"
#include "core/device/device.h"

namespace tempolaris {

void Device::AfterClockMove(const ClockMove& move) {
  if (move.from / kMsPerMinute != move.to / kMsPerMinute) {
    alarms_.ChooseNext(Moment());
    if (editors_.Modus() == kModeAlarm && !alarms_.AlarmRinging()) {
      WriteRow1(alarms_.NextAlarm());
    }
  }
  CatchUpPassedAlarms(move);
}

// Late alarms wait their turn behind what rings, in time order.
void Device::CatchUpPassedAlarms(const ClockMove& move) {
  if (editors_.Modus() != kModeAlarm) {
    return;
  }
  MissedAlarms missed;
  DropOverdueWaitingAlarms(move, missed);
  for (const PassedAlarm& p : PassedAlarms(alarms_.AlarmTable(), alarms_.AlarmCount(), move)) {
    const TAlarmRecord& r = alarms_.Record(p.slot);
    const std::int64_t day = DayOf(p.minute_start);
    if (r.Triggered || alarms_.RangOn(p.slot, day) || alarms_.Waiting(p.slot)) {
      continue;
    }
    if (p.late_minutes <= kLateAlarmWindowMinutes) {
      alarms_.Wait(p.slot, day);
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
  const auto too_late = [&move](const TAlarmRecord& r, std::int64_t day) {
    return WaitedTooLong(r, day, move);
  };
  for (const AlarmBook::WaitingAlarm& w : alarms_.DropWaiting(too_late)) {
    BookMissed(w.slot, w.day, reason, missed);
  }
}

void Device::BookMissed(std::uint8_t slot, std::int64_t day, MissReason reason,
                        MissedAlarms& missed) {
  const TAlarmRecord& r = alarms_.Record(slot);
  if (alarms_.MarkReported(slot, day)) {
    JournalMissed(slot, day, reason);
    missed.Of(reason).push_back(NoticeLine{MinuteStart(r, day), alarms_.TextOf(r)});
  }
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
  const AlarmNotice notice = MissedAlarmsNotice(reason, alarms, clock_.DeviceTime());
  ports_.notifications.Notify(notice.summary, notice.body);
}

}  // namespace tempolaris
