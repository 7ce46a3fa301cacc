#include "core/alarm_params_form.h"

namespace tempolaris {}  // namespace tempolaris
