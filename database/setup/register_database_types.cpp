#include "database/setup/register_database_types.h"

#include <atomic>
#include <memory>

#include "database/jobs/job.h"
#include "database/records/database.h"
#include "database/records/record_classes.h"
#include "database/services/match_translatables.h"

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
    // Match texts get the database's translatables; the record classes
    // install their formatter families with it as they come.
    vhmatch::install_translatable_helper(std::make_unique<MATCH_TRANSLATABLE_HELPER>());
}

void unregister_database_types() {
    if (!registered.exchange(false))
        return;
    clear_record_class_registry();
    vhmatch::install_translatable_helper(nullptr);
}

bool are_database_types_registered() { return registered.load(); }

}  // namespace db
