// Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop, where the
// device can save before the program ends.
#pragma once

#include <functional>

namespace tempolaris::platform {

// Returns false when the signals cannot be watched; they then end the
// program as usual.
bool OnTerminationSignal(std::function<void()> handler);

}  // namespace tempolaris::platform
