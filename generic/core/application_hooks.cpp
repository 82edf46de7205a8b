#include "generic/core/application_hooks.h"

namespace vhcore {

ERROR_DISPLAY_CALLBACK error_display_callback = nullptr;
APPLICATION_NAMES_HOOK application_names_hook = nullptr;

}  // namespace vhcore
