#include "core/alarm_text_form.h"

namespace tempolaris {}  // namespace tempolaris
