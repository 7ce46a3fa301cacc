#include "core/info_form.h"

namespace tempolaris {}  // namespace tempolaris
