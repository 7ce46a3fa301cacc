// When the player opens, retries and closes its audio device. Pure timing
// rules on a steady clock, so they can be checked without a device.
#pragma once

#include <chrono>

namespace tempolaris {

using SteadyTime = std::chrono::steady_clock::time_point;

enum class DeviceState {
  Unavailable,  // no device could be opened; retried now and then
  Open,         // a device is open and fed by the audio callback
  IdleClosed,   // closed after a silence to spare wake-ups; reopened on demand
};

struct DeviceTiming {
  // Without a device, the periodic retry (the sound server may come up late).
  std::chrono::milliseconds retry_interval{60'000};
  // Without a device, the least time between attempts that a sound asks for:
  // a failing attempt costs CPU and fills stderr with driver messages.
  std::chrono::milliseconds demand_retry_spacing{5'000};
  // Longer than the 6 s seconds-tick hold, so a ticking clock keeps it open.
  std::chrono::milliseconds idle_close_after{8'000};
  // How often an open device is checked for loss (unplugged, server gone).
  std::chrono::milliseconds health_check{1'000};
};

class DeviceSchedule {
 public:
  explicit DeviceSchedule(DeviceTiming timing) : timing_(timing) {}

  void AttemptMade(SteadyTime now) { last_attempt_ = now; }
  // Something plays, or a device just opened.
  void Busy(SteadyTime now) { last_busy_ = now; }

  bool PeriodicRetryDue(SteadyTime now) const;
  bool DemandRetryAllowed(SteadyTime now) const;
  bool IdleCloseDue(SteadyTime now) const;
  // When the worker has to look again if nothing asks for it before.
  SteadyTime NextWake(DeviceState state, SteadyTime now) const;

 private:
  DeviceTiming timing_;
  SteadyTime last_attempt_{};
  SteadyTime last_busy_{};
};

}  // namespace tempolaris
