#include "database/records/team_records.h"

#include <algorithm>

#include "database/records/comp_records.h"
#include "database/records/database.h"
#include "database/records/database_table.h"
#include "generic/streams/stream_values.h"

namespace db {

TEAM_CONTAINER_IN_GAME_DATA::~TEAM_CONTAINER_IN_GAME_DATA() {
    for (TRANSFER_INFO* info : infos)
        if (info) info->destroy(1);
    for (TEAM_KIT_FOR_YEAR* kit : kits) free_to_pool(kit);
}

void TEAM_CONTAINER_IN_GAME_DATA::add_kit_copy(const TEAM_KIT_FOR_YEAR& kit) {
    TEAM_KIT_FOR_YEAR* copy = allocate_record<TEAM_KIT_FOR_YEAR>();
    *copy = kit;
    kits.push_back(copy);
}

int16_t TEAM_CONTAINER::get_first_team_reputation() const {
    const TEAM_BASE* team = get_first_team();
    return team ? team->reputation : 1500;
}

TEAM_BASE* TEAM_CONTAINER::get_team_of_type(uint8_t type) const {
    for (TEAM_BASE* team : teams)
        if (team && team->team_type == type) return team;
    return nullptr;
}

bool TEAM_CONTAINER::read_in_game_data(TEAM_CONTAINER* container, vhcore::INPUT_STREAM& stream, bool flag) {
    (void)flag;
    // Only the container's part, whatever kind of container it is.
    if (container) container->TEAM_CONTAINER::create_in_game_data();
    return stream.is_good();
}

bool TEAM_CONTAINER::write_in_game_data(const TEAM_CONTAINER& container, vhcore::OUTPUT_STREAM& stream) {
    (void)container;
    return stream.is_good();
}

void CLUB::clean_up() {
    club_in_game_data.reset();
    TEAM_CONTAINER::clean_up();
    finance.reset();
    links.clear();
    links.shrink_to_fit();
    for (CLUB_REGIONAL_DIVISION* entry : regional_divisions) free_to_pool(entry);
    regional_divisions.clear();
    regional_divisions.shrink_to_fit();
}

void CLUB::add_regional_division(const CLUB_REGIONAL_DIVISION& entry) {
    CLUB_REGIONAL_DIVISION* copy = allocate_record<CLUB_REGIONAL_DIVISION>();
    *copy = entry;
    regional_divisions.push_back(copy);
}

void CLUB::add_regional_division_at_level(const COMP& comp) {
    for (const CLUB_REGIONAL_DIVISION* entry : regional_divisions)
        if (entry->level == comp.level) return;
    const int32_t original = comp.random_id != 0 ? comp.random_id : comp.unique_id;
    add_regional_division({comp.unique_id, original, 0, comp.level});
}

bool CLUB::find_entry_by_id(int32_t comp_unique_id) const {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    const DATABASE_TABLE_BASE* comps = database ? database->get_table(RECORD_TYPE_COMP) : nullptr;
    const DATABASE_RECORD* comp = comps ? const_cast<DATABASE_TABLE_BASE*>(comps)->find_by_id(comp_unique_id) : nullptr;
    const int32_t original = comp && comp->random_id != 0 ? comp->random_id : comp_unique_id;
    for (const CLUB_REGIONAL_DIVISION* entry : regional_divisions)
        if (entry->comp_unique_id == comp_unique_id && entry->comp_original_id == original) return true;
    const TEAM_BASE* first = get_first_team();
    return first && first->other_division && first->other_division->unique_id == comp_unique_id;
}

bool CLUB::read_in_game_data(CLUB* club, vhcore::INPUT_STREAM& stream, bool flag) {
    (void)flag;
    if (club) club->create_in_game_data();
    return stream.is_good();
}

bool CLUB::write_in_game_data(const CLUB& club, vhcore::OUTPUT_STREAM& stream) {
    (void)club;
    return stream.is_good();
}

bool LEAGUE_BODY_CLUB::read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    int32_t position = -1;
    vhcore::read_int32(stream, position);
    vhcore::read_uint8(stream, body_byte);
    if (!stream.is_good()) return false;
    comp = RECORD_FIELD::stored_position(position);
    return CLUB::read_from_stream(stream, arguments);
}

bool LEAGUE_BODY_CLUB::write_to_stream(vhcore::OUTPUT_STREAM& stream) const {
    const DATABASE_RECORD* target = comp.get();
    const int32_t position = comp.holds_position() ? comp.get_position() : target ? target->table_index : -1;
    vhcore::write_int32(stream, position);
    if (vhcore::write_uint8(stream, body_byte) != 0) return false;
    return CLUB::write_to_stream(stream);
}

bool LEAGUE_BODY_CLUB::resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) {
    database.resolve_comp_pointer(comp, status);
    return CLUB::resolve_record_references(database, server, status);
}

bool TEAM_BASE::read_in_game_data(TEAM_BASE* team, vhcore::INPUT_STREAM& stream, bool flag) {
    (void)team;
    (void)flag;
    return stream.is_good();
}

bool TEAM_BASE::write_in_game_data(const TEAM_BASE& team, vhcore::OUTPUT_STREAM& stream) {
    (void)team;
    return stream.is_good();
}

}  // namespace db
