#include "database/database/database_summary.h"

namespace db {

bool DATABASE_SUMMARY::on_database_change(int32_t, int32_t, vhcore::FOUR_CHAR_CODE, const vhcore::TYPED_VALUE&) {
    return false;
}

}  // namespace db
