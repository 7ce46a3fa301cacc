// The device's dates and times as the settings file writes them, in the
// device's own formats: "15.12.2026" and "15.12.2026 07:05:09". A value that
// is not exactly that, or names a date or time that does not exist, reads as
// none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/civil_time.h"

namespace tempolaris {

// day: days since 0001-01-01.
std::string FormatFileDate(std::int64_t day);
std::optional<std::int64_t> ParseFileDate(std::string_view text);

// To the second; milliseconds are not kept.
std::string FormatFileDateTime(DeviceTimeMs time);
std::optional<DeviceTimeMs> ParseFileDateTime(std::string_view text);

}  // namespace tempolaris
