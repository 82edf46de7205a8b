#pragma once
// Finding the record a database change names ({'dtty', 'duni', 'rdui'}).
#include "generic/object/property_record.h"

namespace db {

class DATABASE_RECORD;

// The record of the change's table with that key; when there is none, a new
// record of the table's class with that key, added to the table. `existing`
// (cleared first) tells which. Null when the database, the table or the
// class is missing or the change names no unique id.
DATABASE_RECORD* find_change_record(const vhcore::RECORD& change, bool& existing);

}  // namespace db
