// What the two parameter windows share: their working copy is compared with
// the record field by field, and on OK only the fields the user changed in
// the window go back, so neither window undoes what the other one, or a key
// of the device, changed while it was open.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/device/device_records.h"
#include "core/text/civil_time.h"

namespace tempolaris {

using ParamsField = std::uint8_t TParameterRecord::*;

// True when a and b differ in one of the fields.
bool ParamsDiffer(const TParameterRecord& a, const TParameterRecord& b,
                  std::span<const ParamsField> fields);

// Copies into params each of the fields whose working value differs from the
// value the window showed.
void WriteBackChangedFields(TParameterRecord& params, const TParameterRecord& working,
                            const TParameterRecord& shown, std::span<const ParamsField> fields);

// The read-outs' colours are those of the lit LCD; an index out of range
// takes the start-up default rather than reading beyond the table.
Color ReadoutTextColor(const TParameterRecord& params);
Color ReadoutBackground(const TParameterRecord& params);

// A time of day in the device's fixed format "HH:MM:SS".
std::string FormatTimeOfDay(const CivilTime& t);

}  // namespace tempolaris
