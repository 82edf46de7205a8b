#pragma once
// Hooks through which the core reaches services that start later and sit
// above it. Each is null until its owner installs it at start-up.
#include <cstdint>

#include "generic/core/string.h"

namespace vhcore {

// Shows (title, message) to the user and answers a four-character code such
// as 'dok '. With flag 1 the callback itself acts on 'debg' and 'dter'.
using ERROR_DISPLAY_CALLBACK = uint32_t (*)(const STRING& title, const STRING& message, uint32_t flags);
extern ERROR_DISPLAY_CALLBACK error_display_callback;

// The application's names (application information). Answers false while
// there is no application information.
struct APPLICATION_NAMES {
    STRING name;
    STRING short_name;
};
using APPLICATION_NAMES_HOOK = bool (*)(APPLICATION_NAMES& names);
extern APPLICATION_NAMES_HOOK application_names_hook;

}  // namespace vhcore
