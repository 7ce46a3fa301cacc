/*
 * Builds the seven windows against the one Device, then registers each under its FormId, the key
 * by which the device is asked to show or hide it.
 */
#include "core/windows/device_windows.h"

namespace tempolaris {

DeviceWindows::DeviceWindows(Device& device)
    : alarm_texts(device),
      start_params(device),
      help(device),
      overview(device),
      info(device),
      alarm_params(device),
      journal(device) {
  // Runs only once all members are built.
  device.AttachForm(FormId::AlarmTexts, alarm_texts);
  device.AttachForm(FormId::StartParams, start_params);
  device.AttachForm(FormId::Help, help);
  device.AttachForm(FormId::AlarmOverview, overview);
  device.AttachForm(FormId::ProgramInfo, info);
  device.AttachForm(FormId::AlarmParams, alarm_params);
  device.AttachForm(FormId::Journal, journal);
}

}  // namespace tempolaris
