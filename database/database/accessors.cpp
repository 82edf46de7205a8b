#include "database/database/accessors.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

#include "database/database/database.h"
#include "database/host/database_host.h"
#include "database/records/record_keys.h"
#include "generic/translation/translation_manager.h"

namespace db {

namespace {

constexpr uint32_t LINK_PROTECTED = 1u << 30;

template <class T>
T* by_index(int32_t type, int32_t index) {
    if (index < 0) return nullptr;
    DATABASE* database = DATABASE::get_instance_pointer();
    return database ? dynamic_cast<T*>(record_at_table_index(index, database->get_table(type))) : nullptr;
}

template <class T>
T* by_id(int32_t type, int32_t unique_id) {
    if (unique_id == -1) return nullptr;
    DATABASE* database = DATABASE::get_instance_pointer();
    DATABASE_TABLE<T>* table = database ? database->typed_table<T>(type) : nullptr;
    return table ? table->find_typed_by_id(unique_id) : nullptr;
}

template <class T>
const std::vector<T*>& list_of(int32_t type) {
    static const std::vector<T*> none;
    DATABASE* database = DATABASE::get_instance_pointer();
    DATABASE_TABLE<T>* table = database ? database->typed_table<T>(type) : nullptr;
    return table ? table->records() : none;
}

void erase_from(std::vector<CLUB_LINK*>& links, const CLUB_LINK* link) {
    links.erase(std::remove(links.begin(), links.end(), link), links.end());
}

void take_out_of_clubs(CLUB_LINK* link) {
    for (const RECORD_FIELD* field : {&link->first_club, &link->second_club})
        if (auto* club = dynamic_cast<CLUB*>(field->get())) erase_from(club->links, link);
}

}  // namespace

CLUB* get_club_by_index(int32_t index) { return by_index<CLUB>(RECORD_TYPE_CLUB, index); }
INJURY* get_injury_by_index(int32_t index) { return by_index<INJURY>(RECORD_TYPE_INJURY, index); }
REGION* get_region_by_index(int32_t index) { return by_index<REGION>(RECORD_TYPE_REGION, index); }
WEATHER* get_weather_by_index(int32_t index) { return by_index<WEATHER>(RECORD_TYPE_WEATHER, index); }

AWARD* get_award_by_id(int32_t unique_id) { return by_id<AWARD>(RECORD_TYPE_AWARD, unique_id); }
CITY* get_city_by_id(int32_t unique_id) { return by_id<CITY>(RECORD_TYPE_CITY, unique_id); }
FIXTURE_NAME* get_fixture_name_by_id(int32_t unique_id) {
    DATABASE* database = DATABASE::get_instance_pointer();
    if (!database) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(database->fixture_name_lock);
    return by_id<FIXTURE_NAME>(RECORD_TYPE_FIXTURE_NAME, unique_id);
}
CURRENCY_RECORD* get_currency_by_id(int32_t unique_id) {
    return by_id<CURRENCY_RECORD>(RECORD_TYPE_CURRENCY, unique_id);
}
INJURY* get_injury_by_id(int32_t unique_id) { return by_id<INJURY>(RECORD_TYPE_INJURY, unique_id); }
LOCAL_REGION* get_local_region_by_id(int32_t unique_id) {
    return by_id<LOCAL_REGION>(RECORD_TYPE_LOCAL_REGION, unique_id);
}
REGION* get_region_by_id(int32_t unique_id) { return by_id<REGION>(RECORD_TYPE_REGION, unique_id); }
STADIUM* get_stadium_by_id(int32_t unique_id) { return by_id<STADIUM>(RECORD_TYPE_STADIUM, unique_id); }
WEATHER* get_weather_by_id(int32_t unique_id) { return by_id<WEATHER>(RECORD_TYPE_WEATHER, unique_id); }

size_t get_player_count() {
    const DATABASE* database = DATABASE::get_instance_pointer();
    return database ? database->record_lists[ROLE_LIST_PLAYERS].size() : 0;
}

PERSON_PART* get_player_at(size_t position) {
    const DATABASE* database = DATABASE::get_instance_pointer();
    if (!database) return nullptr;
    const std::vector<PERSON_PART*>& players = database->record_lists[ROLE_LIST_PLAYERS];
    return position < players.size() ? players[position] : nullptr;
}

size_t get_injury_count() { return get_injury_list().size(); }
const std::vector<INJURY*>& get_injury_list() { return list_of<INJURY>(RECORD_TYPE_INJURY); }
const std::vector<REGION*>& get_region_list() { return list_of<REGION>(RECORD_TYPE_REGION); }

DATABASE_RECORD* get_app_database_record() {
    DATABASE* database = DATABASE::get_instance_pointer();
    DATABASE_TABLE_BASE* table = database ? database->get_table(RECORD_TYPE_APP_DATABASE_RECORD) : nullptr;
    if (!table) return nullptr;
    if (!is_direct_indexing() && table->get_active_count() > 0) return table->get_active_record(0);
    return table->get_count() > 0 ? table->get_record(0) : nullptr;
}

void remove_club_link(CLUB_LINK* link, bool free) {
    DATABASE* database = DATABASE::get_instance_pointer();
    if (!link || !database) return;
    if (link->is_parent_link() && host().is_game_started()) return;
    take_out_of_clubs(link);
    std::vector<CLUB_LINK*>& listed = database->club_links.entries;
    const bool was_listed = std::find(listed.begin(), listed.end(), link) != listed.end();
    erase_from(listed, link);
    if (free && was_listed) link->destroy();
}

void remove_link_between_clubs(const CLUB* club, const CLUB* linked_club, bool force) {
    DATABASE* database = DATABASE::get_instance_pointer();
    if (!database || !club || !linked_club) return;
    std::vector<CLUB_LINK*>& listed = database->club_links.entries;
    for (auto at = listed.begin(); at != listed.end(); ++at) {
        CLUB_LINK* link = *at;
        if (link->first_club.get() != club || link->second_club.get() != linked_club) continue;
        const bool is_protected = link->kind == 17 || link->kind == 24 || (link->flags & LINK_PROTECTED) != 0;
        if (is_protected && !force) continue;
        if (link->is_parent_link() && host().is_game_started()) return;
        take_out_of_clubs(link);
        listed.erase(at);
        link->destroy();
        return;
    }
}

vhcore::STRING& get_record_type_name(vhcore::STRING& out, int32_t record_type) {
    static constexpr std::array<std::pair<int32_t, uint32_t>, 18> NAME_TEXTS = {{
        {RECORD_TYPE_AWARD, 229368},       {RECORD_TYPE_PERSON, 229365},     {RECORD_TYPE_CITY, 293573},
        {RECORD_TYPE_CLUB, 229361},        {RECORD_TYPE_CONTINENT, 293575},  {RECORD_TYPE_INJURY, 293576},
        {RECORD_TYPE_MEDIA_SOURCE, 293579}, {RECORD_TYPE_LANGUAGE, 293577},  {RECORD_TYPE_NATION, 293580},
        {RECORD_TYPE_DERBY, 312917},       {RECORD_TYPE_STADIUM, 293581},    {RECORD_TYPE_STAGE_NAME, 293582},
        {RECORD_TYPE_TEAM, 229362},        {RECORD_TYPE_COMP, 293574},       {RECORD_TYPE_PLAYER_TYPE, 301252},
        {RECORD_TYPE_CURRENCY, 314583},    {RECORD_TYPE_LOCAL_REGION, 293578}, {RECORD_TYPE_AGREEMENT, 306819},
    }};
    out = vhcore::STRING();
    vhtranslation::TRANSLATION_MANAGER* manager = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return out;
    for (const auto& [type, text_id] : NAME_TEXTS) {
        if (type != record_type) continue;
        out = manager->get_translation(text_id).get_string(false);
        break;
    }
    return out;
}

}  // namespace db
