#include "database/records/record_reference.h"

#include "database/records/context_values.h"
#include "database/records/database.h"
#include "database/records/database_record.h"
#include "generic/dates/game/game_date.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_stream.h"
#include "generic/object/typed_traits.h"
#include "generic/streams/stream_values.h"

namespace db {

using vhcore::RECORD;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

struct TYPE_CODE {
    int32_t type;
    FOUR_CHAR_CODE code;
};

constexpr TYPE_CODE type_codes[] = {
    {RECORD_TYPE_AWARD, make_four_char_code("awrd")},        {RECORD_TYPE_PERSON, make_four_char_code("Pers")},
    {RECORD_TYPE_CITY, make_four_char_code("city")},         {RECORD_TYPE_CLUB, make_four_char_code("Cclu")},
    {RECORD_TYPE_CONTINENT, make_four_char_code("cont")},    {RECORD_TYPE_INJURY, make_four_char_code("injr")},
    {RECORD_TYPE_MEDIA_SOURCE, make_four_char_code("MedS")}, {RECORD_TYPE_LANGUAGE, make_four_char_code("lang")},
    {RECORD_TYPE_NATION, make_four_char_code("Nnat")},       {RECORD_TYPE_DERBY, make_four_char_code("derb")},
    {RECORD_TYPE_REGION, make_four_char_code("regi")},       {RECORD_TYPE_STADIUM, make_four_char_code("stad")},
    {RECORD_TYPE_STAGE_NAME, make_four_char_code("stgn")},   {RECORD_TYPE_TEAM, make_four_char_code("Ttea")},
    {RECORD_TYPE_COMP, make_four_char_code("comp")},         {RECORD_TYPE_WEATHER, make_four_char_code("wthr")},
    {RECORD_TYPE_LOCAL_REGION, make_four_char_code("lcrg")}, {RECORD_TYPE_AGREEMENT, make_four_char_code("agrm")},
};

constexpr FOUR_CHAR_CODE DREF = make_four_char_code("dref");
constexpr FOUR_CHAR_CODE DCNT = make_four_char_code("dcnt");
constexpr FOUR_CHAR_CODE FIXTURE_DETAILS = make_four_char_code("FxFF");
constexpr uint8_t GAME_DATE_KIND = vhcore::TYPED_KIND_GAME_DATE;

// A decimal integer: digits, with one '-' only in front of a longer text.
bool parse_reference_text(const vhcore::STRING& text, int64_t& out) {
    const std::string_view digits = text.view();
    if (digits.empty()) return false;
    size_t at = 0;
    bool negative = false;
    if (digits[0] == '-') {
        if (digits.size() == 1) return false;
        negative = true;
        at = 1;
    }
    int64_t value = 0;
    for (; at < digits.size(); ++at) {
        const char c = digits[at];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > 0xFFFFFFFFll) return false;
    }
    out = negative ? -value : value;
    return true;
}

}  // namespace

FOUR_CHAR_CODE record_type_to_code(int32_t record_type) {
    for (const TYPE_CODE& entry : type_codes)
        if (entry.type == record_type) return entry.code;
    return 0;
}

bool is_record_type_code(FOUR_CHAR_CODE code) {
    if (code == 0) return false;
    if (code == make_four_char_code("curr")) return true;
    for (const TYPE_CODE& entry : type_codes)
        if (entry.code == code) return true;
    return false;
}

int64_t record_key_to_int64(RECORD_KEY key) {
    return static_cast<int64_t>(key.unique_id) |
           static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(key.random_id)) << 32);
}

RECORD_KEY record_key_from_int64(int64_t value) {
    const uint64_t bits = static_cast<uint64_t>(value);
    return {static_cast<int32_t>(static_cast<uint32_t>(bits)), static_cast<int32_t>(static_cast<uint32_t>(bits >> 32))};
}

bool read_record_key(RECORD_KEY& key, vhcore::INPUT_STREAM& stream) {
    vhcore::read_int32(stream, key.unique_id);
    vhcore::read_int32(stream, key.random_id);
    if (key.random_id == 0) key.random_id = key.unique_id;
    return stream.is_good();
}

