#include <algorithm>

#include "database/database/database.h"
#include "database/database/lookups.h"
#include "generic/object/symbol.h"
#include "generic/xml/record_parser.h"

namespace db {

namespace {

using vhcore::make_four_char_code;

const vhcore::STRING& text_or_empty(const vhcore::STRING* text) {
    static const vhcore::STRING empty;
    return text ? *text : empty;
}

bool matches(const RECORD_FIELD& field, const DATABASE_RECORD* wanted) { return !wanted || field.get() == wanted; }

// Kinds 17 and 24 and links flagged with bit 13 or 30 are never updated.
bool is_updatable_link(const CLUB_LINK& link) {
    if (link.kind == 17 || link.kind == 24) return false;
    return (link.flags & ((1u << 13) | (1u << 30))) == 0;
}

bool joins(const CLUB_LINK& link, const CLUB* a, const CLUB* b) {
    const DATABASE_RECORD* first = link.first_club.get();
    const DATABASE_RECORD* second = link.second_club.get();
    return (first == a && second == b) || (first == b && second == a);
}

DATABASE_RECORD* contract_club_of(const DATABASE_RECORD* person) {
    const auto* as_person = dynamic_cast<const PERSON*>(person);
    return as_person ? as_person->get_contract_club() : nullptr;
}

void remove_by_swap(std::vector<PERSON_PART*>& list, PERSON_PART* part) {
    const auto found = std::find(list.begin(), list.end(), part);
    if (found == list.end()) return;
    *found = list.back();
    list.pop_back();
}

}  // namespace

void PERSON_NAME_LIST::clear() {
    for (PERSON_NAME* entry : entries) {
        if (!entry) continue;
        entry->text.clear();
        free_to_pool(entry);
    }
    entries.clear();
    flag = 0;
    count = 0;
}

bool MANAGER_PLAYER_PREFERENCE::is_valid() const {
    const DATABASE_RECORD* entry_club = club.get();
    if (contract_club_of(manager.get()) != entry_club || contract_club_of(player.get()) != entry_club) return false;
    return date >= get_current_game_date();
}

void DATABASE::add_new_person(PERSON* person) {
    if (!person) return;
    add_person_to_role_lists(person);
    DATABASE_TABLE<PERSON>* persons = person_table();
    if (!persons) return;
    if (person->unique_id == -1) person->unique_id = persons->get_highest_unique_id() + 1;
    persons->append_record_flagged(person, true);
}

void DATABASE::add_future_regen(std::unique_ptr<FANTASY_DRAFT_FUTURE_REGEN> regen) {
    if (regen) future_regens.push_back(std::move(regen));
}

FANTASY_DRAFT_FUTURE_REGEN* DATABASE::find_future_regen(const vhcore::STRING* first, const vhcore::STRING* second,
                                                        const vhcore::STRING* common,
                                                        const cvdate::VH_DATE& date) const {
    const std::array<const vhcore::STRING*, 3> names = {first, second, common};
    for (const auto& regen : future_regens) {
        bool same = true;
        for (size_t i = 0; i < names.size() && same; ++i) same = regen->names[i] == text_or_empty(names[i]);
        if (!same || regen->birth_year != date.get_year()) continue;
        if (regen->birth_month == date.get_month() && regen->birth_day == date.get_day_of_month()) return regen.get();
    }
    return nullptr;
}

bool DATABASE::is_beta_database() const {
    vhcore::FILE_ITEM* folder = database_folder.get();
    if (!folder) return false;
    const vhcore::FILE_ITEM_REFERENCE description = folder->get_child(folder->get_name(), vhcore::SYMBOL::intern(".xml"));
    if (!description) return false;
    vhxml::RECORD_PARSER parser;
    if (!parser.parse_file(description.get())) return false;
    return parser.result.get_bool(make_four_char_code("beta"));
}

PERSON_NAME* DATABASE::add_person_name(int32_t kind, const vhcore::STRING& name, int32_t nation_position,
                                       int32_t second_nation_position, uint8_t value, uint8_t flag) {
    if (name.is_empty() || kind < 0 || kind >= static_cast<int32_t>(person_name_lists.size())) return nullptr;
    PERSON_NAME_LIST& list = person_name_lists[static_cast<size_t>(kind)];
    PERSON_NAME* entry = allocate_record<PERSON_NAME>();
    entry->text = name;
    entry->position = static_cast<int32_t>(list.entries.size());
    entry->nation_position = nation_position;
    entry->second_nation_position = second_nation_position;
    entry->count = 1;
    entry->flags = static_cast<uint8_t>(flag << 2);
    entry->value = value;
    list.entries.push_back(entry);
    ++list.count;
    return entry;
}

STADIUM_CHANGE* DATABASE::create_stadium_change(int32_t team_id, int32_t old_stadium_id, int32_t new_stadium_id,
                                                const cvdate::VH_DATE& change_date,
                                                const cvdate::VH_DATE& second_date, int32_t attendance,
                                                int32_t second_figure, int32_t further_stadium_id) {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STADIUM_CHANGE);
    if (!table) return nullptr;
    DATABASE_TABLE_BASE* stadiums = get_table(RECORD_TYPE_STADIUM);
    auto stadium = [stadiums](int32_t id) { return stadiums && id != -1 ? stadiums->find_by_id(id) : nullptr; };
    STADIUM_CHANGE* change = STADIUM_CHANGE::create();
    change->team = find_team_by_id(team_id);
    change->old_stadium = stadium(old_stadium_id);
    change->new_stadium = stadium(new_stadium_id);
    change->further_stadium = stadium(further_stadium_id);
    change->change_date = change_date;
    change->second_date = second_date;
    change->attendance = attendance;
    change->second_figure = second_figure;
    change->unique_id = table->get_highest_unique_id() + 1;
    table->append_record_flagged(change, true);
    return change;
}

