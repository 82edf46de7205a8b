#pragma once
// Applying database changes. A change is a record naming one property of
// one record and its new value: 'dtty' the table type, 'duni' the record key
// (a 64-bit key, or a unique id), 'prty' the property code, 'nwvl' the new
// value, 'vers' the data version it was written for, and the switches
// 'ISLF' (a language field), 'CULN' (the language it was made for), 'ISCF'
// (a client field), 'UpAC' (whether it counts) and 'cotx' (context entries
// published while it is applied).
//
// While a change is applied the change context (context_values) holds its
// 'vers', and 'dtty', 'duni', 'iIGE', 'cnch', 'cnfm' and 'dber' stay until
// the next change. A record's setter may apply further changes as
// consequences; a top-level call collects them. Nothing is rolled back when
// a setter refuses. One thread at a time.
#include "database/database/database.h"
#include "generic/logging/log_manager.h"

namespace db {

class DATABASE;

extern vhcore::LOG_CHANNEL_DEFINITION database_changes_log_channel;

// True when the change was applied or skipped by its rules (no entries,
// not a language field while only those are applied, a record that is
// missing while that is no failure, another language); false when the
// record is missing and `fail_if_missing`, or the setter refused.
bool apply_database_change(DATABASE& database, vhcore::RECORD& change, bool is_consequence = false,
                           bool record_client_change = false, bool fail_if_missing = true,
                           bool count_by_default = false, bool confirmed = true,
                           vhcore::STRING* confirmation_text = nullptr, vhcore::STRING* error_text = nullptr,
                           bool stamp_version = false, vhcore::TYPED_LIST* consequences = nullptr,
                           bool language_fields_only = false);

// Rewrites every entry of the change that names a record by key, under
// one of the record-type codes ('agrm', 'awrd', 'city', 'Cclu', 'comp',
// 'injr', 'lang', 'lcrg', 'MedS', 'Pers', 'regi', 'stad', 'stgn', 'Ttea',
// 'wthr'), into the record's full key; entries naming no record stay.
void normalise_change_references(vhcore::RECORD& change);

}  // namespace db