bool write_record_key_fields(RECORD_KEY key, vhcore::OUTPUT_STREAM& stream) {
    vhcore::write_int32(stream, key.unique_id);
    vhcore::write_int32(stream, key.random_id);
    return stream.is_good();
}

uint32_t make_record_reference(int32_t record_type, int32_t table_index) {
    if ((record_type & table_index) == -1) return NO_RECORD_REFERENCE_VALUE;
    return (static_cast<uint32_t>(table_index) & REFERENCE_INDEX_MASK) | (static_cast<uint32_t>(record_type) << 24);
}

bool RECORD_REFERENCE::write(vhcore::OUTPUT_STREAM& stream) const {
    if (vhcore::write_uint8(stream, 1) != 0) return false;
    const bool has_context = !context.is_null();
    if (vhcore::write_uint32(stream, has_context ? packed | REFERENCE_CONTEXT_FLAG : packed) != 0) return false;
    if (has_context && vhcore::write_typed_value(stream, context) != 0) return false;
    return stream.is_good();
}

bool RECORD_REFERENCE::read(vhcore::INPUT_STREAM& stream) {
    uint8_t version = 0;
    if (vhcore::read_uint8(stream, version) != 0) return false;
    uint32_t value = 0;
    if (vhcore::read_uint32(stream, value) != 0) return false;
    packed = value & ~REFERENCE_CONTEXT_FLAG;
    context = TYPED_VALUE();
    if (value & REFERENCE_CONTEXT_FLAG) return vhcore::read_typed_value(stream, context) == 0;
    return true;
}

bool game_date_day_part(const TYPED_VALUE& value, uint32_t& day_part) {
    if (value.get_kind() != GAME_DATE_KIND) return false;
    day_part = cvdate::VH_DATE::from_typed_value(value).pack() >> 8;
    return true;
}

bool RECORD_REFERENCE::equals(const RECORD_REFERENCE& a, const RECORD_REFERENCE& b) {
    if (a.packed != b.packed) return false;
    if (a.get_type() != RECORD_TYPE_FIXTURE_RECORD) return true;
    uint32_t day_a = 0;
    uint32_t day_b = 0;
    const bool date_a = game_date_day_part(a.context, day_a);
    const bool date_b = game_date_day_part(b.context, day_b);
    const bool details_a = date_a || a.context.get_record().get_bool(FIXTURE_DETAILS);
    const bool details_b = date_b || b.context.get_record().get_bool(FIXTURE_DETAILS);
    if (details_a != details_b) return false;
    if (date_a && date_b) return day_a == day_b;
    return TYPED_VALUE::equals(a.context, b.context);
}

const RECORD_REFERENCE& no_record_reference() {
    static const RECORD_REFERENCE none;
    return none;
}

RECORD_KEY typed_value_to_record_key(const TYPED_VALUE& value) {
    const uint8_t kind = value.get_kind();
    if (kind == vhcore::TYPED_KIND_INT64) return record_key_from_int64(value.get_int());
    if (kind == vhcore::TYPED_KIND_RECORD) return typed_value_get_record_key(value, 0);
    if (kind == vhcore::TYPED_KIND_UINT64) {
        const uint64_t wide = value.get_unsigned();
        if (wide <= static_cast<uint64_t>(INT32_MAX)) return {static_cast<int32_t>(wide), 0};
        return record_key_from_int64(static_cast<int64_t>(wide));
    }
    const int64_t number = value.get_int();
    if (number >= INT32_MIN && number <= INT32_MAX) return {static_cast<int32_t>(number), 0};
    return record_key_from_int64(number);
}

