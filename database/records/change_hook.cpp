#include "database/records/change_hook.h"

#include <atomic>

namespace db {

namespace {

std::atomic<APPLY_CHANGE_FUNCTION> installed{nullptr};

}  // namespace

APPLY_CHANGE_FUNCTION install_apply_change(APPLY_CHANGE_FUNCTION function) {
    return installed.exchange(function, std::memory_order_acq_rel);
}

bool apply_change_from_record(vhcore::RECORD& change) {
    const APPLY_CHANGE_FUNCTION function = installed.load(std::memory_order_acquire);
    return function && function(change);
}

}  // namespace db
