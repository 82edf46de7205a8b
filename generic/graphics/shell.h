#pragma once
// Opening a web address with the user's default program.
#include "generic/core/string.h"

namespace vhgraphics {

// Completes the address (complete_web_address) and hands it to the viewer.
// False when the address is refused (not http/https) or the viewer failed.
bool open_address_in_shell(const vhcore::STRING& address);

// The program starter (argv null-terminated; true on success). Tests replace
// it; returns the previous one.
using SHELL_LAUNCHER = bool (*)(const char* const* argv);
SHELL_LAUNCHER set_shell_launcher(SHELL_LAUNCHER launcher);

}  // namespace vhgraphics
