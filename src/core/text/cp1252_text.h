// The device's character set is Windows-1252: one byte is one LCD column.
// Conversion to UTF-8 happens only at the window and file boundaries.
#pragma once

#include <string>
#include <string_view>

namespace tempolaris {

std::string Cp1252ToUtf8(std::string_view cp1252);

// Characters that Windows-1252 cannot hold become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// True when the bytes form well-formed UTF-8 (ASCII alone included).
bool IsValidUtf8(std::string_view bytes);

char32_t Cp1252ToCodePoint(unsigned char c);

// True when the UTF-8 text is well formed and each of its characters is a
// printable one of Windows-1252, so it reaches the settings file unchanged.
bool IsPrintableCp1252(std::string_view utf8);

// As IsPrintableCp1252, but a character that the Windows-1252 text `kept`
// holds already passes too: a hand-edited text stays editable around it.
bool IsPrintableCp1252Besides(std::string_view utf8, std::string_view kept);

}  // namespace tempolaris
