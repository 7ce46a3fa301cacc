/*
 * Works on parameter records field by field, as the caller's list names them, and derives read-out
 * colours and time text without changing the record.
 */
#include "core/working_params.h"

#include "core/lcd_rows.h"

namespace tempolaris {
namespace {

// Both defaults index the colour tables without a further check, so they must stay valid entries
// there.
constexpr std::uint8_t kDefaultTextColor = 4;
constexpr std::uint8_t kDefaultBkgColor = 2;
constexpr std::size_t kLastTextColor = 5;
constexpr std::size_t kLastBkgColor = 2;

}  // namespace

bool ParamsDiffer(const TParameterRecord& a, const TParameterRecord& b,
                  std::span<const ParamsField> fields) {
  for (const ParamsField f : fields) {
    if (a.*f != b.*f) {
      return true;
    }
  }
  return false;
}

void WriteBackChangedFields(TParameterRecord& params, const TParameterRecord& working,
                            const TParameterRecord& shown, std::span<const ParamsField> fields) {
  for (const ParamsField f : fields) {
    // A value changed and then set back counts as unchanged: shown 2, working 2, params 5 leaves
    // 5.
    if (working.*f != shown.*f) {
      params.*f = working.*f;
    }
  }
}

Color ReadoutTextColor(const TParameterRecord& params) {
  const std::size_t i = params.TextColor;
  // Zero is refused too: 0 and 6 both select entry 4, while 5 is kept.
  return kLcdTextColors[i >= 1 && i <= kLastTextColor ? i : kDefaultTextColor];
}

Color ReadoutBackground(const TParameterRecord& params) {
  const std::size_t i = params.BkgColor;
  return kLcdBkgColorsLit[i >= 1 && i <= kLastBkgColor ? i : kDefaultBkgColor];
}

std::string FormatTimeOfDay(const CivilTime& t) {
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

}  // namespace tempolaris
