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

// The cursor keys: left, right, up, down.
inline constexpr QRect kCursorLeftRect{512, 152, 26, 50};
inline constexpr QRect kCursorRightRect{620, 152, 26, 50};
inline constexpr QRect kCursorUpRect{554, 140, 50, 26};
inline constexpr QRect kCursorDownRect{555, 184, 50, 26};
// The dish the four keys sit in: their bounding rectangle.
inline constexpr QRect kCursorPadRect{512, 140, 134, 70};

// The side strip; only its left part lies inside the window. Its buttons are
// in strip coordinates.
inline constexpr QRect kSideStripRect{669, 8, 24, 101};
inline constexpr QRect kStripExitRect{2, -1, 14, 14};
inline constexpr QRect kStripTaskbarRect{2, 15, 14, 14};
inline constexpr QRect kStripPopUpRect{2, 54, 14, 16};
inline constexpr QRect kStripInfoRect{2, 74, 14, 16};

// The exit question and the menu panel share one place, over the mode keys
// and the cursor keys. What lies on them is in panel coordinates.
inline constexpr QRect kShellPanelRect{496, 16, 160, 198};
inline constexpr unsigned kShellPanelColor = 0x554940;
inline constexpr QPoint kExitLine1Pos{20, 12};
inline constexpr QPoint kExitLine2Pos{44, 34};
inline constexpr QPoint kExitLine3Pos{40, 56};
inline constexpr QRect kExitYesRect{30, 92, 99, 23};
inline constexpr QRect kExitNoRect{29, 124, 100, 23};
inline constexpr QRect kExitTaskbarRect{29, 156, 100, 23};
inline constexpr std::array<QRect, 7> kMenuButtonRects{{
    {14, 9, 131, 22},
    {13, 35, 132, 22},
    {13, 61, 132, 22},
    {13, 87, 132, 22},
    {13, 113, 132, 22},
    {13, 139, 132, 22},
    {13, 165, 132, 22},
}};

}  // namespace tempolaris::ui
