// Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop, where the
// device can save before the program ends.
#pragma once

#include <functional>

namespace tempolaris::platform {

// Returns false when the signals cannot be watched; they then end the
// program as usual.
bool OnTerminationSignal(std::function<void()> handler);

// A write beyond the file-size limit (ulimit -f) fails with EFBIG and is
// reported like a full disk, instead of ending the program.
void KeepRunningPastFileSizeLimit();

}  // namespace tempolaris::platform
