/*
 * Keeps device time in milliseconds beside decoded parts, which can differ until one is rebuilt
 * from the other. TakeDue turns elapsed time into whole seconds and moves the anchor first;
 * CountSecond or Jump then advances the time and records the instant it stands for. TakePcTime
 * needs that instant to line a PC reading up with the last tick.
 */
#include "core/clock/device_clock.h"

#include <algorithm>

namespace tempolaris {

bool DeviceClock::SetTo(const CivilTime& t) {
  const CivilTime whole{t.year, t.month, t.day, t.hour, t.minute, t.second, 0};
  DeviceTimeMs ms = 0;
  if (!EncodeCivilTime(whole, ms)) {
    return false;
  }
  time_ = ms;
  parts_ = t;
  return true;
}

void DeviceClock::SetToStartOfPartsDate() {
  EncodeCivilTime(CivilTime{parts_.year, parts_.month, parts_.day, 0, 0, 0, 0}, time_);
}

void DeviceClock::TakeTimeOfDay(const CivilTime& t) {
  parts_.hour = t.hour;
  parts_.minute = t.minute;
  parts_.second = t.second;
  parts_.msec = t.msec;
}

void DeviceClock::ZeroTimeOfDay() {
  parts_.hour = parts_.minute = parts_.second = 0;
}

bool DeviceClock::NewHourBegun() {
  if (last_hour_ == parts_.hour) {
    return false;
  }
  SeeHour();
  return true;
}

void DeviceClock::Anchor(std::int64_t elapsed_ms) {
  anchor_ms_ = elapsed_ms;
  second_instant_ms_ = elapsed_ms;
}

DeviceClock::Due DeviceClock::TakeDue(std::int64_t now_ms) {
  // 1600 ms since the anchor give (1600 + 500) / 1000 = 2 seconds; 499 ms give none.
  const std::int64_t due = (now_ms - anchor_ms_ + kMsPerSecond / 2) / kMsPerSecond;
  if (due <= 0) {
    return {};
  }
  // Moving by whole seconds, not to now_ms, keeps timer jitter from adding up.
  anchor_ms_ += due * kMsPerSecond;
  return {due, due > kMaxReplayedTicks};
}

void DeviceClock::CountSecond() {
  time_ += kMsPerSecond;
  second_instant_ms_ = tick_due_ms_.value_or(anchor_ms_);
}

ClockMove DeviceClock::Jump(std::int64_t seconds) {
  const ClockMove move{time_, time_ + seconds * kMsPerSecond, seconds * kMsPerSecond, 0};
  time_ = move.to;
  second_instant_ms_ = anchor_ms_;
  return move;
}

void DeviceClock::FollowPc(bool on, std::int32_t offset_s) {
  follows_pc_ = on;
  // Switching off forgets the offset, so the next TakePcTime returns no zone step.
  pc_offset_known_ = on;
  if (on) {
    set_by_hand_ = false;
    pc_utc_offset_s_ = offset_s;
  }
}

void DeviceClock::SetByHand() {
  follows_pc_ = false;
  set_by_hand_ = true;
}

std::int64_t DeviceClock::TakePcTime(const CivilTime& pc_now, std::int64_t elapsed_now_ms,
                                     std::int32_t offset_s) {
  // Rounding can put the tick ahead of now, hence the floor of 0. At 300 ms past the tick, a PC
  // time of 12:00:05.300 sets the clock to 12:00:05.000.
  const std::int64_t since_tick = std::max<std::int64_t>(0, elapsed_now_ms - second_instant_ms_);
  const std::int64_t zone_step =
      pc_offset_known_ ? (offset_s - pc_utc_offset_s_) * kMsPerSecond : 0;
  pc_utc_offset_s_ = offset_s;
  pc_offset_known_ = true;
  DeviceTimeMs pc_ms = 0;
  EncodeCivilTime(pc_now, pc_ms);
  time_ = pc_ms - since_tick;
  DecodeDeviceTime();
  return zone_step;
}

}  // namespace tempolaris
