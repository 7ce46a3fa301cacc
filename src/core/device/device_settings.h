// The settings in force: the parameter record as the file gave it, repaired,
// or as a window stored it; where the settings file lives; and the name of
// the machine-wide start entry. It stops at the values: reading and writing
// the file is the settings port's.
#pragma once

#include <string>

#include "core/device/device_records.h"

namespace tempolaris {

class DeviceSettings {
 public:
  const TParameterRecord& Params() const { return params_; }
  // The record as the file gave it: a value the device cannot run on is
  // repaired to its default.
  void TakeStored(const TParameterRecord& read);
  // A record the device runs on as it is: a window's, already consistent.
  void Take(const TParameterRecord& params) { params_ = params; }
  void ToggleBackLight() { params_.BackLightOn = params_.BackLightOn == 0 ? 1 : 0; }

  // The settings file lies in dir, under the program's name.
  void PlaceFileIn(const std::string& dir);
  const std::string& DataDir() const { return data_dir_; }
  const std::string& IniFileName() const { return ini_file_name_; }
  // The name of the machine-wide start entry.
  const std::string& AutostartEntryName() const { return autostart_entry_name_; }

 private:
  TParameterRecord params_ = kDefaultParameters;
  std::string data_dir_;
  std::string ini_file_name_;
  std::string autostart_entry_name_ = "Tempolaris";
};

}  // namespace tempolaris
