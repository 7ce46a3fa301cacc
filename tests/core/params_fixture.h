// A running device with its two parameter windows at hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "device_fixture.h"

namespace tempolaris::testing {

// Compares the raw bytes, including any padding, so records with equal fields can still differ if
// they were not filled the same way.
inline bool SameRecord(const TParameterRecord& a, const TParameterRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class ParamsWindowsTest : public RunningDevice {
 protected:
  AlarmParamsForm& alarm_params() { return v.windows->alarm_params; }
  StartParamsForm& start_params() { return v.windows->start_params; }
  void OpenAlarmParams() { d().Alarmparameter1Click(); }
  void OpenStartParams() { d().ParametereingabeClick(); }
  // Opened from the menu panel, which their OK and "Abbr" close.
  void OpenFromMenuPanel(void (Device::*entry)()) {
    d().Panel_PopUpClick();
    (d().*entry)();
  }
  bool Shown(FormId id) { return d().FormVisible(id); }
  // Counts from the beginning of the write log, so a test interested in one action has to compare
  // the count before and after it.
  std::size_t ParameterWrites() const {
    return static_cast<std::size_t>(std::count(v.memory_settings.writes.begin(),
                                               v.memory_settings.writes.end(), "Parameter-Record"));
  }
  // Gives the sounds in the order they were played, without their times; after ForgetSounds the
  // list holds just the later ones.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> names;
    for (const SoundEvent& e : v.sound.events) {
      names.push_back(e.what);
    }
    return names;
  }
  void ForgetSounds() { v.sound.events.clear(); }
};

}  // namespace tempolaris::testing
