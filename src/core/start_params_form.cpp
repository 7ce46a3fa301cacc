#include "core/start_params_form.h"

namespace tempolaris {}  // namespace tempolaris
