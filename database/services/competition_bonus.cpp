#include "database/services/competition_bonus.h"

#include "database/records/database.h"
#include "database/records/database_record.h"
#include "database/records/database_table.h"
#include "database/services/stream_fields.h"
#include "generic/dates/game/date_value.h"
#include "generic/object/property_record.h"

namespace db {

namespace {

using vhcore::make_four_char_code;
using vhcore::TYPED_VALUE;

constexpr vhcore::FOUR_CHAR_CODE COMP_CODE = make_four_char_code("comp");

constexpr vhcore::FOUR_CHAR_CODE PROPERTY_CODES[] = {
    make_four_char_code("cbcp"), make_four_char_code("cbrl"), make_four_char_code("cbms"),
    make_four_char_code("cbss"), make_four_char_code("cbch"), make_four_char_code("cbgs"),
    make_four_char_code("cbed"),
};

DATABASE_TABLE_BASE* comp_table() {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    return database ? database->get_table(RECORD_TYPE_COMP) : nullptr;
}

}  // namespace

bool BONUS_CONDITION::read(vhcore::INPUT_STREAM& stream) {
    uint8_t version = 0;
    return read_field(stream, version) && read_field(stream, condition_record_1) &&
           read_field(stream, condition_record_2) && read_field(stream, condition_kind) &&
           read_field(stream, condition_value);
}

bool BONUS_CONDITION::write(vhcore::OUTPUT_STREAM& stream) const {
    return write_field(stream, uint8_t{1}) && write_field(stream, condition_record_1) &&
           write_field(stream, condition_record_2) && write_field(stream, condition_kind) &&
           write_field(stream, condition_value);
}

bool COMPETITION_BONUS::read(vhcore::INPUT_STREAM& stream) {
    uint16_t version = 0;
    return read_field(stream, version) && read_date(stream, date) && read_field(stream, competition_index) &&
           read_field(stream, amount) && read_field(stream, count) && condition.read(stream) &&
           read_field(stream, extra);
}

bool COMPETITION_BONUS::write(vhcore::OUTPUT_STREAM& stream) const {
    return write_field(stream, uint16_t{1}) && date.write(stream) && write_field(stream, competition_index) &&
           write_field(stream, amount) && write_field(stream, count) && condition.write(stream) &&
           write_field(stream, extra);
}

DATABASE_RECORD* COMPETITION_BONUS::get_competition() const {
    DATABASE_TABLE_BASE* table = comp_table();
    return table && competition_index >= 0 ? table->get_record(competition_index) : nullptr;
}

bool COMPETITION_BONUS::get_property(vhcore::FOUR_CHAR_CODE code, TYPED_VALUE& out) const {
    switch (code) {
        case make_four_char_code("cbed"):
            out = cvdate::VH_DATE_TYPED_TRAITS::to_typed_value(date);
            return true;
        case make_four_char_code("cbcp"):
            return typed_value_set_record(get_competition(), COMP_CODE, out);
        case make_four_char_code("cbch"):
            out = TYPED_VALUE(amount);
            return true;
        case make_four_char_code("cbgs"):
            out = TYPED_VALUE(static_cast<int32_t>(count));
            return true;
        case make_four_char_code("cbms"):
            out = TYPED_VALUE(condition.condition_record_1);
            return true;
        case make_four_char_code("cbss"):
            out = TYPED_VALUE(condition.condition_record_2);
            return true;
        case make_four_char_code("cbrl"):
            out = TYPED_VALUE(static_cast<int32_t>(condition.condition_kind));
            return true;
        default:
            return false;
    }
}

bool COMPETITION_BONUS::set_property(vhcore::FOUR_CHAR_CODE code, const TYPED_VALUE& value) {
    switch (code) {
        case make_four_char_code("cbed"):
            date = cvdate::VH_DATE::from_typed_value(value);
            return true;
        case make_four_char_code("cbcp"): {
            // A key that names no competition leaves the index as it was.
            DATABASE_TABLE_BASE* table = comp_table();
            const DATABASE_RECORD* comp =
                table ? table->find_by_key(typed_value_get_record_key(value, COMP_CODE)) : nullptr;
            if (comp) competition_index = comp->table_index;
            return true;
        }
        case make_four_char_code("cbch"):
            amount = static_cast<int32_t>(value.get_int());
            return true;
        case make_four_char_code("cbgs"):
            count = static_cast<int16_t>(value.get_int());
            return true;
        case make_four_char_code("cbms"):
            condition.condition_record_1 = typed_value_to_record_key(value).unique_id;
            return true;
        case make_four_char_code("cbss"):
            condition.condition_record_2 = typed_value_to_record_key(value).unique_id;
            return true;
        case make_four_char_code("cbrl"):
            condition.condition_kind = static_cast<uint8_t>(value.get_int());
            return true;
        default:
            return false;
    }
}

void COMPETITION_BONUS::list_property_codes(vhcore::TYPED_LIST& out) {
    for (const vhcore::FOUR_CHAR_CODE code : PROPERTY_CODES) out.push_back_moved(TYPED_VALUE(code));
}

}  // namespace db
