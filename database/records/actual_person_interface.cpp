// The one-step answers of real persons on their base fields (nations,
// languages, looks, link entries) and the actual person's sub-record
// operations.
#include <algorithm>

#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/person_records.h"
#include "database/records/small_records.h"
#include "database/records/team_records.h"
#include "generic/object/property_record.h"

namespace db {

namespace {

constexpr int32_t DEFAULT_NATION_ID = 765;
// Bit 3: a generated person; bit 25: no language unless one is stored.
constexpr uint64_t FLAG_GENERATED = uint64_t{1} << 3;
constexpr uint64_t FLAG_NO_DERIVED_LANGUAGE = uint64_t{1} << 25;
constexpr std::array<uint8_t, 4> RULE_NATION_LETTERS{'R', 'W', 'X', 'Y'};

constexpr FOUR_CHAR_CODE code(const char (&text)[5]) { return vhcore::make_four_char_code(text); }

DATABASE_TABLE_BASE* table_of(int32_t type) {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    return database ? database->get_table(static_cast<uint32_t>(type)) : nullptr;
}

int target_kind_rank(uint8_t kind) {
    switch (kind) {
        case RECORD_TYPE_CLUB: return 0;
        case RECORD_TYPE_COMP: return 1;
        case RECORD_TYPE_NATION: return 2;
        case RECORD_TYPE_CONTINENT: return 3;
        default: return 4;
    }
}

}  // namespace

void ACTUAL_PERSON_BASE::set_defaults() {
    DATABASE_TABLE_BASE* nations = table_of(RECORD_TYPE_NATION);
    nation.set(nations ? nations->find_by_id(DEFAULT_NATION_ID) : nullptr);
}

DATABASE_RECORD* ACTUAL_PERSON_BASE::get_nation_for_rules() const {
    if (const RELATIONSHIP_LIST* list = get_link_list_const()) {
        for (const RELATIONSHIP& entry : *list) {
            if (entry.target_type() == RELATIONSHIP::TARGET_NATION && entry.kind() == LINK_FURTHER_NATIONALITY &&
                entry.record &&
                std::find(RULE_NATION_LETTERS.begin(), RULE_NATION_LETTERS.end(), entry.info()) !=
                    RULE_NATION_LETTERS.end())
                return entry.record;
        }
    }
    return get_main_nation();
}

DATABASE_RECORD* ACTUAL_PERSON_BASE::get_second_nation() const { return get_nationality(1); }

int32_t ACTUAL_PERSON_BASE::get_nationality_count() const {
    const RELATIONSHIP_LIST* list = get_link_list_const();
    if (!list) return 1;
    return 1 + static_cast<int32_t>(std::count_if(list->begin(), list->end(), [](const RELATIONSHIP& entry) {
               return entry.kind() == LINK_FURTHER_NATIONALITY;
           }));
}

DATABASE_RECORD* ACTUAL_PERSON_BASE::get_nationality(int32_t n) const {
    if (n == 0) return get_main_nation();
    const RELATIONSHIP_LIST* list = get_link_list_const();
    if (!list || n < 0) return nullptr;
    int32_t seen = 0;
    for (const RELATIONSHIP& entry : *list)
        if (entry.kind() == LINK_FURTHER_NATIONALITY && ++seen == n) return entry.record;
    return nullptr;
}

DATABASE_RECORD* ACTUAL_PERSON_BASE::get_language() const {
    if (language_index != LANGUAGE_DERIVED) {
        const DATABASE_TABLE_BASE* languages = table_of(RECORD_TYPE_LANGUAGE);
        return languages && language_index < languages->get_count() ? languages->get_record(language_index) : nullptr;
    }
    if (flags_word & FLAG_NO_DERIVED_LANGUAGE) return nullptr;
    const auto* city = dynamic_cast<const CITY*>(birth_place);
    if (city && city->language.get()) return city->language.get();
    const auto* city_nation = city ? dynamic_cast<const NATION*>(city->nation.get()) : nullptr;
    const auto* own = city_nation ? city_nation : dynamic_cast<const NATION*>(get_main_nation());
    if (!own || own->languages.empty()) return nullptr;
    return own->languages.front().language;
}

uint8_t ACTUAL_PERSON_BASE::get_hair_length(bool ask_unset) const {
    if (hair_length != HAIR_LENGTH_DERIVED) return hair_length;
    if (!(flags_word & FLAG_GENERATED)) return ask_unset ? HAIR_LENGTH_DERIVED : 1;
    const int32_t remainder = unique_id % 30;
    return remainder < 18 ? 1 : remainder > 26 ? 3 : 2;
}

int32_t ACTUAL_PERSON_BASE::get_link_level(const DATABASE_RECORD* record, uint8_t kind) const {
    if (const RELATIONSHIP_LIST* list = get_link_list_const())
        for (const RELATIONSHIP& entry : *list)
            if (entry.record == record && entry.kind() == kind) return entry.signed_level();
    return 0;
}

int32_t ACTUAL_PERSON_BASE::get_link_level_kind_1(const DATABASE_RECORD* record, uint8_t* reason, uint8_t* info) const {
    if (const RELATIONSHIP_LIST* list = get_link_list_const()) {
        for (const RELATIONSHIP& entry : *list) {
            if (entry.record != record || entry.kind() != RELATIONSHIP::KIND_FAVOURED_PERSON) continue;
            if (reason) *reason = entry.reason();
            if (info) *info = entry.info();
            return entry.signed_level();
        }
    }
    if (reason) *reason = 7;
    return 0;
}

int32_t ACTUAL_PERSON_BASE::get_opinion(const DATABASE_RECORD* record, uint8_t positive, uint8_t negative) const {
    if (const RELATIONSHIP_LIST* list = get_link_list_const()) {
        for (const RELATIONSHIP& entry : *list) {
            if (entry.record != record) continue;
            if (entry.kind() == positive) return entry.signed_level();
            if (entry.kind() == negative) return -entry.signed_level();
        }
    }
    return 0;
}

CAREER_PLAN& ACTUAL_PERSON::add_career_plan() {
    if (!career_plans) career_plans = std::make_unique<std::vector<std::unique_ptr<CAREER_PLAN>>>();
    career_plans->push_back(std::make_unique<CAREER_PLAN>());
    CAREER_PLAN* added = career_plans->back().get();
    std::stable_sort(career_plans->begin(), career_plans->end(), [](const auto& a, const auto& b) {
        return target_kind_rank(a->target_kind) < target_kind_rank(b->target_kind);
    });
    return *added;
}

void PERSON_LANGUAGE_LINK::get_property_codes(vhcore::TYPED_LIST& out) {
    for (const FOUR_CHAR_CODE listed : {code("lang"), code("prof"), code("csln"), code("proe")})
        out.push_back_moved(vhcore::TYPED_VALUE(static_cast<unsigned>(listed)));
}

bool PERSON_LANGUAGE_LINK::get_property(FOUR_CHAR_CODE property, vhcore::TYPED_VALUE& out) const {
    const auto signed_level = static_cast<int8_t>(level);
    switch (property) {
        case code("lang"): {
            const DATABASE_RECORD* record = language.get();
            if (!record) {
                out = vhcore::TYPED_VALUE();
                return true;
            }
            return typed_value_set_record_key(get_record_key_of(record), code("lang"), out);
        }
        case code("prof"):
            out = signed_level < 0 ? vhcore::TYPED_VALUE() : vhcore::TYPED_VALUE(static_cast<int>(signed_level));
            return true;
        case code("csln"):
            out = vhcore::TYPED_VALUE(level == 255);
            return true;
        case code("proe"): {
            if (signed_level < 0) {
                out = vhcore::TYPED_VALUE();
                return true;
            }
            out = vhcore::TYPED_VALUE(signed_level >= 7 ? 2 : signed_level >= 5 ? 3 : signed_level >= 2 ? 4 : 5);
            return true;
        }
        default: return false;
    }
}

}  // namespace db
