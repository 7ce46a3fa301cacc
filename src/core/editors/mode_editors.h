// The mode in force and the two editors the cursor keys drive in it: where
// the cursor stands, which field it selects and the values being edited in
// clock setting and alarm entry. It stops at the edit: storing a finished
// alarm or clock is the device's.
#pragma once

#include <cstdint>
#include <string>

#include "core/device/device_records.h"

namespace tempolaris {

// The field of an LCD row that the cursor bar stands under.
enum class EditField { None, Channel, Hour, Minute, Second, Day, Month, Year, Text };

class ModeEditors {
 public:
  std::uint8_t Modus = 0;
  std::uint8_t PrevModus = 0;

  std::uint8_t CursorCol = 0;
  std::uint8_t CursorRow = 0;
  EditField SelectedField = EditField::None;
  std::string SavedRow0;
  bool CursorKeyUsed = false;
  std::uint16_t EditHour = 0, EditMinute = 0;
  std::uint8_t EditChannel = 0, EditIndex = 1;
  std::int32_t EditTextIndex = 0;

  bool set_key_busy = false;
  // Counts mode entries, so a wait can tell whether a mode key came meanwhile.
  std::uint32_t mode_entries = 0;
};

}  // namespace tempolaris
