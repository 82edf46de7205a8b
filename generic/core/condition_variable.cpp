#include "generic/core/condition_variable.h"

#include <chrono>

namespace vhcore {

CONDITION_VARIABLE& initialise_condition_variable(CONDITION_VARIABLE& condition) { return condition; }

int32_t sleep_on_condition_variable(CONDITION_VARIABLE& condition, CRITICAL_SECTION& lock) {
    std::unique_lock<CRITICAL_SECTION> held(lock, std::adopt_lock);
    condition.wait(held);
    held.release();
    return 1;
}

bool sleep_on_condition_variable_for(CONDITION_VARIABLE& condition, CRITICAL_SECTION& lock,
                                     const uint32_t& milliseconds) {
    std::unique_lock<CRITICAL_SECTION> held(lock, std::adopt_lock);
    const bool woken =
        condition.wait_for(held, std::chrono::milliseconds(milliseconds)) == std::cv_status::no_timeout;
    held.release();
    return woken;
}

void wake_all_condition_variable(CONDITION_VARIABLE& condition) { condition.notify_all(); }

}  // namespace vhcore
