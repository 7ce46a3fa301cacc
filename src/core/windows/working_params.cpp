/*
 * Compares and merges parameter records through a list of member pointers, so fields outside the
 * caller's list are neither tested nor written, and turns colour indexes and a time into read-out
 * values.
 */
#include "core/windows/working_params.h"

#include "core/face/lcd_rows.h"
#include "core/windows/lcd_background.h"

namespace tempolaris {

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
    // The test is against shown, not params: with shown 1, working 1 and params 3, the 3 stays.
    if (working.*f != shown.*f) {
      params.*f = working.*f;
    }
  }
}

Color ReadoutTextColor(const TParameterRecord& params) {
  return kLcdTextColors[IsTextColor(params.TextColor) ? params.TextColor : kDefaultTextColor];
}

Color ReadoutBackground(const TParameterRecord& params) {
  return kLcdBkgColorsLit[LcdBackground(params)];
}

std::string FormatTimeOfDay(const CivilTime& t) {
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

}  // namespace tempolaris
