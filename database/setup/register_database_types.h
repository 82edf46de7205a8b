// The database layer's registrations in one place: record classes, factories,
// typed-value kinds, formatters, commands and hooks. The program calls
// register_database_types() once at start-up, before it loads a database, and
// unregister_database_types() at shutdown.
#pragma once

namespace db {

void register_database_types();
void unregister_database_types();

// True between the two calls.
bool are_database_types_registered();

}  // namespace db
