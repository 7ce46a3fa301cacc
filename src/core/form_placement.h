// Where the other windows sit: just inside the main window's top-left corner,
// so they cover its face and follow it when it moves. The start-parameter
// window stands one pixel further left, the alarm-text window one higher.
#pragma once

namespace tempolaris {

constexpr int kBesideMainWindowLeft = 18;
constexpr int kBesideMainWindowTop = 16;

}  // namespace tempolaris
