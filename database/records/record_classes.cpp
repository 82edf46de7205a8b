#include "database/records/record_classes.h"

#include <algorithm>
#include <memory>

#include "database/records/database.h"
#include "database/records/human_part.h"

namespace db {

using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

template <class T>
std::unique_ptr<DATABASE_TABLE_BASE> make_table(int32_t record_type) {
    return std::make_unique<DATABASE_TABLE<T>>(record_type, 0);
}

std::unique_ptr<DATABASE_TABLE_BASE> make_person_table(int32_t record_type) {
    auto table = std::make_unique<DATABASE_TABLE<PERSON>>(record_type, 0);
    table->reserve(165000);
    return table;
}

template <class T>
DATABASE_RECORD* make_record() {
    return T::create();
}

// The table of type `type` of class T, with a factory for any class byte.
template <class T>
void register_class(int32_t type) {
    register_table_type(type, &make_table<T>);
    register_record_factory(type, -1, &make_record<T>);
}

template <class T>
bool get_from_value(T*& out, const TYPED_VALUE& value, FOUR_CHAR_CODE code, int32_t type) {
    out = nullptr;
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    DATABASE_TABLE_BASE* table = database ? database->get_table(static_cast<uint32_t>(type)) : nullptr;
    if (table) out = dynamic_cast<T*>(table->find_by_key(typed_value_get_record_key(value, code)));
    return true;
}

int32_t continent_weight(int32_t unique_id) {
    static constexpr int32_t weights[] = {4000, 4000, 10000, 4000, 500, 9000};
    return unique_id >= 1 && unique_id <= 6 ? weights[unique_id - 1] : 500;
}

int32_t person_weight(const DATABASE_RECORD& record) {
    const auto* person = dynamic_cast<const PERSON*>(&record);
    if (!person) return 0;
    if (const ACTUAL_PLAYER* player = person->get_player_part()) return player->get_current_reputation();
    int32_t reputation = 0;
    return person->get_staff_reputation(reputation) ? reputation : 0;
}

int32_t container_weight(const DATABASE_RECORD& record) {
    const auto* container = dynamic_cast<const TEAM_CONTAINER*>(&record);
    return container ? container->get_first_team_reputation() : 1500;
}

}  // namespace

