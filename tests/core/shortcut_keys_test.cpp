// Keys of the keyboard: each presses one control of the device, and a control
// the face shows disabled ignores its key.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

// What a user sees and hears of the device, in one line.
std::string Seen(const VirtualDevice& v) {
  // The result is one string, so two devices can be compared whole, and a failed comparison prints
  // both states in full.
  const DeviceFace& face = v.device->Face();
  std::ostringstream seen;
  seen << v.Row0() << '|' << v.Row1() << "|cursor " << face.cursor.visible << ' '
       << face.cursor.left << ',' << face.cursor.top << "|key " << face.pressed_mode_key
       << "|leds ";
  for (int mode = 1; mode <= kModeCount; ++mode) {
    seen << face.ModeLedLit(mode);
  }
  seen << "|windows ";
  for (const bool shown : face.form_visible) {
    seen << shown;
  }
  // These are running totals, so a key that saves or sounds without changing the display still
  // changes the string. The totals don't tell one sound from another.
  seen << "|writes " << v.memory_settings.writes.size() << "|sounds " << v.sound.events.size()
       << "|repaints " << v.window.repaints;
  return seen.str();
}

// Used as the preparation of cases that need no more than the state after power-on.
void Nothing(Keys) {}

// Takes handlers without arguments. The mode keys share one handler that needs the mode number, so
// they go through ModeKeyClick.
std::function<void(Device&)> Click(void (Device::*handler)()) {
  return [handler](Device& d) { (d.*handler)(); };
}

std::function<void(Device&)> ModeKeyClick(int mode) {
  return [mode](Device& d) { d.SpeedButton_Uhr_ModusClick(mode); };
}

TEST(ShortcutKeys, EachPressesWhatAClickOnItsControlPresses) {
  struct Case {
    const char* name;
    std::function<void(Keys)> before;
    ShortcutKey key;
    std::function<void(Device&)> click;
  };
  const auto setting_clock = [](Keys k) { k.Mode(kModeSetClock); };
  const Case cases[] = {
      {"1", setting_clock, ModeShortcut(1), ModeKeyClick(1)},
      {"2", Nothing, ModeShortcut(2), ModeKeyClick(2)},
      {"3", Nothing, ModeShortcut(3), ModeKeyClick(3)},
      {"4", Nothing, ModeShortcut(4), ModeKeyClick(4)},
      {"left",
       [](Keys k) {
         // The step right comes first so that the step left has something to change, since the
         // test demands a visible effect.
         k.Mode(kModeSetClock);
         k.Right();
       },
       ShortcutKey::CursorLeft, Click(&Device::BitBtn_Cursor_leftClick)},
      {"right", setting_clock, ShortcutKey::CursorRight, Click(&Device::BitBtn_Cursor_rightClick)},
      {"up", setting_clock, ShortcutKey::CursorUp, Click(&Device::BitBtn_Cursor_upClick)},
      {"down", setting_clock, ShortcutKey::CursorDown, Click(&Device::BitBtn_Cursor_downClick)},
      {"return",
       [](Keys k) {
         // In plain clock mode this key is disabled, as the next test shows. Clock setting
         // followed by a step up enables it.
         k.Mode(kModeSetClock);
         k.Up();
       },
       ShortcutKey::AlarmSet, Click(&Device::Button_AlarmSetClick)},
      {"space", [](Keys k) { k.Mode(kModeAlarm); }, ShortcutKey::Quittierung,
       Click(&Device::BitBtn_QuittierungClick)},
      {"F1", Nothing, ShortcutKey::Help, Click(&Device::Bedienung1Click)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both devices are built and prepared alike and differ in the last input alone, so a
    // difference at the end comes from the key or the click.
    VirtualDevice by_key, by_click;
    for (VirtualDevice* v : {&by_key, &by_click}) {
      v->PowerOn();
      c.before(Keys{*v->device});
    }
    const std::string before = Seen(by_key);
    by_key.device->OnShortcutKey(c.key);
    c.click(*by_click.device);
    // Without this check a key and a click that both did nothing would pass the comparison below.
    EXPECT_NE(Seen(by_key), before) << "the key acts";
    EXPECT_EQ(Seen(by_key), Seen(by_click));
  }
}

TEST(ShortcutKeys, AKeyActsOnlyWhileTheFaceShowsItsControlEnabled) {
  struct Case {
    const char* name;
    bool windows_built;
    std::function<void(Keys)> before;
    ShortcutKey key;
    bool enabled;
  };
  const Case cases[] = {
      // The help entry's handler alone would show the help window anyway.
      {"F1, no help window built", false, Nothing, ShortcutKey::Help, false},
      {"F1, the help window built", true, Nothing, ShortcutKey::Help, true},
      {"return in clock mode", true, Nothing, ShortcutKey::AlarmSet, false},
      {"return in clock setting", true,
       [](Keys k) {
         k.Mode(kModeSetClock);
         k.Up();
       },
       ShortcutKey::AlarmSet, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two constructors are chosen at run time, so the device is held by pointer. Both branches
    // yield the same type.
    std::unique_ptr<VirtualDevice> v =
        c.windows_built ? std::make_unique<VirtualDevice>()
                        : std::make_unique<VirtualDevice>(VirtualDevice::WithoutWindows{});
    v->PowerOn();
    c.before(Keys{*v->device});
    // The face's answer and the real behaviour are checked apart: a key could be reported as
    // disabled and still act.
    EXPECT_EQ(v->device->Face().ShortcutEnabled(c.key), c.enabled);
    const std::string before = Seen(*v);
    v->device->OnShortcutKey(c.key);
    // For a disabled key the whole string must stay the same, including the totals of writes,
    // sounds and repaints.
    EXPECT_EQ(Seen(*v) != before, c.enabled);
  }
}

}  // namespace
}  // namespace tempolaris::testing
