// Shared set-up for tests of the running device.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "fake/virtual_platform.h"

namespace tempolaris::testing {

inline TAlarmRecord SetAlarm(int hour, int minute, int channel = 1, int text = 0) {
  TAlarmRecord r = kInitialAlarmRecord;
  r.TimeSort = hour * 60 + minute;
  r.Hour = static_cast<std::uint16_t>(hour);
  r.Minute = static_cast<std::uint16_t>(minute);
  r.Channel = static_cast<std::uint16_t>(channel);
  r.TextIndex = static_cast<std::uint16_t>(text);
  r.IsSet = 1;
  return r;
}

// The front-panel keys, pressed as a user presses them.
struct Keys {
  Device& d;
  void Mode(int mode) { d.SpeedButton_Uhr_ModusClick(mode); }
  void Left(int times = 1) { Repeat(times, &Device::BitBtn_Cursor_leftClick); }
  void Right(int times = 1) { Repeat(times, &Device::BitBtn_Cursor_rightClick); }
  void Up(int times = 1) { Repeat(times, &Device::BitBtn_Cursor_upClick); }
  void Down(int times = 1) { Repeat(times, &Device::BitBtn_Cursor_downClick); }
  void Ok() { d.Button_AlarmSetClick(); }
  void Choose(int times = 1) { Repeat(times, &Device::Button_AlarmChooseClick); }
  void Delete() { d.Button_AlarmDeleteClick(); }

 private:
  void Repeat(int times, void (Device::*key)()) {
    for (int i = 0; i < times; ++i) {
      (d.*key)();
    }
  }
};

// The LCD background chosen as a user chooses it: in the start-parameter window.
inline void ChooseLcdBackground(VirtualDevice& v, std::uint8_t bkg) {
  v.device->ParametereingabeClick();
  StartParamsForm& w = v.windows->start_params;
  if (bkg == kBkgColorGreen) {
    w.RadioButton_DBkg_gruenClick();
  } else {
    w.RadioButton_DBkg_blauClick();
  }
  w.Button_OKClick();
}

// Closes a window by its own button, as a user closes it.
inline void CloseWindow(VirtualDevice& v, FormId form) {
  DeviceWindows& w = *v.windows;
  switch (form) {
    case FormId::AlarmTexts:
      w.alarm_texts.Button_AbbruchClick();
      break;
    case FormId::StartParams:
      w.start_params.Button_AbbrechenClick();
      break;
    case FormId::Help:
      w.help.Button1Click();
      break;
    case FormId::AlarmOverview:
      w.overview.Button_AbbrechenClick();
      break;
    case FormId::ProgramInfo:
      w.info.Button_OKClick();
      break;
    case FormId::AlarmParams:
      w.alarm_params.Button_AbbrechenClick();
      break;
    case FormId::Journal:
      w.journal.CloseClick();
      break;
    case FormId::Count:
      break;
  }
}

// The seconds ticks a device played after from, up to and including to.
inline long TicksHeard(const VirtualDevice& v, std::int64_t from, std::int64_t to) {
  const std::vector<SoundEvent> ticks = v.sound.Plays("RSECTICK");
  return std::count_if(ticks.begin(), ticks.end(),
                       [&](const SoundEvent& e) { return e.at_ms > from && e.at_ms <= to; });
}

// A device that starts in alarm mode at 10:00:30 (virtual time 0); device
// second s of that day falls at virtual (s - 36030) * 1000 ms.
class RunningDevice : public ::testing::Test {
 protected:
  static constexpr std::int64_t At(int hour, int minute, int second) {
    return ((hour * 3600 + minute * 60 + second) - (10 * 3600 + 30)) * 1000LL;
  }
  void StartInAlarmMode() {
    v.memory_settings.params.StartOpt1 = 1;
    v.memory_settings.params.StartOpt2 = 1;
    v.PowerOn();
  }
  void RunUntil(std::int64_t when) { v.AdvanceBy(when - v.scheduler.Now()); }
  Device& d() { return *v.device; }
  Keys keys() { return Keys{d()}; }
  std::size_t AlarmTableWrites() const {
    return static_cast<std::size_t>(std::count(v.memory_settings.writes.begin(),
                                               v.memory_settings.writes.end(), "Alarm-Parameter"));
  }
  std::vector<std::int64_t> PlayTimes(const std::string& name) const {
    std::vector<std::int64_t> times;
    for (const SoundEvent& e : v.sound.Plays(name)) {
      times.push_back(e.at_ms);
    }
    return times;
  }

  VirtualDevice v{CivilTime{2026, 12, 15, 10, 0, 30, 250}};
};

}  // namespace tempolaris::testing