void register_record_classes() {
    register_class<AWARD>(0);
    register_table_type(RECORD_TYPE_PERSON, &make_person_table);
    register_record_factory(RECORD_TYPE_PERSON, BASIC_PERSON::spec.class_byte, &make_record<BASIC_PERSON>);
    register_record_factory(RECORD_TYPE_PERSON, ACTUAL_PLAYER::spec.class_byte, &make_record<ACTUAL_PLAYER>);
    // The players' own table shares type 1; get_table(1) answers the person table.
    register_table_type(ACTUAL_PLAYER_TABLE_SLOT, &make_table<ACTUAL_PLAYER>);
    register_class<CITY>(2);
    // Colours have no table; the factory makes them all the same.
    register_record_factory(RECORD_TYPE_RGB_COLOUR, -1, &make_record<RGB_COLOUR>);
    register_table_type(RECORD_TYPE_CLUB, &make_table<CLUB>);
    register_record_factory(RECORD_TYPE_CLUB, 0, &make_record<CLUB>);
    register_record_factory(RECORD_TYPE_CLUB, LEAGUE_BODY_CLUB::spec.class_byte, &make_record<LEAGUE_BODY_CLUB>);
    register_class<CONTINENT>(5);
    register_class<INJURY>(6);
    register_class<MEDIA_SOURCE>(7);
    register_class<LANGUAGE>(8);
    register_class<NATION>(9);
    register_class<STARTING_AWARD_HISTORY>(12);
    register_class<PLAYING_HISTORY>(14);
    register_class<DERBY>(18);
    register_class<REGION>(19);
    register_class<STADIUM>(21);
    register_class<STADIUM_CHANGE>(22);
    register_class<STAGE_NAME>(23);
    register_table_type(RECORD_TYPE_TEAM, &make_table<TEAM_BASE>);
    register_record_factory(RECORD_TYPE_TEAM, TEAM_BASE::spec.class_byte, &make_record<TEAM_BASE>);
    register_record_factory(RECORD_TYPE_TEAM, TEAM::spec.class_byte, &make_record<TEAM>);
    register_record_factory(RECORD_TYPE_TEAM, NATIONAL_TEAM::spec.class_byte, &make_record<NATIONAL_TEAM>);
    register_class<COMP>(25);
    register_class<COMP_HISTORY_RECORD>(26);
    register_class<WEATHER>(27);
    register_class<STARTING_LOAN>(29);
    register_class<STARTING_INJURY>(30);
    register_class<STARTING_CONFIDENCE>(31);
    register_class<STARTING_FUTURE_TRANSFER>(32);
    register_class<STARTING_CLUB_DEBT>(33);
    register_class<STARTING_TEAM_CUP_HISTORY>(34);
    register_class<PLAYER_TYPE>(35);
    register_class<STARTING_MANAGER_HOF_RECORD>(36);
    register_class<STARTING_TEAM_LEAGUE_HISTORY>(37);
    register_class<STARTING_BAN>(38);
    register_class<STARTING_AVERAGE_POINTS>(39);
    register_class<CURRENCY_RECORD>(41);
    register_class<STARTING_RETIREMENT>(42);
    register_class<STARTING_MONTHLY_INSTALLMENT>(43);
    register_class<NON_PLAYING_HISTORY>(44);
    register_class<STARTING_RECORD>(45);
    register_class<STARTING_DRAFT_TRANSFER>(46);
    register_class<LOCAL_REGION>(47);
    register_class<STARTING_RECORD>(48);
    register_class<STARTING_PERSON_HISTORY>(49);
    register_class<STARTING_MLS_TRADED_SLOT>(50);
    register_class<STARTING_MLS_GENERAL_ALLOCATION_MONEY>(51);
    register_class<STARTING_PLAYER_HAPPINESS>(52);
    register_class<GAME_DATABASE_RECORD>(54);
    register_class<APP_DATABASE_RECORD>(55);
    register_class<AGREEMENT>(56);
    register_class<FIXTURE_NAME>(57);
    register_class<STARTING_WEEKLY_WAGE_CONTRIBUTION>(58);
    register_class<STARTING_MEDIA_EXPECTATIONS>(59);
    register_class<STARTING_MLS_TARGETED_ALLOCATION_MONEY>(60);
    register_class<STARTING_ITALIAN_SERIE_A_CLUB_THAT_FREED_UP_NON_EU_SLOT>(61);
    register_class<STARTING_RESERVE_TEAM>(62);
    register_class<STARTING_ITALIAN_SERIE_A_CLUB_NON_EU_SLOTS_NUMBER>(63);
    register_class<STARTING_CLUB_STAFF_JOB_STATUS>(64);
    for (const int32_t type : {65, 67, 68, 69}) register_class<STARTING_NEWGEN_PARAMETER>(type);
    register_class<STARTING_CLUB_TRANSFER_PREFERENCE>(66);
    register_class<STARTING_VISION_OBJECTIVE>(70);
    // The removed-record table answers type 28 and reads its records as -1.
    register_table_type(RECORD_TYPE_REMOVED_RECORD, &make_table<REMOVED_RECORD>);
    register_record_factory(RECORD_TYPE_NONE, -1, &make_record<REMOVED_RECORD>);
    vhcore::PERSISTENT_CLASS_INFO::register_class(EXTERN_HUMAN_NON_PLAYER::class_info());
}

int16_t get_record_sort_weight(const DATABASE_RECORD* record) {
    if (!record) return 0;
    int32_t weight = 0;
    switch (record->get_record_type()) {
        case RECORD_TYPE_AWARD:
            if (const auto* award = dynamic_cast<const AWARD*>(record)) weight = 500 * award->reputation;
            break;
        case RECORD_TYPE_PERSON:
            weight = person_weight(*record);
            break;
        case RECORD_TYPE_CLUB:
        case RECORD_TYPE_NATION:
            weight = container_weight(*record);
            break;
        case RECORD_TYPE_CONTINENT:
            weight = continent_weight(record->unique_id);
            break;
        case RECORD_TYPE_MEDIA_SOURCE:
        case RECORD_TYPE_LANGUAGE:
            weight = 1;
            break;
        case RECORD_TYPE_STADIUM:
            if (const auto* stadium = dynamic_cast<const STADIUM*>(record))
                weight = std::max(stadium->capacity, 0) / 5;
            break;
        case RECORD_TYPE_TEAM:
            if (const auto* team = dynamic_cast<const TEAM*>(record)) weight = team->reputation;
            break;
        case RECORD_TYPE_COMP:
            if (const auto* comp = dynamic_cast<const COMP*>(record)) weight = 50 * comp->reputation;
            break;
        default:
            break;
    }
    // Large reputations would wrap in 16 bits and sort the best records last.
    return static_cast<int16_t>(std::clamp<int32_t>(weight, INT16_MIN, INT16_MAX));
}

