#pragma once
// A competition bonus: a payment agreed for an achievement in a competition,
// as the competition-bonus info holds it. The contracts' lists of bonuses,
// the equality and the list operations come with the contracts.
#include <cstdint>

#include "generic/dates/four_char_code.h"
#include "generic/dates/game/game_date.h"
#include "generic/object/typed_value.h"
#include "generic/streams/stream.h"

namespace vhcore {
class TYPED_LIST;
}

namespace db {

class DATABASE_RECORD;

// Stream form, 14 bytes: version byte (1), 'cbms', 'cbss', 'cbrl', then
// the condition value.
struct BONUS_CONDITION {
    int32_t condition_value = -1;
    int32_t condition_record_1 = -1;  // 'cbms': unique id of a record of the condition
    int32_t condition_record_2 = -1;  // 'cbss'
    uint8_t condition_kind = 0xFF;    // 'cbrl'

    bool read(vhcore::INPUT_STREAM& stream);
    bool write(vhcore::OUTPUT_STREAM& stream) const;
};

// Stream form, 31 bytes: u16 version (1), the date, the competition index,
// the amount, the count, the condition block, the extra byte. A read stops at
// the first failed field; the fields after it keep their values.
struct COMPETITION_BONUS {
    cvdate::VH_DATE date;               // 'cbed'
    BONUS_CONDITION condition;
    int32_t competition_index = -1;     // 'cbcp': the competition's table index
    int32_t amount = 0;                 // 'cbch'
    int16_t count = -1;                 // 'cbgs'
    uint8_t extra = 0;

    bool read(vhcore::INPUT_STREAM& stream);
    bool write(vhcore::OUTPUT_STREAM& stream) const;

    // False for a code that is not one of the seven.
    bool get_property(vhcore::FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const;
    bool set_property(vhcore::FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value);
    // 'cbcp', 'cbrl', 'cbms', 'cbss', 'cbch', 'cbgs', 'cbed'.
    static void list_property_codes(vhcore::TYPED_LIST& out);

    // The competition at the index in the current database; none for a
    // negative index or an empty slot.
    DATABASE_RECORD* get_competition() const;
};

}  // namespace db
