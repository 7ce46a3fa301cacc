/*
 * Turns successive states of the device face into short UTF-8 phrases for a screen reader. Follow
 * lets Tell compare the new face with the copies kept from the last call, then lets Remember
 * overwrite those copies, so the two must run in that order. Tell stops at the first kind of
 * change that applies, which makes the order of its tests the order of priority. Both rely on
 * FieldOf, which works out the edited field from the cursor's pixel position.
 */
#include "core/face/lcd_speech.h"

#include <algorithm>

#include "core/editors/edit_fields.h"
#include "core/text/cp1252_text.h"

namespace tempolaris {
namespace {

const std::string kRowSeparator = ", ";
const std::string kSentenceEnd = ". ";
const std::string kAlarmEnded = "Alarm quittiert";
const std::string kEmpty = "leer";
// The channel's digit stands beside its mark letter, under no cursor of its own.
constexpr int kChannelDigitColumn = 1;

// A row as spoken: UTF-8, blanks run together, none at either end.
std::string Spoken(const std::string& cp1252) {
  std::string spoken;
  bool blank = false;
  for (const char c : Cp1252ToUtf8(cp1252)) {
    if (c == ' ') {
      // A blank is only noted here and written when another character follows, which drops
      // trailing blanks; leading ones are dropped because spoken is still empty.
      blank = !spoken.empty();
      continue;
    }
    if (blank) {
      spoken += ' ';
      blank = false;
    }
    spoken += c;
  }
  return spoken;
}

std::string ModeName(int mode) {
  switch (mode) {
    case kModeClock:
      return "Uhrenbetrieb";
    case kModeAlarm:
      return "Alarmbetrieb";
    case kModeSetClock:
      return "Uhr stellen";
    case kModeAlarmEntry:
      return "Alarmeingabe";
    default:
      return "";
  }
}

std::string FieldName(EditField field) {
  switch (field) {
    case EditField::Channel:
      return "Kanal";
    case EditField::Hour:
      return "Stunde";
    case EditField::Minute:
      return "Minute";
    case EditField::Second:
      return "Sekunde";
    case EditField::Day:
      return "Tag";
    case EditField::Month:
      return "Monat";
    case EditField::Year:
      return "Jahr";
    case EditField::Text:
      return "Alarmtext";
    default:
      return "";
  }
}

bool Editing(int mode) {
  return mode == kModeSetClock || mode == kModeAlarmEntry;
}

const std::string& RowOf(const DeviceFace& face, int row) {
  return row == 0 ? face.lcd.row0 : face.lcd.row1;
}

std::string Columns(const std::string& row, int first, int last) {
  // Both bounds are inclusive. substr would throw for a start beyond the row's end, so such a
  // start gives an empty text; a row ending before last gives what it has.
  if (first >= static_cast<int>(row.size()) || last < first) {
    return {};
  }
  return row.substr(first, last - first + 1);
}

// Whether two texts of a row differ only within first..last; a row ends in
// blanks as far as it is not written.
bool DifferOnlyWithin(const std::string& a, const std::string& b, int first, int last) {
  const auto at = [](const std::string& row, std::size_t i) {
    return i < row.size() ? row[i] : ' ';
  };
  const std::size_t length = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i) {
    const bool in_field = static_cast<int>(i) >= first && static_cast<int>(i) <= last;
    if (!in_field && at(a, i) != at(b, i)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string LcdReading(const DeviceFace& face) {
  const std::string row0 = Spoken(face.lcd.row0);
  const std::string row1 = Spoken(face.lcd.row1);
  if (row0.empty() || row1.empty()) {
    return row0 + row1;
  }
  return row0 + kRowSeparator + row1;
}

LcdSpeech::FieldSeen LcdSpeech::FieldOf(const DeviceFace& face) {
  if (!Editing(face.mode)) {
    return {};
  }
  const int row = face.cursor.top >= kCursorTopRow0 + kRowPitch ? kRowOfAlarm : kRowOfClock;
  // The division maps any pixel within a column to that column: left 105 gives (105 - 54) / 17 =
  // 3. The row changes at top 70 + 31 = 101.
  const int column = (face.cursor.left - kCursorLeft0) / kColumnPitch;
  const FieldPlace* place = FieldAt(column, row);
  if (place == nullptr) {
    // The default row of -1 is what Tell takes as "no field here".
    return {};
  }
  FieldSeen seen;
  seen.name = FieldName(place->field);
  seen.row = row;
  seen.first_column = place->first_column;
  // The channel's range is widened to take in the digit, so that stepping the channel counts as a
  // change inside the field in DifferOnlyWithin.
  seen.last_column = place->field == EditField::Channel ? kChannelDigitColumn : place->last_column;
  std::string value = Columns(RowOf(face, row), seen.first_column, seen.last_column);
  if (place->field == EditField::Channel && !value.empty()) {
    value = value.substr(kChannelDigitColumn);
  }
  seen.value = Spoken(value);
  return seen;
}

std::string LcdSpeech::Follow(const DeviceFace& face) {
  // Before the first Remember there is nothing to compare with, so the first call only stores the
  // face.
  std::string said = following_ ? Tell(face) : std::string();
  Remember(face);
  following_ = true;
  return said;
}

std::string LcdSpeech::Tell(const DeviceFace& face) {
  const bool ringing = !face.ringing.announcement.empty();
  const bool row1_changed = face.lcd.row1 != row1_;
  // The ringing alarm's start is told by a notice of its own.
  if (ringing && face.ringing.starts != ringing_starts_) {
    // Follow still remembers this face, so a row 1 that changed together with the start is not
    // told on the next call either.
    return {};
  }
  if (ringing_ && !ringing) {
    return row1_changed ? kAlarmEnded + kSentenceEnd + Spoken(face.lcd.row1) : kAlarmEnded;
  }
  const FieldSeen field = FieldOf(face);
  // Used only where field.row is not negative; without a field it would hold just a blank and the
  // word for empty.
  const std::string field_said = field.name + " " + (field.value.empty() ? kEmpty : field.value);
  if (face.mode != mode_) {
    const std::string mode = ModeName(face.mode) + kSentenceEnd;
    // Outside the editors row 0 may still show the time from before the
    // change: the time is read on request.
    if (field.row < 0) {
      return mode + Spoken(face.lcd.row1);
    }
    return mode + Spoken(RowOf(face, field.row)) + kSentenceEnd + field_said;
  }
  // The count is compared and not the text, so a repeated message is spoken even when row 1 reads
  // the same as before.
  if (face.lcd.row1_messages != row1_messages_) {
    return Spoken(face.lcd.row1);
  }
  // FieldSeen compares all its members, so a new value in the same field and a step to another
  // field both arrive here.
  if (field.row >= 0 && !(field == field_)) {
    const bool moved = field.name != field_.name || field.row != field_.row;
    // Row 0 holds nothing but fields; in row 1 another alarm chosen, or a
    // fresh one begun, changes more than the field.
    const bool row_changed_beyond =
        field.row == kRowOfAlarm &&
        !DifferOnlyWithin(row1_, face.lcd.row1, field.first_column, field.last_column);
    if (!row_changed_beyond) {
      return field_said;
    }
    // When the cursor stayed in its field, the whole row already contains the new value; after a
    // move the field's name is needed as well.
    return moved ? Spoken(face.lcd.row1) + kSentenceEnd + field_said : Spoken(face.lcd.row1);
  }
  return row1_changed ? Spoken(face.lcd.row1) : std::string();
}

void LcdSpeech::Remember(const DeviceFace& face) {
  mode_ = face.mode;
  row0_ = face.lcd.row0;
  row1_ = face.lcd.row1;
  row1_messages_ = face.lcd.row1_messages;
  field_ = FieldOf(face);
  ringing_starts_ = face.ringing.starts;
  ringing_ = !face.ringing.announcement.empty();
}

}  // namespace tempolaris
