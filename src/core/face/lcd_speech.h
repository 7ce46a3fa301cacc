// What a screen reader says of the LCD: both rows whenever it asks, and each
// change worth telling once, as it happens: a mode entered, a field stepped
// or reached in the editors, a message or a new alarm in row 1, a ringing
// alarm's end (its start has a notice of its own). The running clock is read
// on request only.
#pragma once

#include <cstdint>
#include <string>

#include "core/face/device_face.h"

namespace tempolaris {

// Both rows as a reader reads them, UTF-8, blanks run together.
std::string LcdReading(const DeviceFace& face);

// Follows the face from render to render and tells what changed.
class LcdSpeech {
 public:
  // What to tell of the change since the last call, UTF-8; empty when
  // nothing is to be told. The first call tells nothing: the reading is what
  // a reader reads as the LCD takes the focus.
  std::string Follow(const DeviceFace& face);

 private:
  // The field the cursor stands under in an editor, and what it holds.
  struct FieldSeen {
    std::string name;
    std::string value;
    int row = -1;
    int first_column = 0;
    int last_column = -1;
    bool operator==(const FieldSeen&) const = default;
  };
  static FieldSeen FieldOf(const DeviceFace& face);
  std::string Tell(const DeviceFace& face);
  void Remember(const DeviceFace& face);

  bool following_ = false;
  int mode_ = 0;
  std::string row0_;
  std::string row1_;
  std::uint32_t row1_messages_ = 0;
  FieldSeen field_;
  std::uint32_t ringing_starts_ = 0;
  bool ringing_ = false;
};

}  // namespace tempolaris