bool compare_records_by_weight(const DATABASE_RECORD* a, const DATABASE_RECORD* b) {
    return get_record_sort_weight(a) > get_record_sort_weight(b);
}

bool set_award_value(const DATABASE_RECORD* r, TYPED_VALUE& out) {
    return typed_value_set_record(r, make_four_char_code("awrd"), out);
}
bool set_city_value(const DATABASE_RECORD* r, TYPED_VALUE& out) {
    return typed_value_set_record(r, make_four_char_code("city"), out);
}
bool set_club_value(const DATABASE_RECORD* r, TYPED_VALUE& out) {
    return typed_value_set_record(r, make_four_char_code("Cclu"), out);
}
bool set_comp_value(const DATABASE_RECORD* r, TYPED_VALUE& out) {
    return typed_value_set_record(r, make_four_char_code("comp"), out);
}
bool set_continent_value(const DATABASE_RECORD* r, TYPED_VALUE& out) {
    return typed_value_set_record(r, make_four_char_code("cont"), out);
}
bool set_currency_value(const DATABASE_RECORD* r, TYPED_VALUE& out) {
    return typed_value_set_record(r, make_four_char_code("curr"), out);
}
bool set_injury_value(const DATABASE_RECORD* r, TYPED_VALUE& out) {
    return typed_value_set_record(r, make_four_char_code("injr"), out);
}
bool set_language_value(const DATABASE_RECORD* r, TYPED_VALUE& out) {
    return typed_value_set_record(r, make_four_char_code("lang"), out);
}
bool set_local_region_value(const DATABASE_RECORD* r, TYPED_VALUE& out) {
    return typed_value_set_record(r, make_four_char_code("lcrg"), out);
}
bool set_media_source_value(const DATABASE_RECORD* r, TYPED_VALUE& out) {
    return typed_value_set_record(r, make_four_char_code("MedS"), out);
}
bool set_region_value(const DATABASE_RECORD* r, TYPED_VALUE& out) {
    return typed_value_set_record(r, make_four_char_code("regi"), out);
}
bool set_stadium_value(const DATABASE_RECORD* r, TYPED_VALUE& out) {
    return typed_value_set_record(r, make_four_char_code("stad"), out);
}
bool set_stage_name_value(const DATABASE_RECORD* r, TYPED_VALUE& out) {
    return typed_value_set_record(r, make_four_char_code("stgn"), out);
}
bool set_agreement_value(const DATABASE_RECORD* r, TYPED_VALUE& out) {
    return typed_value_set_record(r, make_four_char_code("agrm"), out);
}
bool set_weather_value(const DATABASE_RECORD* r, TYPED_VALUE& out) {
    return typed_value_set_record(r, make_four_char_code("wthr"), out);
}

bool get_city_from_value(CITY*& out, const TYPED_VALUE& value) {
    return get_from_value(out, value, make_four_char_code("city"), RECORD_TYPE_CITY);
}
bool get_club_from_value(CLUB*& out, const TYPED_VALUE& value) {
    return get_from_value(out, value, make_four_char_code("Cclu"), RECORD_TYPE_CLUB);
}
bool get_continent_from_value(CONTINENT*& out, const TYPED_VALUE& value) {
    return get_from_value(out, value, make_four_char_code("cont"), RECORD_TYPE_CONTINENT);
}
bool get_currency_from_value(CURRENCY_RECORD*& out, const TYPED_VALUE& value) {
    return get_from_value(out, value, make_four_char_code("curr"), RECORD_TYPE_CURRENCY);
}
bool get_language_from_value(LANGUAGE*& out, const TYPED_VALUE& value) {
    return get_from_value(out, value, make_four_char_code("lang"), RECORD_TYPE_LANGUAGE);
}
bool get_nation_from_value(NATION*& out, const TYPED_VALUE& value) {
    return get_from_value(out, value, make_four_char_code("Nnat"), RECORD_TYPE_NATION);
}
bool get_region_from_value(REGION*& out, const TYPED_VALUE& value) {
    return get_from_value(out, value, make_four_char_code("regi"), RECORD_TYPE_REGION);
}
bool get_stadium_from_value(STADIUM*& out, const TYPED_VALUE& value) {
    return get_from_value(out, value, make_four_char_code("stad"), RECORD_TYPE_STADIUM);
}

}  // namespace db
