#include "database/setup/register_database_types.h"

#include <atomic>

#include "database/records/database.h"
#include "database/records/record_classes.h"

namespace db {

namespace {
std::atomic<bool> registered{false};
}

void register_database_types() {
    if (registered.exchange(true))
        return;
    register_record_classes();
}

void unregister_database_types() {
    if (!registered.exchange(false))
        return;
    clear_record_class_registry();
}

bool are_database_types_registered() { return registered.load(); }

}  // namespace db
