#include "core/help_form.h"

namespace tempolaris {}  // namespace tempolaris
