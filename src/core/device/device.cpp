#include "core/device/device.h"

#include <utility>

namespace tempolaris {
namespace {

struct TimerSetting {
  TimerId id;
  int interval_ms;
};

constexpr TimerSetting kTimerSettings[] = {
    {TimerId::Timer1, 1000},           {TimerId::AlarmInterval, 900},
    {TimerId::Cursorblinker, 300},     {TimerId::AnzeigeAktualisieren, 10000},
    {TimerId::Timer3, 6000},           {TimerId::LedTest, 99},
    {TimerId::Delay1, 1000},           {TimerId::StartParamsClock, 1000},
    {TimerId::AlarmParamsClock, 1000},
};

// The windows whose own timer each of the window timers is.
struct FormTimer {
  TimerId timer;
  FormId form;
};
constexpr FormTimer kFormTimers[] = {
    {TimerId::StartParamsClock, FormId::StartParams},
    {TimerId::AlarmParamsClock, FormId::AlarmParams},
};

}  // namespace

Device::Device(Ports ports) : ports_(ports) {
  for (const TimerSetting& t : kTimerSettings) {
    TimerOf(t.id).Bind(&ports_.timers, t.id, t.interval_ms);
  }
  alarms_.AlarmTexts[0].clear();
}

void Device::OnTimer(TimerId id, std::int64_t due_ms) {
  if (!Timer(id).Enabled()) {
    return;  // a tick that was already queued when the timer was stopped
  }
  // Handlers nest through WaitMs: the outer one keeps its own instant.
  const std::optional<std::int64_t> outer = std::exchange(clock_.tick_due_ms, due_ms);
  switch (id) {
    case TimerId::Timer1:
      ClockTick();
      break;
    case TimerId::AlarmInterval:
      Timer_AlarmIntervalTimer();
      break;
    case TimerId::AnzeigeAktualisieren:
      Timer_AnzeigeAktualisierenTimer();
      break;
    case TimerId::Timer3:
      Timer3Timer();
      break;
    case TimerId::Cursorblinker:
      Timer_CursorblinkerTimer();
      break;
    case TimerId::LedTest:
      Timer_LEDTestTimer();
      break;
    case TimerId::Delay1:
      Delay1Timer();
      break;
    case TimerId::StartParamsClock:
    case TimerId::AlarmParamsClock:
      for (const FormTimer& t : kFormTimers) {
        if (t.timer == id && shell_.forms[static_cast<int>(t.form)] != nullptr) {
          shell_.forms[static_cast<int>(t.form)]->Timer1Timer();
        }
      }
      break;
    case TimerId::Count:
      break;
  }
  clock_.tick_due_ms = outer;
}

void Device::OnWindowMoved(int left, int top) {
  front_.face.window_left = left;
  front_.face.window_top = top;
  PlaceVisibleForms();
}

void Device::ReportWriteFailure(const WriteResult& result) {
  if (!result.ok) {
    ports_.window.ShowError(result.message);
  }
}

void Device::DecodePcTime() {
  clock_.TakeDecodedParts(ports_.clock.PcNow());
}

// --- Table operations ---

void Device::SortAlarmTable() {
  alarms_.Sort();
}

std::uint8_t Device::CountSetAlarms() const {
  return tempolaris::CountSetAlarms(alarms_.AlarmTable, settings_.Params.Alarm_anz);
}

bool Device::AlarmTimeTaken(int index) const {
  return tempolaris::AlarmTimeTaken(alarms_.AlarmTable, alarms_.AlarmCount, index);
}

// The alarm that rang last is passed over only during the minute it started
// in, so a single daily alarm is chosen again for the next day.
std::uint8_t Device::PassedOverAlarm() const {
  const std::int64_t minute_now = clock_.DeviceTime / kMsPerMinute;
  return minute_now == alarms_.ringing_start_minute ? alarms_.RingingAlarm : 0;
}

// Once the last start second of this minute has gone, its alarm can no longer
// start: choosing it would hide the next minute's alarm until the refresh that
// comes only after that alarm's start seconds.
std::uint8_t Device::FindNextAlarm() {
  clock_.TakeTimeOfDay(DecodeCivilTime(clock_.DeviceTime));
  const std::int32_t now = clock_.CurHour * 60 + clock_.CurMin;
  return FindAlarmFrom(clock_.CurSec >= kLastStartSecond ? now + 1 : now);
}

std::uint8_t Device::FindAlarmFrom(std::int32_t minute) const {
  return tempolaris::FindNextAlarm(alarms_.AlarmTable, alarms_.AlarmCount, minute,
                                   PassedOverAlarm(), alarms_.RangOn(clock_.Today()));
}

}  // namespace tempolaris
