#include "generic/core/memory_handler.h"

#include <cstdio>
#include <string>

#include "generic/core/application_hooks.h"

namespace vhcore {

namespace {

void tell_user(bool reserve_was_held, size_t size) {
    if (!error_display_callback || !application_names_hook) return;
    APPLICATION_NAMES names;
    if (!application_names_hook(names)) return;

    char detail[64];
    std::snprintf(detail, sizeof detail, "\n\nTried to allocate %zu bytes", size);

    // "Product 2024" is shown as "Product24".
    std::string title(names.short_name.view());
    const size_t year = title.find(" 20");
    if (year != std::string::npos) title.erase(year, 3);
    title += reserve_was_held ? " Memory Warning" : " Out Of Memory";

    std::string text(names.name.view());
    text += reserve_was_held ? " is running dangerously low on memory. Please quit and free up some memory."
                             : " has run out of memory and will now quit.";
    text += detail;

    error_display_callback(STRING(std::string_view(title)), STRING(std::string_view(text)), 1);
}

}  // namespace

OUT_OF_MEMORY_HANDLER::OUT_OF_MEMORY_HANDLER() : reserve_(allocate_memory(RESERVE_BYTES, 0)) {}

OUT_OF_MEMORY_HANDLER::~OUT_OF_MEMORY_HANDLER() { free_memory(reserve_.exchange(nullptr), 0); }

void OUT_OF_MEMORY_HANDLER::handle_low_memory(size_t size, uint32_t /*attempt*/) {
    void* reserve = reserve_.exchange(nullptr, std::memory_order_acq_rel);
    const bool held = reserve != nullptr;
    if (held) free_memory(reserve, 0);
    // Building the message allocates; a shortage on the way must not recurse.
    static thread_local bool telling = false;
    if (!telling) {
        telling = true;
        tell_user(held, size);
        telling = false;
    }
    if (!held) exit_process_immediately(static_cast<uint32_t>(-1));
}

}  // namespace vhcore