RECORD_KEY typed_value_get_record_key(const TYPED_VALUE& value, FOUR_CHAR_CODE code) {
    if (value.is_null()) return NO_RECORD_KEY;
    if (!value.is_record()) return typed_value_to_record_key(value);
    const RECORD& record = value.get_record();
    if (record.is_empty()) return NO_RECORD_KEY;
    if (code != 0) {
        const TYPED_VALUE* entry = record.find_value(code);
        if (entry && !entry->is_null()) return typed_value_to_record_key(*entry);
    } else {
        for (const RECORD::ENTRY& entry : record) {
            if (is_record_type_code(entry.code)) return typed_value_to_record_key(record.value_at(&entry - record.begin()));
        }
    }
    const TYPED_VALUE* dref = record.find_value(DREF);
    if (dref && !dref->is_null()) {
        RECORD_REFERENCE reference;
        typed_value_get_record_reference(value, reference);
        return get_record_key_of(record_from_reference(reference));
    }
    return NO_RECORD_KEY;
}

bool typed_value_set_record_key(RECORD_KEY key, FOUR_CHAR_CODE code, TYPED_VALUE& out) {
    if (key.unique_id < 0) {
        out = TYPED_VALUE();
        return true;
    }
    out = TYPED_VALUE(RECORD(code, TYPED_VALUE(static_cast<long long>(record_key_to_int64(key)))));
    return true;
}

bool typed_value_set_record(const DATABASE_RECORD* record, FOUR_CHAR_CODE code, TYPED_VALUE& out) {
    return typed_value_set_record_key(get_record_key_of(record), code, out);
}

RECORD_KEY get_record_key_of(const DATABASE_RECORD* record) { return record ? record->get_key(0) : NO_RECORD_KEY; }

void record_reference_to_typed_value(const RECORD_REFERENCE& reference, TYPED_VALUE& out) {
    RECORD form(DREF, TYPED_VALUE(static_cast<int>(reference.packed)));
    if (!reference.context.is_null()) form.add(DCNT, reference.context);
    out = TYPED_VALUE(std::move(form));
}

TYPED_VALUE record_reference_value(const RECORD_REFERENCE& reference) {
    TYPED_VALUE value;
    record_reference_to_typed_value(reference, value);
    return value;
}

void record_to_typed_value(const DATABASE_RECORD* record, TYPED_VALUE& out) {
    record_reference_to_typed_value(record ? record->get_reference() : no_record_reference(), out);
}

void typed_value_get_record_reference(const TYPED_VALUE& value, RECORD_REFERENCE& out) {
    out = RECORD_REFERENCE();
    const RECORD& record = value.get_record();
    const TYPED_VALUE& dref = record.get(DREF);
    switch (dref.get_kind()) {
        case vhcore::TYPED_KIND_INT:
        case vhcore::TYPED_KIND_UNSIGNED:
        case vhcore::TYPED_KIND_INT64:
        case vhcore::TYPED_KIND_UINT64:
        case vhcore::TYPED_KIND_FLOAT:
        case vhcore::TYPED_KIND_DOUBLE:
            out.packed = static_cast<uint32_t>(static_cast<int32_t>(dref.get_int()));
            out.context = record.get(DCNT);
            return;
        case vhcore::TYPED_KIND_STRING: {
            int64_t number = 0;
            if (parse_reference_text(dref.get_string(), number)) {
                out.packed = static_cast<uint32_t>(number);
                out.context = record.get(DCNT);
            }
            return;
        }
        case vhcore::TYPED_KIND_RECORD:
            typed_value_get_record_reference(dref, out);
            return;
        default:
            return;
    }
}

uint32_t typed_value_to_colour(const TYPED_VALUE& value) {
    const TYPED_VALUE& version = context_values().get(make_four_char_code("vers"));
    if (version.is_null() || version.get_int() <= 3024) {
        if (!value.is_number()) return 0;
        const uint32_t word = static_cast<uint32_t>(value.get_unsigned());
        return (word & 0xFF00FF00u) | ((word & 0xFFu) << 16) | ((word >> 16) & 0xFFu);
    }
    const uint8_t kind = value.get_kind();
    if (kind == vhcore::TYPED_KIND_RGBA || kind == vhcore::TYPED_KIND_COLOUR)
        return vhcore::RGBA_TYPED_TRAITS::get_rgba(value);
    return 0;
}

}  // namespace db
