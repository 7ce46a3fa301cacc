// Where the editable fields of the two LCD rows lie, and how a field's value
// steps up and down.
#pragma once

#include "core/face/lcd_rows.h"

namespace tempolaris {

// The field of an LCD row that the cursor bar stands under.
enum class EditField { None, Channel, Hour, Minute, Second, Day, Month, Year, Text };

constexpr int kRowOfClock = 0;
constexpr int kRowOfAlarm = 1;

struct FieldPlace {
  EditField field;
  int row;
  int first_column;  // where the cursor bar stands
  int last_column;
  int bar_width;
};

// Each row's fields from left to right.
inline constexpr FieldPlace kFieldPlaces[] = {
    {EditField::Hour, kRowOfClock, 3, 4, kCursorWidth2},
    {EditField::Minute, kRowOfClock, 6, 7, kCursorWidth2},
    {EditField::Second, kRowOfClock, 9, 10, kCursorWidth2},
    {EditField::Day, kRowOfClock, 14, 15, kCursorWidth2},
    {EditField::Month, kRowOfClock, 17, 18, kCursorWidth2},
    {EditField::Year, kRowOfClock, 20, 23, kCursorWidth4},
    {EditField::Channel, kRowOfAlarm, 0, 0, kCursorWidth1},
    {EditField::Hour, kRowOfAlarm, 3, 4, kCursorWidth2},
    {EditField::Minute, kRowOfAlarm, 6, 7, kCursorWidth2},
    {EditField::Text, kRowOfAlarm, 9, 22, static_cast<int>(kCursorWidthText)},
};

// The field under a column of a row; nullptr for a column between fields.
const FieldPlace* FieldAt(int column, int row);

// The field beside the one the cursor stands on (direction -1 left, +1
// right); the cursor never wraps, so at either end it is the field itself.
const FieldPlace* NeighbourField(int column, int row, int direction);

// value + step, and from one end of low..high to the other beyond it.
int StepAround(int value, int step, int low, int high);

}  // namespace tempolaris
