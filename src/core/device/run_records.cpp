// What the settings file keeps of a run: the moment it last saved, and the
// dates its alarms rang on and were reported on; and what the next start
// makes of them. An alarm
// that fell due while no copy ran is reported, never rung: a stale alarm at
// boot helps no one.
#include "core/device/device.h"

namespace tempolaris {

std::optional<LastRun> Device::ThisRun() {
  DeviceTimeMs pc_now = 0;
  if (shell_.FirstPaintPending() || shell_.EndRequested() ||
      !EncodeCivilTime(ports_.clock.PcNow(), pc_now)) {
    return std::nullopt;
  }
  alarms_.RecordAlarmMode(editors_.Modus() == kModeAlarm);
  return LastRun{pc_now, alarms_.RecordedAlarmMode()};
}

// The gap between the runs is a move of the clock that no tick saw: what it
// passed over and did not ring is reported, unless an earlier start did. The
// start has just taken the PC time, the clock the last moment was kept in.
// An alarm of the start's own minute that the tick can still start is left
// to it. A last moment later than the start (a clock set back) passes over
// nothing.
bool Device::ReportAlarmsMissedWhileNotRunning() {
  const std::optional<LastRun>& last_run = alarms_.LastRunBefore();
  if (shell_.EndRequested() || !last_run || !last_run->alarm_mode ||
      editors_.Modus() != kModeAlarm) {
    return false;
  }
  const ClockMove gap{last_run->pc_time, clock_.DeviceTime(), 0, 0};
  MissedAlarms missed;
  for (const PassedAlarm& p : PassedAlarms(alarms_.AlarmTable(), alarms_.AlarmCount(), gap)) {
    const std::int64_t day = p.minute_start / kMsPerDay;
    if (!alarms_.RangOn(p.slot, day)) {
      BookMissed(p.slot, day, MissReason::NotRunning, missed);
    }
  }
  ReportMissedAlarms(MissReason::NotRunning, missed.not_running);
  return !missed.not_running.empty();
}

// Best effort: the saves the user asked for report a refused file.
void Device::RecordThisRun() {
  if (const std::optional<LastRun> run = ThisRun()) {
    ports_.settings.WriteLastRun(*run);
  }
}

// A run that ends without a save (killed, the power gone) is known by its
// last write; it must not tell the next start the wrong mode.
void Device::RecordAlarmModeChange() {
  if ((editors_.Modus() == kModeAlarm) != alarms_.RecordedAlarmMode()) {
    RecordThisRun();
  }
}

// An alarm is saved as rung as it starts, so that a run that ends before the
// acknowledgement neither rings it again on this date nor reports it; and as
// reported by the start that reported it. Only the records as last stored are
// written: a record under edit is saved by its own key. The acknowledgement's
// save reports a refused file.
void Device::SaveAlarmDates() {
  ports_.settings.WriteAlarmTable(alarms_.StoredTable(), alarms_.StoredDates());
}

}  // namespace tempolaris
