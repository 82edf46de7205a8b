// The person part every person record shares: its stream form, the answers
// of a person that has no data for a question, the empty persons of each
// type and the age.
#include <algorithm>

#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/person_records.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

constexpr uint16_t AGE_YEAR_CAP = 2022;
// Personality bytes are kept within these.
constexpr int32_t PERSONALITY_LOW = 1;
constexpr int32_t PERSONALITY_HIGH = 20;

template <class T>
PERSON* make_empty() {
    return T::create();
}

}  // namespace

bool read_reference_by_version(vhcore::INPUT_STREAM& stream, uint16_t data_version, RECORD_FIELD& field) {
    int64_t index = -1;
    if (data_version < WIDE_VALUES_DATA_VERSION) {
        int32_t narrow = -1;
        vhcore::read_int32(stream, narrow);
        index = narrow;
    } else {
        vhcore::read_int64(stream, index);
    }
    const bool in_range = index >= INT32_MIN && index <= INT32_MAX;
    field = RECORD_FIELD::stored_position(in_range ? static_cast<int32_t>(index) : -1);
    return stream.is_good();
}

int32_t reference_index(const RECORD_FIELD& field) {
    if (field.holds_position()) return field.get_position();
    const DATABASE_RECORD* record = field.get();
    return record ? record->table_index : -1;
}

bool write_reference_index(vhcore::OUTPUT_STREAM& stream, const RECORD_FIELD& field) {
    return vhcore::write_int64(stream, reference_index(field)) == 0;
}

const cvdate::VH_DATE& unset_date() {
    static const cvdate::VH_DATE date;
    return date;
}

bool PERSON::read_person_part(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    const uint16_t version = arguments.database ? arguments.database->loaded_data_version : CURRENT_DATA_VERSION;
    uint64_t flags = 0;
    if (version < WIDE_PERSON_FLAGS_DATA_VERSION) {
        int32_t narrow = 0;
        vhcore::read_int32(stream, narrow);
        flags = static_cast<uint64_t>(static_cast<int64_t>(narrow));
    } else {
        vhcore::read_uint64(stream, flags);
    }
    if (!stream.is_good()) return false;

    uint8_t header[12];
    if (stream.read(header, sizeof(header)) != static_cast<int64_t>(sizeof(header)) || !stream.is_good()) return false;
    flags_word = flags;
    table_index = static_cast<int32_t>(vhcore::load_little_endian(header, 4));
    unique_id = static_cast<int32_t>(vhcore::load_little_endian(header + 4, 4));
    random_id = static_cast<int32_t>(vhcore::load_little_endian(header + 8, 4));
    const int32_t index = arguments.slot_index;
    if (static_cast<uint32_t>(table_index) > STORED_INDEX_LIMIT) table_index = index;
    if (index < 0) return true;
    table_index = index;

    DATABASE_TABLE_BASE* table = arguments.table;
    if (!table) return true;
    // The file announced its slots: an index past them would grow the table
    // towards ten million empty slots.
    if (arguments.slot_count != 0 && static_cast<uint32_t>(index) >= arguments.slot_count) return false;
    DATABASE_BASE* database = arguments.database;
    if (database && database->is_game_mode() && table == database->get_table(RECORD_TYPE_PERSON)) {
        DATABASE_RECORD* old = static_cast<uint64_t>(index) < table->get_count() ? table->get_record(index) : nullptr;
        PERSON* old_person = old ? dynamic_cast<PERSON*>(old) : nullptr;
        const bool kept = old_person && old_person != this && (old_person->flags_word & PERSON_FLAG_REFERENCED) &&
                          database->keep_replaced_person(old_person);
        table->set_record_at(this, index, false);
        if (old && old != this && !kept) old->destroy(1);
        return true;
    }
    table->set_record_at(this, index, true);
    return true;
}

bool PERSON::write_person_part(vhcore::OUTPUT_STREAM& stream) const {
    if (vhcore::write_uint64(stream, flags_word) != 0) return false;
    return DATABASE_RECORD::write_to_stream(stream);
}

bool PERSON::read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    return read_person_part(stream, arguments);
}

bool PERSON::write_to_stream(vhcore::OUTPUT_STREAM& stream) const { return write_person_part(stream); }

