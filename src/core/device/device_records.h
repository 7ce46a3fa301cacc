// The device's records and constant tables. The byte layout of both records is
// fixed: the settings file and every editor rely on it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tempolaris {

// A colour as the device stores it: 0x00BBGGRR (0x0000FF is pure red).
using Color = std::uint32_t;

constexpr int kAlarmSlots = 24;
constexpr int kAlarmTextCount = 24;
constexpr int kAlarmTextWidth = 14;
constexpr int kChannelCount = 4;
constexpr int kModeCount = 4;
constexpr int kAlarmSoundCount = 8;  // RSOUND1 .. RSOUND8
constexpr int kGongCount = 4;        // GONG1 .. GONG4
// The click of a confirmed key or button.
inline constexpr char kConfirmSound[] = "RBtn_OK";

constexpr bool IsChannel(int channel) {
  return channel >= 1 && channel <= kChannelCount;
}

// The values of Modus.
constexpr std::uint8_t kModeClock = 1;
constexpr std::uint8_t kModeAlarm = 2;
constexpr std::uint8_t kModeSetClock = 3;
constexpr std::uint8_t kModeAlarmEntry = 4;

#pragma pack(push, 1)
struct TParameterRecord {
  std::uint8_t Autostart;
  std::uint8_t StartOpt1;
  std::uint8_t StartOpt2;
  std::uint8_t StartOpt3;
  std::uint8_t StartOpt4;
  std::uint8_t Stundengong;
  std::uint8_t KeyClickOn;
  std::uint8_t Reserve7;
  std::uint8_t Reserve8;
  std::uint8_t BackLightOn;
  std::uint8_t Altxt_anz;
  std::uint8_t Alarm_anz;
  std::uint8_t AnzAutoQuit;
  std::uint8_t Min_Incr;
  std::uint8_t TextColor;
  std::uint8_t BkgColor;
  std::uint8_t Audio_K1;
  std::uint8_t Audio_K2;
  std::uint8_t Audio_K3;
  std::uint8_t Audio_K4;
  std::uint8_t Alarm_K1;
  std::uint8_t Alarm_K2;
  std::uint8_t Alarm_K3;
  std::uint8_t Alarm_K4;
};

// Packed for its byte layout, yet aligned as its widest field: every field
// then stands aligned wherever a record lives, so a reference to one is safe.
struct alignas(std::int32_t) TAlarmRecord {
  std::int32_t TimeSort;
  std::uint16_t Active;
  std::uint16_t Channel;
  std::uint16_t Hour;
  std::uint16_t Minute;
  std::uint16_t Reserve1;
  std::uint16_t TextIndex;
  std::uint8_t Triggered;
  std::uint8_t Reserve2;
  std::uint8_t IsSet;
  std::uint8_t Reserve3;
  std::uint16_t HandAckCount;
  std::uint16_t AutoAckCount;
};
#pragma pack(pop)

static_assert(sizeof(TParameterRecord) == 24, "parameter record is 24 one-byte fields");
static_assert(sizeof(TAlarmRecord) == 24, "alarm record is 24 bytes");

// The record's defaults when the settings file lacks a key.
constexpr TParameterRecord kDefaultParameters{
    /*Autostart*/ 1,   /*StartOpt1*/ 0,  /*StartOpt2*/ 0,    /*StartOpt3*/ 0,
    /*StartOpt4*/ 0,
    /*Stundengong*/ 1, /*KeyClickOn*/ 0, /*Reserve7*/ 0,     /*Reserve8*/ 0,
    /*BackLightOn*/ 1,
    /*Altxt_anz*/ 24,  /*Alarm_anz*/ 24, /*AnzAutoQuit*/ 12, /*Min_Incr*/ 5,
    /*TextColor*/ 4,
    /*BkgColor*/ 2,    /*Audio_K1*/ 1,   /*Audio_K2*/ 2,     /*Audio_K3*/ 3,
    /*Audio_K4*/ 4,
    /*Alarm_K1*/ 0,    /*Alarm_K2*/ 0,   /*Alarm_K3*/ 0,     /*Alarm_K4*/ 0};

// Sort keys of slots that hold no alarm; all lie above the last minute of a day.
constexpr std::int32_t kMinutesPerDay = 1440;
constexpr std::int32_t kInitialTimeSort = 4128;
constexpr std::int32_t kRepairedTimeSort = 4160;
constexpr std::int32_t kDeletedTimeSort = 20000;

