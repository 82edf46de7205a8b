#include "generic/graphics/shell.h"

#include <atomic>

#include "generic/core/unicode.h"
#include "generic/core/unicode_hooks.h"
#include "platform/shell/start_program.h"

namespace vhgraphics {

namespace {

constinit std::atomic<SHELL_LAUNCHER> g_launcher{&vhplatform::start_program};

[[maybe_unused]] const bool g_hook_installed = (vhcore::install_open_address_hook(&open_address_in_shell), true);

}  // namespace

SHELL_LAUNCHER set_shell_launcher(SHELL_LAUNCHER launcher) {
    return g_launcher.exchange(launcher ? launcher : &vhplatform::start_program);
}

bool open_address_in_shell(const vhcore::STRING& address) {
    const vhcore::STRING completed = vhcore::complete_web_address(address);
    if (completed.is_empty()) return false;
    const char* const argv[] = {"xdg-open", completed.c_str(), nullptr};
    return g_launcher.load()(argv);
}

}  // namespace vhgraphics
