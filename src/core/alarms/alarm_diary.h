// Which device date each alarm last rang on, and on which it was last
// reported missed. The settings file keeps both, so that a restart neither
// rings an alarm twice on one date nor reports it twice. An alarm is known by
// its minute of the day, so an alarm moved to another time is a new one and
// rings at its new time the same day.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>

namespace tempolaris {

class AlarmDiary {
 public:
  bool RangOn(std::int32_t minute, std::int64_t day) const { return Find(minute).rang == day; }
  bool ReportedOn(std::int32_t minute, std::int64_t day) const {
    return Find(minute).reported == day;
  }
  std::optional<std::int64_t> LastRang(std::int32_t minute) const {
    return Known(Find(minute).rang);
  }
  std::optional<std::int64_t> LastReported(std::int32_t minute) const {
    return Known(Find(minute).reported);
  }
  // Only the latest date is kept: a clock set back before it lives the days
  // from there anew.
  void Rang(std::int32_t minute, std::int64_t day) { days_[minute].rang = day; }
  void Reported(std::int32_t minute, std::int64_t day) { days_[minute].reported = day; }

 private:
  static constexpr std::int64_t kNoDay = std::numeric_limits<std::int64_t>::min();
  struct Days {
    std::int64_t rang = kNoDay;
    std::int64_t reported = kNoDay;
  };
  static std::optional<std::int64_t> Known(std::int64_t day) {
    return day == kNoDay ? std::nullopt : std::optional<std::int64_t>(day);
  }
  Days Find(std::int32_t minute) const {
    const auto it = days_.find(minute);
    return it == days_.end() ? Days{} : it->second;
  }

  std::map<std::int32_t, Days> days_;
};

}  // namespace tempolaris
