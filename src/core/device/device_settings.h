// The settings in force: the parameter record as the file gave it (repaired),
// where the file lives, and the name of the machine-wide start entry. It
// stops at the values: reading and writing the file is the settings port's.
#pragma once

#include <string>

#include "core/device/device_records.h"

namespace tempolaris {

class DeviceSettings {
 public:
  TParameterRecord Params = kDefaultParameters;
  std::string IniFileName;
  std::string DataDir;
  // The name of the machine-wide start entry.
  std::string AutostartEntryName = "Tempolaris";
};

}  // namespace tempolaris
