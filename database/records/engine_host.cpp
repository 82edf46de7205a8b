#include "database/records/engine_host.h"

#include <atomic>

namespace db {

namespace {

std::atomic<ENGINE_HOST*> installed{nullptr};

ENGINE_HOST& default_host() {
    static ENGINE_HOST instance;
    return instance;
}

}  // namespace

RUNNING_COMP::~RUNNING_COMP() = default;
ENGINE_HOST::~ENGINE_HOST() = default;

ENGINE_HOST& engine_host() {
    ENGINE_HOST* current = installed.load(std::memory_order_acquire);
    return current ? *current : default_host();
}

ENGINE_HOST* install_engine_host(ENGINE_HOST* replacement) {
    return installed.exchange(replacement, std::memory_order_acq_rel);
}

}  // namespace db
