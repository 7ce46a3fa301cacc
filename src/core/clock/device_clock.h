// The device's clock: device time and its decoded parts, the one-second tick
// (its anchor on the elapsed clock, the seconds it replays or jumps), and
// whether and how it follows the PC clock. It stops at the time itself: it
// reads no port (the device hands it the PC's readings), and what a tick
// shows or rings is the device's.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "core/clock/late_alarms.h"
#include "core/text/civil_time.h"

namespace tempolaris {

class DeviceClock {
 public:
  // --- Time and its parts ---
  DeviceTimeMs DeviceTime() const { return time_; }
  // The device date, in days since year 1.
  std::int64_t Today() const { return DayOf(time_); }
  // The parts CurYear .. CurMSec: the clock's time as last decoded, or what
  // the PC or an editor made of them since.
  const CivilTime& Parts() const { return parts_; }
  std::uint16_t CurYear() const { return parts_.year; }
  std::uint16_t CurMonth() const { return parts_.month; }
  std::uint16_t CurDay() const { return parts_.day; }
  std::uint16_t CurHour() const { return parts_.hour; }
  std::uint16_t CurMin() const { return parts_.minute; }
  std::uint16_t CurSec() const { return parts_.second; }

  void SetTime(DeviceTimeMs t) { time_ = t; }
  // The clock and its parts take t to the whole second; false, and nothing
  // changes, for a date or time that does not exist.
  bool SetTo(const CivilTime& t);
  // The clock is set to the first moment of the parts' date.
  void SetToStartOfPartsDate();
  void TakeDecodedParts(const CivilTime& t) { parts_ = t; }
  void TakeTimeOfDay(const CivilTime& t);
  void DecodeDeviceTime() { parts_ = DecodeCivilTime(time_); }
  // The parts of a fresh clock, before any time was taken.
  void ResetParts() { parts_ = CivilTime{}; }
  // PC time unchecked: the clock is set to the start of the parts' date.
  void ZeroTimeOfDay();

  // A new hour of the parts since this was last asked; the hour is seen.
  bool NewHourBegun();
  void SeeHour() { last_hour_ = static_cast<std::uint8_t>(parts_.hour); }
  // The next tick counts its hour as new.
  void ForgetHour() { last_hour_ = kNoHourSeen; }

  bool ClockSetByHand() const { return set_by_hand_; }
  // When this run of the program started, by the PC clock.
  const CivilTime& StartTime() const { return start_time_; }
  void Started(const CivilTime& pc_now) { start_time_ = pc_now; }

  // --- The tick ---
  // Whole seconds are counted from elapsed_ms on.
  void Anchor(std::int64_t elapsed_ms);
  // The seconds due since the last tick, rounded, so a timer that fires a
  // little early still counts its second; the anchor moves on by them. Up to
  // kMaxReplayedTicks are replayed tick by tick; a longer gap (a suspended
  // machine, a long stall) is jumped in one step.
  struct Due {
    std::int64_t seconds = 0;
    bool jump = false;
  };
  Due TakeDue(std::int64_t now_ms);
  // The instant of the i-th last replayed second (0: the anchor).
  std::int64_t ReplayedInstant(std::int64_t i) const { return anchor_ms_ - i * kMsPerSecond; }
  // The instant of the second after the anchor, which the tick hands ahead.
  std::int64_t ComingTick() const { return anchor_ms_ + kMsPerSecond; }
  // One second counted, at the instant the tick being handled stands for.
  void CountSecond();
  // The clock moves by seconds at once; the move is returned.
  ClockMove Jump(std::int64_t seconds);
  // The instant the timer tick being handled stands for; sounds it starts
  // belong there. Unset outside timer handlers: a key sounds when pressed.
  const std::optional<std::int64_t>& TickDue() const { return tick_due_ms_; }
  // Handlers nest through waits: each returns the outer one's instant.
  std::optional<std::int64_t> StandFor(std::optional<std::int64_t> due_ms) {
    return std::exchange(tick_due_ms_, due_ms);
  }

  // --- Following the PC ---
  // "Computerzeit übernehmen": the setting, which a mode of the editors
  // suspends.
  bool FollowsPc() const { return follows_pc_; }
  // on: offset_s is the PC's offset from UTC now.
  void FollowPc(bool on, std::int32_t offset_s);
  // The setting from a start record, without touching what is known of the PC.
  void SetFollowsPc(bool on) { follows_pc_ = on; }
  // The clock was set by hand: it no longer follows the PC.
  void SetByHand();
  // The PC time read back to the instant the clock stands for, its last
  // tick: taken between ticks or in a tick replayed late, the reading would
  // already hold a second that the next tick counts again. Returns how far
  // the PC's offset from UTC moved forward since it was last taken.
  std::int64_t TakePcTime(const CivilTime& pc_now, std::int64_t elapsed_now_ms,
                          std::int32_t offset_s);

 private:
  static constexpr std::uint8_t kNoHourSeen = 25;
  static constexpr std::int64_t kMaxReplayedTicks = 5;

  DeviceTimeMs time_ = 0;
  CivilTime parts_;
  std::uint8_t last_hour_ = kNoHourSeen;
  bool set_by_hand_ = false;
  CivilTime start_time_;
  bool follows_pc_ = false;

  // Elapsed-clock instant that the device clock's last whole second belongs to.
  std::int64_t anchor_ms_ = 0;
  // The instant time_ stands for: the tick that last counted a second.
  // Behind anchor_ms_ while the tick replays the seconds it missed.
  std::int64_t second_instant_ms_ = 0;
  std::optional<std::int64_t> tick_due_ms_;
  // The PC's offset from UTC when the clock last took the PC time.
  std::int32_t pc_utc_offset_s_ = 0;
  bool pc_offset_known_ = false;
};

}  // namespace tempolaris