void DATABASE::remove_stadium_change_at(int32_t position) {
    if (DATABASE_TABLE<STADIUM_CHANGE>* table = typed_table<STADIUM_CHANGE>(RECORD_TYPE_STADIUM_CHANGE))
        table->erase_record_at(position);
}

DATABASE_RECORD* DATABASE::find_stage_name(int32_t unique_id) const {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_STAGE_NAME);
    return unique_id == -1 || !table ? nullptr : table->find_by_id(unique_id);
}

DATABASE_RECORD* DATABASE::find_agreement(int32_t unique_id) const {
    DATABASE_TABLE_BASE* table = get_table(RECORD_TYPE_AGREEMENT);
    return unique_id == -1 || !table ? nullptr : table->find_by_id(unique_id);
}

void DATABASE::add_team_template(int32_t team_id, const vhcore::STRING& text) {
    team_template_list.emplace_back(team_id, text);
}

void DATABASE::register_club_link(CLUB_LINK* link) {
    if (!link) return;
    if (auto* first = link->first_club.as<CLUB>()) first->links.push_back(link);
    if (auto* second = link->second_club.as<CLUB>()) second->links.push_back(link);
    club_links.entries.push_back(link);
}

CLUB_LINK* DATABASE::add_or_update_club_link(int32_t club_id, int32_t second_club_id, uint8_t kind, uint32_t flags,
                                             const cvdate::VH_DATE& first_date, const cvdate::VH_DATE& second_date,
                                             int32_t value, const std::array<int32_t, 2>& values,
                                             const std::array<int8_t, 4>& small_values) {
    CLUB* club = find_club_by_id(club_id);
    if (!club) return nullptr;
    CLUB* second = find_club_by_id(second_club_id);
    if (second && second != club) {
        for (CLUB_LINK* link : club->links) {
            if (!link || !is_updatable_link(*link) || !joins(*link, club, second)) continue;
            // A parent link keeps its direction; another one points from the
            // weaker club to the at least as strong one.
            if (!link->is_parent_link() &&
                second->get_first_team_reputation() >= club->get_first_team_reputation()) {
                link->first_club = club;
                link->second_club = second;
                link->dates[0] = first_date;
            }
            link->kind = kind;
            link->flags |= flags;
            link->dates[1] = second_date;
            link->value = value;
            link->values = values;
            link->small_values = small_values;
            return nullptr;
        }
    }
    CLUB_LINK* link = CLUB_LINK::create();
    link->first_club = club;
    link->second_club = second;
    link->kind = kind;
    link->flags = flags;
    link->dates[0] = first_date;
    link->dates[1] = second_date;
    link->value = value;
    link->values = values;
    link->small_values = small_values;
    register_club_link(link);
    return link;
}

POTENTIAL_TARGET* DATABASE::find_potential_target(const DATABASE_RECORD* person, const DATABASE_RECORD* club,
                                                  const DATABASE_RECORD* second_club) const {
    const cvdate::VH_DATE today = get_current_game_date();
    for (POTENTIAL_TARGET* entry : potential_targets.entries) {
        if (!matches(entry->person, person) || !matches(entry->club, club) ||
            !matches(entry->second_club, second_club))
            continue;
        if (!(entry->first_date.minus_days(20) < today)) continue;
        auto* target = entry->person.as<PERSON>();
        if (!target || !target->get_part(PERSON_PART_PLAYER)) continue;
        if (target->get_contract_club() != entry->second_club.get()) continue;
        if (entry->second_date >= today) return entry;
    }
    return nullptr;
}

void DATABASE::add_manager_player_preference(MANAGER_PLAYER_PREFERENCE* entry) {
    if (entry) manager_player_preferences.entries.push_back(entry);
}