uint8_t PERSON::get_age(const cvdate::VH_DATE& date) const {
    const cvdate::VH_DATE& birth = get_date_of_birth();
    if (birth.is_unset()) return 0;
    cvdate::VH_DATE at = date;
    if (at.is_unset()) {
        const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
        at = database ? database->get_current_date() : cvdate::VH_DATE();
    }
    if (at.is_unset()) {
        // 1 August of the season year.
        const uint16_t year = std::min<uint16_t>(cvdate::VH_DATE::today().get_year(), AGE_YEAR_CAP);
        at.set(1, 8, year, 0);
    }
    return get_whole_years_age(birth, at);
}

uint8_t get_whole_years_age(const cvdate::VH_DATE& birth, const cvdate::VH_DATE& date) {
    const int32_t years = static_cast<int32_t>(date.get_year()) - static_cast<int32_t>(birth.get_year());
    const int32_t d = static_cast<int32_t>(birth.get_day_of_year()) - static_cast<int32_t>(date.get_day_of_year());
    int32_t age = 0;
    if (d >= 2) {
        age = years - 1;
    } else if (d <= -2) {
        age = years;
    } else {
        // Near the birthday the leap days decide: compare calendar days.
        const uint8_t month = birth.get_month();
        int32_t day = birth.get_day_of_month();
        if (month == 2 && day == 29 && !cvdate::is_leap_year(date.get_year())) day = 28;
        cvdate::VH_DATE birthday;
        birthday.set(static_cast<int16_t>(day), month, date.get_year(), 0);
        age = years - (date.get_day_of_year() < birthday.get_day_of_year() ? 1 : 0);
    }
    // Ages below 0 are 0, not a wrapped byte.
    return static_cast<uint8_t>(std::clamp(age, 0, 255));
}

uint8_t PERSON::get_personality(int which) const {
    const uint8_t* bytes = const_cast<PERSON*>(this)->get_personality_bytes();
    return bytes && which >= 0 && which < ACTUAL_PERSON_BASE::PERSONALITY_COUNT ? bytes[which] : 0;
}

int32_t PERSON::get_link_count() const {
    const RELATIONSHIP_LIST* list = get_link_list_const();
    return list ? static_cast<int32_t>(list->size()) : 0;
}

RELATIONSHIP* PERSON::get_link_entry(int32_t n) {
    RELATIONSHIP_LIST* list = get_link_list();
    if (!list || n < 0 || static_cast<size_t>(n) >= list->size()) return nullptr;
    return &(*list)[static_cast<size_t>(n)];
}

const RELATIONSHIP* PERSON::get_link_entry_const(int32_t n) const { return const_cast<PERSON*>(this)->get_link_entry(n); }

int32_t PERSON::release_contract_offer(CONTRACT_OFFER* offer) {
    CONTRACT_OFFER::release(offer);
    return 0;
}

// ---- real persons

ACTUAL_PERSON_BASE::ACTUAL_PERSON_BASE() = default;
ACTUAL_PERSON_BASE::~ACTUAL_PERSON_BASE() = default;

void ACTUAL_PERSON_BASE::clean_up() { preferences.reset(); }

void ACTUAL_PERSON_BASE::change_personality(int which, int32_t amount) {
    if (which < 0 || which >= PERSONALITY_COUNT) return;
    // In int, so 20 + 120 stays 20 instead of wrapping.
    const int32_t value = static_cast<int32_t>(personality[static_cast<size_t>(which)]) + amount;
    personality[static_cast<size_t>(which)] = static_cast<uint8_t>(std::clamp(value, PERSONALITY_LOW, PERSONALITY_HIGH));
}

PERSON_PREFERENCES* ACTUAL_PERSON_BASE::get_preferences() {
    if (!preferences) preferences = std::make_unique<PERSON_PREFERENCES>();
    return preferences.get();
}

RELATIONSHIP_LIST* ACTUAL_PERSON_BASE::get_link_list() { return preferences ? &preferences->relationships : nullptr; }

void ACTUAL_PERSON_BASE::copy_from(PERSON& other) {
    flags_word = other.flags_word;
    nation = other.nation;
    second_nation = other.second_nation;
    first_name = other.first_name;
    second_name = other.second_name;
    common_name = other.common_name;
    ACTUAL_PERSON_BASE* base = other.as_actual_person_base();
    if (!base || base == this) return;
    birth_place = base->birth_place;
    date_of_birth = base->date_of_birth;
    personality = base->personality;
    ethnicity = base->ethnicity;
    language_index = base->language_index;
    hair_length = base->hair_length;
    preferences = std::move(base->preferences);
}

