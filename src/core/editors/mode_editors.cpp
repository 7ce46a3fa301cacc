/*
 * Holds the mode, the cursor and the values under edit, and changes them one key press at a time.
 * Stepping a value takes two calls in order: TakeStepKey selects the field under the cursor, then
 * StepClockField or StepAlarmField changes that field. BeginClockSetting and BeginAlarmEntry place
 * the cursor but leave the earlier selection in force until a key selects anew. Nothing is drawn
 * here: results such as NoChannel or MinuteBelowStep tell the caller what happened.
 */
#include "core/editors/mode_editors.h"

namespace tempolaris {
namespace {

constexpr int kLastMinuteOrSecond = 59;
constexpr int kLastDayOfAnyMonth = 31;
constexpr int kMonthsPerYear = 12;
constexpr int kFirstYear = 2006;
constexpr int kLastYear = 2100;
constexpr int kMinutesPerHour = 60;
constexpr std::uint8_t kClockSettingColumn = 3;

// Downwards the year stops at the first one; upwards it starts over there
// only past the last, so a PC year before the first still counts up.
int StepYear(int year, int step) {
  // From 2004 a step up gives 2005, but a step down gives 2006.
  const int stepped = year + step;
  if (step > 0) {
    return stepped > kLastYear ? kFirstYear : stepped;
  }
  return stepped < kFirstYear ? kFirstYear : stepped;
}

// Up past the hour starts at 0; down from 0 goes to the last step of the hour.
std::uint16_t StepMinute(int minute, int step, int increment) {
  // With increment 5, 57 goes up to 0 and 0 goes down to 55. Going down from 3 would give -2,
  // which the unsigned result cannot hold, so StepAlarmField turns that case away first.
  if (step > 0) {
    return static_cast<std::uint16_t>(
        minute + increment > kMinutesPerHour - 1 ? 0 : minute + increment);
  }
  return static_cast<std::uint16_t>(minute == 0 ? kMinutesPerHour - increment : minute - increment);
}

std::uint16_t Stepped(int value, int step, int low, int high) {
  return static_cast<std::uint16_t>(StepAround(value, step, low, high));
}

}  // namespace

void ModeEditors::StartIn(std::uint8_t mode) {
  modus_ = prev_modus_ = mode;
}

void ModeEditors::EnterMode(int tag) {
  ++mode_entries_;
  // Saved before modus_ changes. Entering the mode already in force therefore makes both equal.
  prev_modus_ = modus_;
  if (tag > 0) {
    modus_ = static_cast<std::uint8_t>(tag);
  }
}

int ModeEditors::CursorWidth() const {
  const FieldPlace* place = FieldAt(cursor_col_, cursor_row_);
  return place != nullptr ? place->bar_width : kCursorWidth1;
}

ModeEditors::CursorMove ModeEditors::MoveCursor(int direction) {
  cursor_key_used_ = true;
  CursorMove result = CursorMove::None;
  const bool inside = direction < 0 ? cursor_col_ > 0 : cursor_col_ < kLcdColumns;
  const bool edits_row = (modus_ == kModeSetClock && cursor_row_ == kRowOfClock) ||
                         (modus_ == kModeAlarmEntry && cursor_row_ == kRowOfAlarm);
  if (inside && edits_row) {
    // Only the step right from column 0 is held back; once a record's channel is shown, the cursor
    // may move on to the time and text.
    if (modus_ == kModeAlarmEntry && direction > 0 && cursor_col_ == 0 && !channel_shown_) {
      result = CursorMove::NoChannel;
    } else if (const FieldPlace* target = NeighbourField(cursor_col_, cursor_row_, direction)) {
      // At the end of a row NeighbourField returns the field itself, so Placed can also mean that
      // the cursor stayed where it was.
      cursor_col_ = static_cast<std::uint8_t>(target->first_column);
      result = CursorMove::Placed;
    }
  }
  // Runs even when the move was refused, so the selection matches the cursor after each cursor
  // key.
  SelectFieldUnderCursor();
  return result;
}

void ModeEditors::SelectFieldUnderCursor() {
  const FieldPlace* place = FieldAt(cursor_col_, cursor_row_);
  selected_field_ = place != nullptr ? place->field : EditField::None;
}

bool ModeEditors::TakeStepKey() {
  if (modus_ == kModeClock || modus_ == kModeAlarm) {
    return false;
  }
  cursor_key_used_ = true;
  SelectFieldUnderCursor();
  return true;
}

void ModeEditors::BeginClockSetting(const CivilTime& clock_parts, const std::string& row0) {
  clock_values_ = clock_parts;
  saved_row0_ = row0.substr(0, kLcdColumns);
  cursor_col_ = kClockSettingColumn;
  cursor_row_ = kRowOfClock;
}

void ModeEditors::StepClockField(int step) {
  // Fields do not carry into each other: second 59 stepped up becomes 0 and the minute stays.
  // Stepping the month from 31 January gives 31 February, which is kept here as it is.
  CivilTime& v = clock_values_;
  switch (selected_field_) {
    case EditField::Hour:
      v.hour = Stepped(v.hour, step, 0, kLastHourOfDay);
      break;
    case EditField::Minute:
      v.minute = Stepped(v.minute, step, 0, kLastMinuteOrSecond);
      break;
    case EditField::Second:
      v.second = Stepped(v.second, step, 0, kLastMinuteOrSecond);
      break;
    case EditField::Day:
      v.day = Stepped(v.day, step, 1, kLastDayOfAnyMonth);
      break;
    case EditField::Month:
      v.month = Stepped(v.month, step, 1, kMonthsPerYear);
      break;
    case EditField::Year:
      v.year = static_cast<std::uint16_t>(StepYear(v.year, step));
      break;
    default:
      break;
  }
}

void ModeEditors::BeginAlarmEntry(std::uint8_t index) {
  cursor_key_used_ = false;
  cursor_col_ = 0;
  cursor_row_ = kRowOfAlarm;
  edit_index_ = index;
}

void ModeEditors::ShowRecord(const TAlarmRecord& r, bool with_channel) {
  // Without a channel the old edit_channel_ stays, but channel_shown_ turns false and bars the way
  // right from column 0.
  if (with_channel) {
    edit_channel_ = static_cast<std::uint8_t>(r.Channel);
  }
  channel_shown_ = with_channel;
  edit_hour_ = r.Hour;
  edit_minute_ = r.Minute;
}

ModeEditors::AlarmStep ModeEditors::StepAlarmField(int step, int minute_step, int text_count) {
  switch (selected_field_) {
    case EditField::Channel:
      // Channel 0 lies below the range 1..kChannelCount, so StepAround would take it down to the
      // last channel. Stepping up from 0 gives 1.
      if (step < 0 && edit_channel_ == 0) {
        return {AlarmStep::ChannelZero, AlarmField::Channel, 0};
      }
      edit_channel_ = static_cast<std::uint8_t>(StepAround(edit_channel_, step, 1, kChannelCount));
      return {AlarmStep::Stepped, AlarmField::Channel, edit_channel_};
    case EditField::Hour:
      edit_hour_ = Stepped(edit_hour_, step, 0, kLastHourOfDay);
      return {AlarmStep::Stepped, AlarmField::Hour, edit_hour_};
    case EditField::Minute:
      // Minute 0 is let through because it wraps: with a step of 5, minute 3 is refused while 0
      // becomes 55.
      if (step < 0 && edit_minute_ > 0 && edit_minute_ < minute_step) {
        return {AlarmStep::MinuteBelowStep, AlarmField::Minute, 0};
      }
      edit_minute_ = StepMinute(edit_minute_, step, minute_step);
      return {AlarmStep::Stepped, AlarmField::Minute, edit_minute_};
    case EditField::Text:
      // After ForgetEdits the index is 0, so the first step up gives text 1 and the first step
      // down the last text.
      edit_text_index_ = StepAround(edit_text_index_, step, 1, text_count);
      return {AlarmStep::Stepped, AlarmField::Text, edit_text_index_};
    default:
      return {AlarmStep::NoField, AlarmField::Channel, 0};
  }
}

void ModeEditors::ForgetEdits() {
  edit_hour_ = edit_minute_ = 0;
  edit_text_index_ = 0;
  edit_index_ = 1;
}

bool ModeEditors::TakeSetKey() {
  if (set_key_busy_) {
    return false;
  }
  // Stays set until ReleaseSetKey, so a caller that got true must release it on every way out, or
  // later presses are refused.
  set_key_busy_ = true;
  return true;
}

}  // namespace tempolaris