MANAGER_PLAYER_PREFERENCE* DATABASE::find_manager_player_preference(const DATABASE_RECORD* manager,
                                                                    const DATABASE_RECORD* club,
                                                                    const DATABASE_RECORD* player,
                                                                    int32_t value) const {
    for (MANAGER_PLAYER_PREFERENCE* entry : manager_player_preferences.entries) {
        if (!matches(entry->manager, manager) || !matches(entry->club, club) || !matches(entry->player, player))
            continue;
        if (value != 0 && entry->value != value) continue;
        if (entry->is_valid()) return entry;
    }
    return nullptr;
}

void DATABASE::add_starting_support_staff(int32_t id, uint8_t first_byte, const vhcore::STRING& first_text,
                                          const vhcore::STRING& second_text, uint8_t second_byte, int16_t year) {
    STARTING_SUPPORT_STAFF* entry = allocate_record<STARTING_SUPPORT_STAFF>();
    entry->id = id;
    entry->first_byte = first_byte;
    entry->first_text = first_text;
    entry->second_text = second_text;
    entry->second_byte = second_byte;
    entry->year = year;
    starting_support_staff.push_back(entry);
}

bool DATABASE::has_nations() const {
    const DATABASE_TABLE<NATION>* nations = nation_table();
    if (!nations) return false;
    return std::any_of(nations->records().begin(), nations->records().end(),
                       [](const NATION* nation) { return nation != nullptr; });
}

void DATABASE::replace_person(PERSON* person, int32_t index, bool keep) {
    DATABASE_TABLE<PERSON>* persons = person_table();
    if (!person || !persons || index < 0 || static_cast<uint64_t>(index) >= persons->get_count()) return;
    if (person->get_part(PERSON_PART_PLAYER) && person->lacks_player_attributes()) return;
    PERSON* old = persons->get_typed_record(index);
    if (!old) {
        persons->set_record_at(person, index, false);
        add_person_to_role_lists(person);
        return;
    }
    if (keep) {
        old->flags_word |= PERSON_FLAG_REFERENCED;
    } else {
        old->flags_word &= ~PERSON_FLAG_REFERENCED;
    }
    static constexpr std::array<PERSON_PART_KIND, ROLE_LIST_COUNT> roles = {
        PERSON_PART_ACTUAL_PERSON, PERSON_PART_PLAYER,   PERSON_PART_NON_PLAYER,
        PERSON_PART_JOURNALIST,    PERSON_PART_OFFICIAL, PERSON_PART_SUPPORT_STAFF};
    for (size_t role = 0; role < ROLE_LIST_COUNT; ++role) {
        if (PERSON_PART* old_part = old->get_part(roles[role])) remove_by_swap(record_lists[role], old_part);
        if (PERSON_PART* new_part = person->get_part(roles[role])) record_lists[role].push_back(new_part);
    }
    replaced_persons.push_back(old);
    persons->set_record_at(person, index, false);
    old->unique_id = -1;

    PERSON_PART* old_actual = old->get_part(PERSON_PART_ACTUAL_PERSON);
    PERSON_PART* new_actual = person->get_part(PERSON_PART_ACTUAL_PERSON);
    PERSON_PART* old_player = old->get_part(PERSON_PART_PLAYER);
    PERSON_PART* new_player = person->get_part(PERSON_PART_PLAYER);
    auto* contract_club = dynamic_cast<CLUB*>(old->get_contract_club());
    if (contract_club) replace_person_in_club(contract_club, old_actual, new_actual, old_player, new_player);
    const auto* team = dynamic_cast<const TEAM_BASE*>(old->get_current_team());
    auto* team_club = team ? team->get_club() : nullptr;
    if (team_club && team_club != contract_club)
        replace_person_in_club(team_club, old_actual, new_actual, old_player, new_player);
}

void replace_person_in_club(CLUB* club, PERSON_PART* old_part, PERSON_PART* new_part, PERSON_PART* old_player,
                            PERSON_PART* new_player) {
    for (CLUB* current = club; current; current = current->get_next_affiliate_club()) {
        for (TEAM_BASE* team : current->teams) {
            auto* club_team = dynamic_cast<TEAM*>(team);
            if (!club_team) continue;
            std::vector<PERSON_PART*>& players = club_team->players;
            for (auto entry = players.begin(); entry != players.end();) {
                const bool is_old = *entry == old_part || (old_player && *entry == old_player);
                if (!is_old) {
                    ++entry;
                    continue;
                }
                PERSON_PART* replacement = *entry == old_player ? new_player : new_part;
                if (replacement) {
                    *entry = replacement;
                    ++entry;
                } else {
                    entry = players.erase(entry);
                }
            }
        }
    }
}

void DATABASE::clear_change_file_lists() {
    for (vhcore::TYPED_LIST& list : change_file_name_lists) list.clear();
}

void DATABASE::reserve_person_slots() {
    DATABASE_TABLE<PERSON>* persons = person_table();
    if (!persons) return;
    if (persons->capacity() - persons->get_count() > 999) return;
    persons->reserve(persons->capacity() + 1500);
}

}  // namespace db