bool ACTUAL_PERSON_BASE::read_base_part(vhcore::INPUT_STREAM& stream, uint16_t data_version) {
    date_of_birth.read(stream);
    read_reference_by_version(stream, data_version, nation);
    read_reference_by_version(stream, data_version, second_nation);
    stream.read(personality.data(), static_cast<int64_t>(personality.size()));
    vhcore::read_uint8(stream, ethnicity);
    vhcore::read_uint8(stream, language_index);
    vhcore::read_uint8(stream, hair_length);
    if (!stream.is_good()) return false;
    // Kept within their range whatever the file says.
    for (uint8_t& value : personality) value = static_cast<uint8_t>(std::clamp<int32_t>(value, 1, 20));
    return true;
}

bool ACTUAL_PERSON_BASE::write_base_part(vhcore::OUTPUT_STREAM& stream) const {
    date_of_birth.write(stream);
    write_reference_index(stream, nation);
    write_reference_index(stream, second_nation);
    stream.write(personality.data(), static_cast<int64_t>(personality.size()));
    vhcore::write_uint8(stream, ethnicity);
    vhcore::write_uint8(stream, language_index);
    return vhcore::write_uint8(stream, hair_length) == 0;
}

bool ACTUAL_PERSON_BASE::resolve_record_references(DATABASE_BASE& database, bool, uint8_t status) {
    if (nation.holds_position()) database.resolve_nation_pointer(nation, status);
    if (second_nation.holds_position()) database.resolve_nation_pointer(second_nation, status);
    return true;
}

ACTUAL_PERSON* ACTUAL_PERSON_BASE::swap_lists_with(PERSON& other) { return other.as_actual_person(); }

PERSON* create_empty_person(int32_t person_type) {
    switch (static_cast<uint8_t>(person_type)) {
        case PERSON_TYPE_NON_PLAYER: return make_empty<ACTUAL_NON_PLAYER>();
        case PERSON_TYPE_PLAYER: return make_empty<ACTUAL_PLAYER>();
        case PERSON_TYPE_PLAYER_AND_NON_PLAYER: return make_empty<ACTUAL_PLAYER_AND_NON_PLAYER>();
        case PERSON_TYPE_OFFICIAL: return make_empty<OFFICIAL>();
        case PERSON_TYPE_RETIRED_NAME_STRINGS: return make_empty<RETIRED_PERSON_NAME_STRINGS>();
        case PERSON_TYPE_JOURNALIST: return make_empty<JOURNALIST>();
        case PERSON_TYPE_VIRTUAL_PLAYER: return make_empty<VIRTUAL_PLAYER>();
        case PERSON_TYPE_SUPPORT_STAFF: return make_empty<SUPPORT_STAFF>();
        case PERSON_TYPE_HUMAN_NON_PLAYER: return make_empty<HUMAN_NON_PLAYER>();
        case PERSON_TYPE_RETIRED_NAME_POINTERS: return make_empty<RETIRED_PERSON_NAME_POINTERS>();
        case PERSON_TYPE_BASIC: return make_empty<BASIC_PERSON>();
        case PERSON_TYPE_AGENT: return make_empty<AGENT>();
        case PERSON_TYPE_RETIRED_REMOVED_FROM_GAME: return make_empty<RETIRED_PERSON_REMOVED_FROM_GAME>();
        default: return nullptr;
    }
}

ACTUAL_PLAYER* ACTUAL_PLAYER_PARTS::as_actual_player() { return static_cast<ACTUAL_PLAYER*>(this); }

ACTUAL_NON_PLAYER* ACTUAL_NON_PLAYER_PARTS::as_non_player() { return static_cast<ACTUAL_NON_PLAYER*>(this); }

PERSON_PART* ACTUAL_PLAYER_AND_NON_PLAYER_PARTS::get_part(PERSON_PART_KIND kind) {
    if (kind == PERSON_PART_ACTUAL_PERSON || kind == PERSON_PART_PLAYER) return ACTUAL_PLAYER::get_part(kind);
    if (kind == PERSON_PART_NON_PLAYER) return ACTUAL_NON_PLAYER::get_part(kind);
    return nullptr;
}

}  // namespace db
