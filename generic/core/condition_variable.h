#pragma once
// Thin condition-variable wrappers over a caller-owned condition variable and
// recursive lock. The lock is released while the caller sleeps and held again
// on return; wake-ups may be spurious, so callers test their condition again.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vhcore {

using CONDITION_VARIABLE = std::condition_variable_any;
// Recursive, as the system's critical sections are.
using CRITICAL_SECTION = std::recursive_mutex;

CONDITION_VARIABLE& initialise_condition_variable(CONDITION_VARIABLE& condition);
// The lock must be held once by the caller. Non-zero when woken.
int32_t sleep_on_condition_variable(CONDITION_VARIABLE& condition, CRITICAL_SECTION& lock);
// True when woken, false on time-out. A time-out of 0 answers false at once:
// a condition variable keeps no record of earlier wake-ups.
bool sleep_on_condition_variable_for(CONDITION_VARIABLE& condition, CRITICAL_SECTION& lock,
                                     const uint32_t& milliseconds);
void wake_all_condition_variable(CONDITION_VARIABLE& condition);

}  // namespace vhcore
