#pragma once
// Records whose property writes have consequences elsewhere in the database
// (a team's division moving its club to another nation) apply them as
// database changes. Applying a change is the database object's, a module
// above the records: it installs itself here at start-up.
#include "generic/object/typed_value.h"

namespace db {

using APPLY_CHANGE_FUNCTION = bool (*)(vhcore::RECORD& change);

// Null removes it; answers the previous one.
APPLY_CHANGE_FUNCTION install_apply_change(APPLY_CHANGE_FUNCTION function);
// The installed function's answer; false without one.
bool apply_change_from_record(vhcore::RECORD& change);

}  // namespace db
