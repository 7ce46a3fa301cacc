#include "core/alarm_overview_form.h"

namespace tempolaris {}  // namespace tempolaris
