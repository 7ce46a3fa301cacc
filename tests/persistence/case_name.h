// Readable names for table-driven cases: "read-only target" -> "ReadOnlyTarget".
#pragma once

#include <cctype>
#include <string>

namespace tempolaris::testing {

inline std::string CaseName(const std::string& description, std::size_t index) {
  std::string name;
  bool upper = true;
  for (const char c : description) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    } else {
      upper = true;
    }
  }
  // The index keeps names unique when two descriptions fold to the same text.
  return name + "_" + std::to_string(index);
}

// For suites whose parameter has a `what` description.
struct ByWhat {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return CaseName(info.param.what, info.index);
  }
};

}  // namespace tempolaris::testing
