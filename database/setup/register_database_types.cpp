#include "database/setup/register_database_types.h"

#include <atomic>

#include "database/database/helper_stand_ins.h"
#include "database/jobs/job.h"
#include "database/records/database.h"
#include "database/records/record_classes.h"

namespace db {

namespace {
std::atomic<bool> registered{false};
}

void register_database_types() {
    if (registered.exchange(true))
        return;
    // The job formatters themselves register with the translation manager
    // when the first job is made; their names are interned here.
    register_job_formatter_names();
    register_record_classes();
    register_database_helper_stand_ins();
}

void unregister_database_types() {
    if (!registered.exchange(false))
        return;
    clear_record_class_registry();
}

bool are_database_types_registered() { return registered.load(); }

}  // namespace db
