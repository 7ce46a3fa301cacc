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
}

void Device::OnTimer(TimerId id, std::int64_t due_ms) {
  if (!Timer(id).Enabled()) {
    return;  // a tick that was already queued when the timer was stopped
  }
  // Handlers nest through WaitMs: the outer one keeps its own instant.
  const std::optional<std::int64_t> outer = clock_.StandFor(due_ms);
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
        if (DeviceForm* f = shell_.Form(t.form); t.timer == id && f != nullptr) {
          f->Timer1Timer();
        }
      }
      break;
    case TimerId::Count:
      break;
  }
  clock_.StandFor(outer);
}

DeviceTimer* Device::OwnTimerOf(FormId id) {
  for (const FormTimer& t : kFormTimers) {
    if (t.form == id) {
      return &TimerOf(t.timer);
    }
  }
  return nullptr;
}

void Device::OnWindowMoved(int left, int top) {
  front_.MutableFace().window_left = left;
  front_.MutableFace().window_top = top;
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

// The book is asked at the device clock's time, never at the decoded parts,
// which hold what an editor shows.
AlarmMoment Device::Moment() const {
  return AlarmMoment::At(clock_.DeviceTime());
}

void Device::FollowPcSetting(bool on) {
  clock_.SetFollowsPc(on);
  front_.MutableFace().pc_time_sync_checked = on;
}

}  // namespace tempolaris
