// Places and sizes of the controls on the device's face, in window pixels
// at 100 % scaling. The face is laid out to the pixel; nothing here flows.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

namespace tempolaris::ui {

inline constexpr QSize kWindowSize{685, 235};
inline constexpr QSize kFrontPlateSize{685, 253};

// The LCD and its two rows; the rows lie inside the LCD background.
inline constexpr QRect kLcdBkgRect{42, 40, 428, 73};
inline constexpr QRect kRow0Rect{9, 4, 416, 25};
inline constexpr QRect kRow1Rect{10, 36, 415, 30};
inline constexpr int kLcdFontPx = 29;
inline constexpr int kLcdCellWidth = 17;

// The mode-key panel and what lies on it, in panel coordinates.
inline constexpr QRect kModePanelRect{496, 21, 158, 110};
inline constexpr unsigned kModePanelColor = 0x574D4D;
inline constexpr QSize kModeKeySize{24, 17};
inline constexpr QSize kLedSize{14, 8};

struct ModeRow {
  int mode;
  const char* label;
  QPoint keyPos;
  QPoint labelPos;
  QPoint ledPos;
};

// Top to bottom on the panel; the mode numbers are not in order.
inline constexpr std::array<ModeRow, 4> kModeRows{{
    {1, "Uhrenbetrieb", {8, 8}, {43, 12}, {134, 15}},
    {3, "Uhr  stellen", {8, 34}, {43, 35}, {134, 38}},
    {2, "Alarmbetrieb", {8, 59}, {43, 59}, {134, 62}},
    {4, "Alarmeingabe", {8, 84}, {43, 83}, {134, 87}},
}};

// Channel LEDs 1..4 and their labels "K 1".."K 4".
inline constexpr std::array<QPoint, 4> kChannelLedPos{
    {{334, 145}, {372, 145}, {411, 145}, {448, 145}}};
inline constexpr std::array<QPoint, 4> kChannelLabelPos{
    {{347, 143}, {385, 143}, {424, 143}, {461, 143}}};

inline constexpr QRect kQuittierungRect{31, 176, 130, 24};
inline constexpr QRect kBackLightRect{180, 176, 63, 24};
inline constexpr QRect kAlarmChooseRect{262, 176, 62, 24};
inline constexpr QRect kAlarmDeleteRect{342, 176, 62, 24};
inline constexpr QRect kAlarmSetRect{420, 176, 62, 24};

inline constexpr QPoint kVersionIPos{28, 203};
inline constexpr QRect kVersionIIRect{265, 204, 232, 14};

// Room kept free on the plate for the cursor keys.
inline constexpr QRect kCursorKeyArea{512, 140, 134, 70};

}  // namespace tempolaris::ui
