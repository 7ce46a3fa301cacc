// Operations on the alarm table that keep it sorted and choose the alarm due
// next. Slots are indexed 1..24.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "core/device/device_records.h"

namespace tempolaris {

// The tick starts an alarm at these seconds of its minute.
constexpr std::uint16_t kFirstStartSecond = 1;
constexpr std::uint16_t kLastStartSecond = 2;

// Selection sort ascending by TimeSort; among equal keys the lowest slot wins
// each round, so the order of equal keys is not kept. Returns where each
// record went: moves[old slot] is its new slot (moves[0] stays 0).
using AlarmSlotMoves = std::array<std::uint8_t, kAlarmSlots + 1>;
AlarmSlotMoves SortAlarmTable(AlarmTableArray& table);

// Set alarms among slots 1..alarm_anz.
std::uint8_t CountSetAlarms(const AlarmTableArray& table, std::uint8_t alarm_anz);

// Another slot among 1..alarm_count has the same hour and minute as index.
bool AlarmTimeTaken(const AlarmTableArray& table, std::uint8_t alarm_count, int index);

using AlarmSlotSet = std::bitset<kAlarmSlots + 1>;

// The first chosen slot at or after now_minute, else the earliest of the next
// day; 0 when none. passed_over (0 for none) is never chosen; the slots in
// rang_today are left to the next day.
std::uint8_t FindNextAlarm(const AlarmTableArray& table, std::uint8_t alarm_count,
                           std::int32_t now_minute, std::uint8_t passed_over,
                           const AlarmSlotSet& rang_today = {});

}  // namespace tempolaris
