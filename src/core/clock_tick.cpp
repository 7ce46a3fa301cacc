// The one-second clock tick.
#include "core/device.h"

namespace tempolaris {

void Device::Timer1Timer() {
  DeviceTime += kMsPerSecond;
  if (Modus < 3) {
    DecodeDeviceTime();
    WriteRow0(AlarmCount, CurYear, CurMonth, CurDay, CurHour, CurMin, CurSec);
  }
}

}  // namespace tempolaris