// A set alarm's hour or minute that its file does not give; outside any day.
constexpr std::uint16_t kUnreadableAlarmTime = 0xFFFF;

constexpr TAlarmRecord kInitialAlarmRecord{kInitialTimeSort, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The repair record keeps the slot's channel; everything else is cleared.
constexpr TAlarmRecord RepairedAlarmRecord(std::uint16_t channel) {
  return TAlarmRecord{kRepairedTimeSort, 0, channel, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

constexpr TAlarmRecord kDeletedAlarmRecord{kDeletedTimeSort, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Indexed 1..24 as everywhere on the device; element 0 is unused.
using AlarmTableArray = std::array<TAlarmRecord, kAlarmSlots + 1>;

// Texts are Windows-1252 byte strings; entry 0 is always empty.
using AlarmTextArray = std::array<std::string, kAlarmTextCount + 1>;

// "Frühstück" and "Tier füttern" carry ü as the Windows-1252 byte 0xFC.
inline const std::array<std::string, kAlarmTextCount + 1> kAlarmTextDefaults{
    "",
    "Fr\xFChst\xFC"
    "ck     ",
    "Mittag        ",
    "Kaffee        ",
    "Abendbrot     ",
    "Tablette 1    ",
    "Tablette 2    ",
    "Tablette 3    ",
    "Tablette 4    ",
    "Morgenpillen  ",
    "Mittagspillen ",
    "Abendpillen   ",
    "Nachtpillen   ",
    "Blutzuckertest",
    "Insulinspritze",
    "Trinken       ",
    "Fernsehen     ",
    "Annrufen      ",
    "Einkaufen     ",
    "Tier f\xFCttern  ",
    "Alarm A       ",
    "Alarm B       ",
    "Alarm C       ",
    "Alarm D       ",
    "Alarm E       ",
};

// LCD colours, indexed 1..5 (text) and 1..2 (background); element 0 unused.
constexpr std::array<Color, 6> kLcdTextColors{0, 0x00FFFF, 0x000000, 0x008000, 0xFFFFFF, 0x0080EF};
constexpr std::array<Color, 6> kLcdTextColorsDim{0,        0x00C4C0, 0x2E2E20,
                                                 0x00A600, 0xC1C1C0, 0x0080A0};
constexpr std::array<Color, 3> kLcdBkgColorsLit{0, 0x77B380, 0xFF8080};
constexpr std::array<Color, 3> kLcdBkgColors{0, 0x274F00, 0xA83000};

constexpr Color kModeLedOnColorGreen = 0x00FF00;
constexpr Color kModeLedOffColorGreen = 0x1E4638;
constexpr Color kModeLedOnColorBlue = 0xFF8080;
constexpr Color kModeLedOffColorBlue = 0x640000;
constexpr Color kModeLedDesignColor = 0x1E4638;
constexpr Color kModeLedBlinkColor = 0x00FFFF;

constexpr Color kChannelLedOffColor = 0x300953;
constexpr Color kChannelLedOnColor = 0x0080FF;
constexpr Color kChannelLedAlertColor = 0x0000FF;

// The side strip's buttons: their first grey, the hover look, the button face.
constexpr Color kStripButtonInitialColor = 0xA4A0A0;
constexpr Color kStripButtonHotColor = 0xC0C0C0;
constexpr Color kStripCaptionHot = 0x0000FF;
constexpr Color kStripCaptionBlack = 0x000000;
constexpr Color kButtonFaceColor = 0xF0F0F0;

constexpr Color kVersionIIColor = 0x808080;
constexpr Color kVersionIIHighlightColor = 0x000000;

// BkgColor: the LCD's two backgrounds.
constexpr std::uint8_t kBkgColorGreen = 1;
constexpr std::uint8_t kBkgColorBlue = 2;
constexpr std::uint8_t kDefaultBkgColor = kBkgColorBlue;
constexpr bool IsBkgColor(int n) {
  return n == kBkgColorGreen || n == kBkgColorBlue;
}

// TextColor: the LCD's text colours count 1..kLastTextColor.
constexpr std::uint8_t kLastTextColor = 5;
constexpr std::uint8_t kDefaultTextColor = 4;
constexpr bool IsTextColor(int n) {
  return n >= 1 && n <= kLastTextColor;
}

}  // namespace tempolaris
