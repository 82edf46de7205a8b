#include "database/host/database_host.h"

#include <atomic>

namespace db {

namespace {

DATABASE_HOST& default_host() {
    static DATABASE_HOST instance;
    return instance;
}

std::atomic<DATABASE_HOST*> installed{nullptr};

}  // namespace

DATABASE_HOST::~DATABASE_HOST() = default;

bool DATABASE_HOST::add_comp_error(const vhcore::STRING& text, bool, int32_t level) {
    if (text.is_empty() || level >= 1) return false;
    comp_errors_.push_back(text);
    return true;
}

DATABASE_HOST& host() {
    DATABASE_HOST* current = installed.load(std::memory_order_acquire);
    return current ? *current : default_host();
}

DATABASE_HOST* install_host(DATABASE_HOST* replacement) {
    return installed.exchange(replacement, std::memory_order_acq_rel);
}

}  // namespace db
