#include "database/setup/register_database_types.h"

#include <atomic>

namespace db {

namespace {
std::atomic<bool> registered{false};
}

void register_database_types() {
    if (registered.exchange(true))
        return;
}

void unregister_database_types() {
    if (!registered.exchange(false))
        return;
}

bool are_database_types_registered() { return registered.load(); }

}  // namespace db
