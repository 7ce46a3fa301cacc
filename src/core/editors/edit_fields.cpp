/*
 * Finds a field by scanning kFieldPlaces and its neighbour by index, so the table must keep each
 * row's entries together, in column order.
 */
#include "core/editors/edit_fields.h"

#include <iterator>

namespace tempolaris {

const FieldPlace* FieldAt(int column, int row) {
  for (const FieldPlace& place : kFieldPlaces) {
    if (place.row == row && column >= place.first_column && column <= place.last_column) {
      return &place;
    }
  }
  return nullptr;
}

const FieldPlace* NeighbourField(int column, int row, int direction) {
  const FieldPlace* here = FieldAt(column, row);
  if (here == nullptr) {
    return nullptr;
  }
  const auto next = (here - std::begin(kFieldPlaces)) + direction;
  // The row check keeps a right step from Year from reaching Channel on row 1.
  if (next < 0 || next >= std::ssize(kFieldPlaces) || kFieldPlaces[next].row != row) {
    return here;
  }
  return &kFieldPlaces[next];
}

int StepAround(int value, int step, int low, int high) {
  const int stepped = value + step;
  // Overshoot is dropped: 58 + 5 in 0..59 gives 0.
  if (stepped > high) {
    return low;
  }
  if (stepped < low) {
    return high;
  }
  return stepped;
}

}  // namespace tempolaris
