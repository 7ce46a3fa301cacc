// The front panel: what the window draws (the LCD rows, the LEDs and their
// colour schemes, the keys' states) and the blinking that animates it. It
// stops at the projection: the device tells it what the other parts hold,
// and the window reads the face and decides nothing.
#pragma once

#include <cstdint>
#include <string>

#include "core/device/device_records.h"
#include "core/face/device_face.h"

namespace tempolaris {

class FrontPanel {
 public:
  const DeviceFace& Face() const { return face_; }
  // The keys, the menus and the shell's panels and windows on the face, which
  // the device's handlers set as they are.
  DeviceFace& MutableFace() { return face_; }

  // --- The LCD ---
  // Rows are written only once the first paint has set the device up.
  bool DisplayReady() const { return display_ready_; }
  void SetDisplayReady(bool ready) { display_ready_ = ready; }
  const std::string& Row0() const { return face_.lcd.row0; }
  const std::string& Row1() const { return face_.lcd.row1; }
  void ShowRow0(const std::string& row) { face_.lcd.row0 = row; }
  void ShowRow1(const std::string& row) { face_.lcd.row1 = row; }
  // A message stands where the alarm's text would, and is counted.
  void ShowRow1Message(const std::string& message);
  // The alarm count at the start of row 0 goes blank.
  void BlankRow0Count();
  void ApplyLcdColors(const TParameterRecord& params);

  // --- The cursor bar ---
  void PlaceCursor(int column, int width);
  void PlaceCursorOnRow(int row);
  void ShowCursor(bool visible) { face_.cursor.visible = visible; }

  // --- The mode LEDs ---
  // Lights the LED of mode 1..4, the mode now in force, and puts the others out.
  void ShowModeLed(std::uint8_t mode);
  // Lights the LED of mode 1..4 as the mode now in force, the others as they are.
  void LightModeLed(std::uint8_t mode);
  // The LED colours of the LCD background bkg_color.
  void ChooseModeLedColors(std::uint8_t bkg_color);
  // A lit mode LED stays lit in the new scheme's colour, every other one
  // takes its off colour.
  void RecolourModeLeds(std::uint8_t bkg_color);

  // --- The keys ---
  // The mode key 1..4 shows pressed, the others raised.
  void PressModeKey(int mode) { face_.pressed_mode_key = mode; }
  // The star the mouse leaves on the key of mode 1..4, and its removal from all.
  void MarkModeKey(int mode);
  void ClearModeKeyMarks();
  // "Auswahl" and "Löschen", and "OK" on its own.
  void EnableAlarmChoiceKeys(bool on) {
    face_.alarm_choose_enabled = face_.alarm_delete_enabled = on;
  }
  void EnableAlarmSetKey(bool on) { face_.alarm_set_enabled = on; }

  // --- The channel LEDs ---
  void AllChannelLedsOff();
  void ChannelLedOn(std::uint8_t channel);
  void ChannelLedOff(std::uint8_t channel);
  // Puts out the LED of channel if it blinks the alert.
  void AlertLedOff(int channel);

  // --- Blinking, one step of the blink timer per call ---
  // The LEDs the blink timer animates from now on; 0 none.
  void ShowBlinking(int mode, int channel);
  // Clock mode: the LED of mode 1 flashes every other step.
  void BlinkClockLed();
  // The next flash of clock mode starts from its first step.
  void RestartClockBlink() { mode1_blink_phase_ = false; }
  // Alarm mode: the alert flashes on channel 1..4, or on none with 0.
  void BlinkAlert(int channel);
  // An editor: its mode's LED and the cursor bar blink.
  void BlinkEditor(std::uint8_t mode);
  // Fresh start: no alert flashing, the LED test from its first step.
  void ResetBlinking();

  // --- The LED test ---
  std::uint8_t LedTestStep() const { return led_test_step_; }
  // One step of the test, which ends showing the LED of mode; false once it
  // is over.
  bool StepLedTest(std::uint8_t mode);

 private:
  DeviceFace face_;
  bool display_ready_ = false;
  std::uint8_t led_test_step_ = 0;
  Color mode_led_on_color_ = kModeLedOnColorGreen;
  Color mode_led_off_color_ = kModeLedOffColorGreen;
  Color channel_blink_color_ = kChannelLedOffColor;
  bool mode1_blink_phase_ = false;
};

}  // namespace tempolaris
