// ALSA prints its errors on standard error itself: with no sound card, eight
// lines at every attempt to open a device, which SDL then reports anyway.
#pragma once

namespace tempolaris {

// From now on ALSA's own error messages go nowhere. Harmless where ALSA is
// not installed.
void SilenceAlsaMessages();

}  // namespace tempolaris
