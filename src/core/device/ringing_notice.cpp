// The desktop notice of the ringing alarm, and what its actions do.
#include "core/alarms/alarm_notices.h"
#include "core/device/device.h"

namespace tempolaris {

// Where the desktop keeps the window from coming to the front, or the sound is
// off, the notice still reaches the user, and acknowledges from there. Without
// a sound device the LED flashes all the same: the notice says why nothing is
// heard.
void Device::ShowRingingNotice(std::uint8_t index, std::int64_t day) {
  const TAlarmRecord& r = alarms_.Record(index);
  const NoticeLine alarm{MinuteStart(r, day), alarms_.TextOf(r)};
  const AlarmNotice notice = RingingAlarmNotice(alarm, !SoundReady());
  ports_.notifications.ShowRinging(notice.summary, notice.body);
  front_.MutableFace().ringing.announcement = RingingAlarmAnnouncement(alarm);
  ++front_.MutableFace().ringing.starts;
  ports_.window.RequestAttention();
  alarms_.NoticeShown();
}

void Device::WithdrawRingingNotice() {
  front_.MutableFace().ringing.announcement.clear();
  if (alarms_.TakeNoticeShown()) {
    ports_.notifications.WithdrawRinging();
    ports_.window.ClearAttention();
  }
}

// "Quittieren" in the notice is the key; an action that comes after its
// alarm has ended finds nothing to acknowledge.
void Device::OnRingingNoticeAction(RingingNoticeAction action) {
  if (action == RingingNoticeAction::ShowDevice) {
    ports_.window.RestoreFromTaskbar();
  } else if (alarms_.AlarmRinging()) {
    AcknowledgeBy(AlarmEnd::HandNotice);
  }
}

}  // namespace tempolaris
