/*
 * Sorts the ways an alarm can end into the coarser outcomes of a day; endings by hand are picked
 * out first, so the switch deals only with the rest.
 */
#include "core/journal/journal_entry.h"

namespace tempolaris {

bool ByHand(AlarmEnd end) {
  return end == AlarmEnd::HandKey || end == AlarmEnd::HandSpace || end == AlarmEnd::HandNotice;
}

DayOutcome OutcomeOf(AlarmEnd end) {
  if (ByHand(end)) {
    return DayOutcome::Hand;
  }
  switch (end) {
    case AlarmEnd::ByItself:
      return DayOutcome::ByItself;
    case AlarmEnd::ProgramEnded:
    case AlarmEnd::Removed:
      return DayOutcome::CutShort;
    case AlarmEnd::Missed:
      return DayOutcome::Missed;
    default:
      return DayOutcome::None;
  }
}

}  // namespace tempolaris
