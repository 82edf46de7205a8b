#include "database/services/record_filter.h"

#include "database/records/database_record.h"

namespace vhmigration {

FILTERABLE::~FILTERABLE() = default;
FILTER_CONTEXT::~FILTER_CONTEXT() = default;

}  // namespace vhmigration

namespace db {

bool DATABASE_RECORD_FILTERABLE::get_property(vhcore::FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const {
    return record_ && record_->get_property(code, out);
}

}  // namespace db
