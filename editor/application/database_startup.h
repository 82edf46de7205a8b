#pragma once
// The game database in the editor's run: made at the application thread's
// start-up (after the persistent classes are registered), the default
// database chosen and its language set to English; loaded by the editor's
// load job; destroyed at the application thread's shutdown.
#include <cstdint>

#include "generic/object/symbol.h"

namespace editor {

// The option that runs the editor's database load job and quits: the
// default search, the extractor road over the basic people (with the
// change archives) and the loaded tables printed with their record counts.
vhcore::SYMBOL load_database_option();

// The option of the change-file test job ("test_edts"): the database loaded
// as by the load job, then its ".edt" files applied again with every
// problem reported, one line printed per problem:
// "<file> line <n>: <problem> (<line text>)".
vhcore::SYMBOL test_edts_option();

void start_database();
// The job, a batch run: the date display order is set to day, month, year
// first. 0 when the database loaded; otherwise the failure is printed
// ("ERROR: could not load database - " and the folder) and 1 answered.
int32_t run_database_load_job();
// 0 when the database loaded (whatever the change files hold), else 1.
int32_t run_change_file_test_job();
void stop_database();

}  // namespace editor
