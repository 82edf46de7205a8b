#include "generic/application/entry.h"

#include <atomic>

#include "generic/application/command_line.h"
#include "generic/application/main_loop.h"
#include "generic/core/thread.h"

namespace vhguiapp {

namespace {
std::atomic<PROGRAM_PREPARATION> g_preparation{nullptr};
}  // namespace

void install_program_preparation(PROGRAM_PREPARATION preparation) { g_preparation.store(preparation); }

int32_t wWinMain(int argc, char** argv) {
    vhcore::name_main_thread();
    vhcore::THREAD::set_thread_name(vhcore::STRING("Main Thread"));
    if (!vhapplication::COMMAND_LINE::exists()) vhapplication::COMMAND_LINE::create_instance();
    vhapplication::COMMAND_LINE::get_instance_pointer()->parse(argc, argv);
    if (PROGRAM_PREPARATION preparation = g_preparation.load()) preparation();
    const int32_t code = APPLICATION_LOOP::run_application();
    vhapplication::COMMAND_LINE::destroy_instance();
    return code;
}

}  // namespace vhguiapp
