// The resolvers that turn change-file texts into records, and the handlers
// of the setting, name, word-list and points commands.
#include <set>

#include "database/database/database.h"
#include "database/database/database_summary.h"
#include "database/host/database_host.h"
#include "database/loading/change_file_parser.h"
#include "database/match_shared/position_weightings.h"
#include "database/records/alternative_names.h"
#include "database/records/record_keys.h"
#include "generic/core/token_parser.h"
#include "generic/core/unicode.h"

namespace db {

using namespace change_text;
using vhcore::FOUR_CHAR_CODE;
using vhcore::STRING;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;
using vhmatchshared::POSITION_MASK;

namespace {

constexpr FOUR_CHAR_CODE tag(const char (&text)[5]) { return make_four_char_code(text); }

DATABASE* the_database() { return DATABASE::get_instance_pointer(); }

template <class T>
DATABASE_TABLE<T>* table_of(int32_t type) {
    DATABASE* database = the_database();
    return database ? database->typed_table<T>(type) : nullptr;
}

template <class T>
T* find_by_id(int32_t type, int32_t unique_id) {
    DATABASE_TABLE<T>* table = table_of<T>(type);
    return table ? dynamic_cast<T*>(table->find_by_id(unique_id)) : nullptr;
}

template <class T>
T* find_by_key(int32_t type, RECORD_KEY key) {
    DATABASE_TABLE<T>* table = table_of<T>(type);
    return table ? dynamic_cast<T*>(table->find_by_key(key)) : nullptr;
}

STRING id_text(const DATABASE_RECORD& record) { return STRING::from_int32(record.unique_id); }

// A team by unique id; without direct indexing also from the active list,
// which is in unique-id order.
TEAM_BASE* team_with_id(int32_t unique_id) {
    DATABASE_TABLE<TEAM_BASE>* teams = table_of<TEAM_BASE>(RECORD_TYPE_TEAM);
    if (!teams) return nullptr;
    if (TEAM_BASE* team = dynamic_cast<TEAM_BASE*>(teams->find_by_id(unique_id))) return team;
    if (is_direct_indexing() || unique_id < 0) return nullptr;
    for (TEAM_BASE* team : teams->active_records()) {
        if (!team) continue;
        const int32_t id = static_cast<const DATABASE_RECORD&>(*team).unique_id;
        if (id == unique_id) return team;
        if (id > unique_id) break;
    }
    return nullptr;
}

// The database's name language of a kind of record names (-1: none known).
int32_t name_language(int32_t kind) {
    const DATABASE* database = the_database();
    if (!database || database->database_languages.empty()) return -1;
    const std::vector<int32_t>& languages = database->database_languages;
    return languages.size() > static_cast<size_t>(kind) ? languages[kind] : languages[0];
}

// Name kinds of the language list and the name-change lists.
constexpr int32_t NAME_KIND_AWARDS = 2;
constexpr int32_t NAME_KIND_CITIES = 4;
constexpr int32_t NAME_KIND_CLUBS = 5;
constexpr int32_t NAME_KIND_COMPS = 6;
constexpr int32_t NAME_KIND_NATIONS = 11;
constexpr int32_t NAME_KIND_PERSONS = 12;
constexpr int32_t NAME_KIND_STADIUMS = 14;
enum NAME_CHANGE_LIST { CHANGED_CLUBS, CHANGED_NATIONS, CHANGED_COMPS, CHANGED_STADIUMS, CHANGED_AWARDS, CHANGED_CITIES };

void note_name_change(NAME_CHANGE_LIST list, const DATABASE_RECORD& record) {
    if (DATABASE* database = the_database())
        database->change_file_name_lists[list].push_back_moved(TYPED_VALUE(record.unique_id));
}

// The record types a command of kind `kind` may change (-1: every one).
bool kind_allows(int32_t kind, int32_t type) { return kind == -1 || kind == type; }

// Position words of formations, tried in this order.
constexpr std::pair<const char*, POSITION_MASK> POSITION_WORDS[] = {
    {"GK", 0x1},         {"DL", 0x8},         {"DR", 0x4},         {"DCL", 0x100010},   {"DCR", 0x200010},
    {"DCC", 0x10},       {"WBL", 0x40},       {"WBR", 0x20},       {"DMCL", 0x100080},  {"DMCR", 0x200080},
    {"DMCC", 0x80},      {"ML", 0x200},       {"MR", 0x100},       {"MCL", 0x100400},   {"MCR", 0x200400},
    {"MCC", 0x400},      {"AML", 0x1000},     {"AMR", 0x800},      {"AMCL", 0x102000},  {"AMCR", 0x202000},
    {"AMCC", 0x2000},    {"SCL", 0x104000},   {"SCR", 0x204000},   {"SCC", 0x4000},
};

// The tokens of a list split at commas and white space; empty ones dropped.
std::vector<STRING> list_tokens(const STRING& text) {
    vhcore::COMMA_SEPARATED_WORD_PARSER parser(U',');
    vhcore::TOKENISER tokeniser(text);
    std::vector<STRING> tokens;
    while (tokeniser.next_token(parser)) tokens.push_back(parser.current_token);
    return tokens;
}

}  // namespace

// ---- resolvers

TEAM_BASE* CHANGE_FILE_PARSER::find_team(const STRING& text) {
    if (text.is_empty()) return nullptr;
    if (is_digit_text(text)) {
        const int32_t id = decimal_value(text);
        if (id != -1)
            if (TEAM_BASE* team = team_with_id(id)) return team;
        // A digit text is never a name.
        report_if_reporting(format_change_message("Team \"[%string#1]\" not found", text));
        return nullptr;
    }
    STRING prefix;
    // Only a prefix that is a number names an id: a name never matches id 0.
    if (id_prefix(text, prefix) && (is_digit_text(prefix) || is_hex_text(prefix))) {
        const int32_t id = number_of(prefix);
        if (id != -1)
            if (TEAM_BASE* team = team_with_id(id)) return team;
    }
    if (DATABASE_TABLE<TEAM_BASE>* teams = table_of<TEAM_BASE>(RECORD_TYPE_TEAM)) {
        const bool direct = is_direct_indexing();
        const auto& list = direct ? teams->records() : teams->active_records();
        const size_t count = std::min<size_t>(list.size(), teams->get_count());
        for (size_t position = 0; position < count; ++position) {
            TEAM_BASE* team = list[position];
            const TEAM_CONTAINER* container = team ? team->get_container() : nullptr;
            if (!container || team->team_type != 0) continue;
            if (container->short_name == text || container->name == text) return team;
        }
    }
    report_if_reporting(format_change_message("Team \"[%string#1]\" not found", text));
    return nullptr;
}

NATION* CHANGE_FILE_PARSER::find_nation(const STRING& text, bool report_empty) {
    if (text.is_empty()) {
        if (report_empty) report_if_reporting(STRING("Nation not found"));
        return nullptr;
    }
    STRING prefix;
    const bool has_prefix = id_prefix(text, prefix);
    if (DATABASE_TABLE<NATION>* nations = table_of<NATION>(RECORD_TYPE_NATION)) {
        for (NATION* nation : nations->records()) {
            if (!nation) continue;
            if (equals_ignoring_case(nation->short_name, text) || equals_ignoring_case(nation->name, text))
                return nation;
            const STRING id = id_text(*nation);
            if ((has_prefix && id == prefix) || id == text) return nation;
        }
    }
    report_if_reporting(format_change_message("Nation \"[%string#1]\" not found", text));
    return nullptr;
}

COMP* CHANGE_FILE_PARSER::find_comp(const STRING& text) {
    if (text.is_empty()) return nullptr;
    STRING prefix;
    const bool has_prefix = id_prefix(text, prefix);
    if (const int32_t id = number_of(text); id > 0)
        if (COMP* comp = find_by_id<COMP>(RECORD_TYPE_COMP, id)) return comp;
    if (const int32_t id = has_prefix ? number_of(prefix) : 0; id > 0)
        if (COMP* comp = find_by_id<COMP>(RECORD_TYPE_COMP, id)) return comp;
    if (DATABASE_TABLE<COMP>* comps = table_of<COMP>(RECORD_TYPE_COMP))
        for (COMP* comp : comps->records())
            if (comp && equals_ignoring_case(comp->name, text)) return comp;
    report_if_reporting(format_change_message("Competition \"[%string#1]\" not found", text));
    return nullptr;
}

STADIUM* CHANGE_FILE_PARSER::find_stadium(const STRING& text) {
    const int32_t value = number_of(text);
    if (DATABASE_TABLE<STADIUM>* stadiums = table_of<STADIUM>(RECORD_TYPE_STADIUM)) {
        for (STADIUM* stadium : stadiums->records()) {
            if (!stadium) continue;
            if (stadium->get_displayed_name() == text) return stadium;
            if (static_cast<DATABASE_RECORD&>(*stadium).unique_id == value) return stadium;
        }
    }
    report_if_reporting(format_change_message("Stadium \"[%string#1]\" not found", text));
    return nullptr;
}

LANGUAGE* CHANGE_FILE_PARSER::find_language(const STRING& text) {
    if (text.is_empty() || text == "-") return nullptr;
    if (DATABASE_TABLE<LANGUAGE>* languages = table_of<LANGUAGE>(RECORD_TYPE_LANGUAGE)) {
        const int32_t count = static_cast<int32_t>(languages->get_count());
        for (int32_t position = 0; position < count; ++position) {
            auto* language = dynamic_cast<LANGUAGE*>(record_at_table_index(position, languages));
            if (!language) continue;
            if (equals_ignoring_case(language->texts[0], text) || id_text(*language) == text) return language;
        }
    }
    report_if_reporting(format_change_message("Language \"[%string#1]\" not found", text));
    return nullptr;
}

CITY* CHANGE_FILE_PARSER::find_city(const STRING& text) {
    if (text.is_empty()) return nullptr;
    STRING prefix;
    const bool has_prefix = id_prefix(text, prefix);
    if (DATABASE_TABLE<CITY>* cities = table_of<CITY>(RECORD_TYPE_CITY)) {
        for (CITY* city : cities->records()) {
            if (!city) continue;
            const STRING id = id_text(*city);
            if (city->texts[0] == text || (has_prefix && id == prefix) || id == text) return city;
        }
    }
    report_if_reporting(format_change_message("City \"[%string#1]\" not found", text));
    return nullptr;
}

PERSON* CHANGE_FILE_PARSER::find_person() {
    const STRING first = argument_text(tag("frnm"));
    const STRING common = argument_text(tag("cmnm"));
    const STRING second = argument_text(tag("scnm"));
    const int32_t id = is_digit_text(common) ? decimal_value(common) : -1;
    const CHANGE_FILE_PERSON_ACCESS& access = change_file_person_access();
    const bool check_team = has_argument(tag("team"));
    const STRING team_text = argument_text(tag("team"));
    cvdate::VH_DATE birth;
    const bool check_birth = has_argument(tag("dob ")) && !argument_text(tag("dob ")).is_empty();
    if (check_birth) birth.parse_in_date_order(argument_text(tag("dob ")));

    if (DATABASE_TABLE<PERSON>* persons = table_of<PERSON>(RECORD_TYPE_PERSON)) {
        for (PERSON* person : persons->records()) {
            if (!person || person->is_virtual_player()) continue;
            if (id >= 0 && person->unique_id == id) return person;
            STRING own_first;
            STRING own_second;
            STRING own_common;
            const bool named = access.get_names && access.get_names(*person, own_first, own_second, own_common);
            if (own_first != first || own_second != second) continue;
            if (check_team) {
                const DATABASE_RECORD* team = access.get_contract_team ? access.get_contract_team(*person) : nullptr;
                const auto* typed = dynamic_cast<const TEAM_BASE*>(team);
                if (!team_text.is_empty()) {
                    const TEAM_CONTAINER* container = typed ? typed->get_container() : nullptr;
                    if (!container || (container->short_name != team_text && container->name != team_text))
                        continue;
                }
            }
            if (check_birth) {
                cvdate::VH_DATE own;
                if (!access.get_date_of_birth || !access.get_date_of_birth(*person, own) ||
                    own.get_year() != birth.get_year() || own.get_day_of_year() != birth.get_day_of_year())
                    continue;
            }
            if (!common.is_empty() && (!named || own_common != common)) continue;
            return person;
        }
    }
    STRING name = first;
    for (const STRING* part : {&second, &common}) {
        if (part->is_empty()) continue;
        name = name.is_empty() ? *part : name.concatenate_char(' ').concatenate(*part);
    }
    report_if_reporting(format_change_message("Person \"[%string#1]\" not found", name));
    return nullptr;
}

bool CHANGE_FILE_PARSER::parse_formation(vhmatchshared::FORMATION_LAYOUT& out, const STRING& text) {
    POSITION_MASK masks[11] = {};
    const std::vector<STRING> tokens = list_tokens(text);
    for (size_t slot = 0; slot < 11 && slot < tokens.size(); ++slot) {
        const STRING& token = tokens[slot];
        if (token.is_empty()) break;
        const bool digits = is_digit_text(token);
        const int64_t value = digits ? decimal_value(token) : -1;
        bool found = false;
        for (const auto& [word, mask] : POSITION_WORDS) {
            if (token == word || (digits && static_cast<int64_t>(mask) == value)) {
                masks[slot] = mask;
                found = true;
                break;
            }
        }
        if (!found && !(digits && value == 0))
            host().add_comp_error(STRING("could not find value for string"), false, 1);
    }
    vhmatchshared::formation_layout_from_masks(out, masks);
    return vhmatchshared::is_valid_formation_layout(out);
}

bool CHANGE_FILE_PARSER::has_eleven_entries(const STRING& text) {
    std::set<std::string> different;
    for (const STRING& token : list_tokens(text))
        if (!token.is_empty()) different.insert(token.c_str());
    return different.size() == 11;
}

void CHANGE_FILE_PARSER::parse_id_pair(const TYPED_VALUE& value, int32_t& first, int32_t& second) {
    if (value.get_kind() == vhcore::TYPED_KIND_STRING) {
        const STRING text = value.get_string();
        const std::string_view view = text.view();
        const size_t comma = view.find(',');
        if (comma != std::string_view::npos && comma > 0 && comma + 1 < view.size()) {
            first = number_of(STRING(std::string(view.substr(0, comma)).c_str()));
            second = number_of(STRING(std::string(view.substr(comma + 1)).c_str()));
            return;
        }
    }
    first = second = static_cast<int32_t>(value.get_int());
}

// ---- setting commands

void CHANGE_FILE_PARSER::handle_platform() {
    if (argument_text(tag("name")) == "APPLE_ARCADE") go_on_reading = false;
}

void CHANGE_FILE_PARSER::handle_play_competition() {
    if (!is_direct_indexing()) return;
    if (DATABASE* database = the_database()) database->play_competition_id = argument_int(tag("unid"));
}

void CHANGE_FILE_PARSER::handle_default_team() {
    if (DATABASE* database = the_database()) database->default_manager_team_id = argument_int(tag("team"));
}

void CHANGE_FILE_PARSER::handle_international_player() {
    if (!is_direct_indexing()) return;
    if (DATABASE* database = the_database()) database->international_player_ids.push_back(argument_int(tag("unid")));
}

void CHANGE_FILE_PARSER::handle_retain_players() {
    if (!is_direct_indexing()) return;
    TEAM_BASE* team = find_team(argument_text(tag("team")));
    if (!team || team->is_national()) return;
    if (CLUB* club = team->get_club()) club->retain_players = true;
}

void CHANGE_FILE_PARSER::handle_retain_nation_players() {
    if (!is_direct_indexing()) return;
    if (NATION* nation = find_nation(argument_text(tag("natn")), true)) nation->flags_word |= NATION::FLAG_RETAIN_PLAYERS;
}

void CHANGE_FILE_PARSER::handle_reputation_override() {
    if (!is_direct_indexing()) return;
    NATION* nation = has_argument(tag("natn")) ? find_by_id<NATION>(RECORD_TYPE_NATION, argument_int(tag("natn")))
                                               : nullptr;
    COMP* comp = find_comp(argument_text(tag("comp")));
    if (nation && comp) nation->comp_reputation_overrides.emplace_back(comp, argument_int(tag("numb")));
}

// The line names the person by 'unid' only: the person with that id.
void CHANGE_FILE_PARSER::handle_delete_person() {
    if (!is_direct_indexing()) return;
    const int32_t id = argument_int(tag("unid"));
    PERSON* person = id == -1 ? nullptr : find_by_id<PERSON>(RECORD_TYPE_PERSON, id);
    if (!person) {
        report_if_reporting(format_change_message("Person \"[%number#1]\" not found", id));
        return;
    }
    // Basic persons have no record to delete.
    if (!person->get_part(PERSON_PART_ACTUAL_PERSON)) return;
    person->set_property(tag("DELE"), TYPED_VALUE(true));
}

// ---- names, genders and colours

int32_t CHANGE_FILE_PARSER::language_id_of(const STRING& text) {
    if (LANGUAGE* language = find_language(text)) return language->unique_id;
    return number_of(text);
}

void CHANGE_FILE_PARSER::handle_name_change(bool long_name, bool short_name, bool three_letter, bool six_letter,
                                            bool continental) {
    const STRING name = argument_text(tag("name"));
    const int32_t case_byte = has_argument(tag("case")) ? (argument_int(tag("case")) & 0xFF) : 255;
    int32_t unique_id = -1;
    int32_t original_id = -1;
    parse_id_pair(argument(tag("unid")), unique_id, original_id);
    const RECORD_KEY key{unique_id, original_id};
    const STRING language = argument_text(tag("lang"));
    const int32_t language_id = language.is_empty() ? 0 : language_id_of(language);
    auto passes = [&](int32_t kind) { return language.is_empty() || language_id == name_language(kind); };
    bool found = false;

    auto rename_team = [&]() {
        if (unique_id == -1) return;
        TEAM_BASE* team = team_with_id(unique_id);
        if (!team) return;
        if (long_name && !team->long_name.is_empty()) team->long_name = name;
        if (short_name && !team->short_name.is_empty()) team->short_name = name;
        found = true;
    };

    if (kind_allows(record_kind, RECORD_TYPE_CLUB) && passes(NAME_KIND_CLUBS)) {
        if (CLUB* club = find_by_key<CLUB>(RECORD_TYPE_CLUB, key)) {
            CLUB_IN_GAME_DATA* in_game = club->club_in_game_data.get();
            if (long_name) club->name = name;
            if (short_name) club->short_name = name;
            if (in_game && (short_name || six_letter)) in_game->six_letter_name = first_characters(name, 6);
            if (in_game && three_letter) in_game->three_letter_name = first_characters(name, 3);
            if (club->in_game_data && in_game) club->in_game_data->nickname.clear();
            note_name_change(CHANGED_CLUBS, *club);
            found = true;
        }
        if (short_name) DATABASE_SUMMARY::get_instance().set_club_name(unique_id, name);
        rename_team();
    }
    if (record_kind == -1 && passes(NAME_KIND_NATIONS)) {
        if (NATION* nation = find_by_key<NATION>(RECORD_TYPE_NATION, key)) {
            if (long_name) nation->name = name;
            if (short_name) nation->short_name = name;
            if (three_letter) nation->three_letter_name = name;
            note_name_change(CHANGED_NATIONS, *nation);
            found = true;
        }
        if (long_name) DATABASE_SUMMARY::get_instance().set_nation_name(unique_id, name, false);
        if (three_letter) DATABASE_SUMMARY::get_instance().set_nation_name(unique_id, name, true);
        rename_team();
    }
    if (!found && kind_allows(record_kind, RECORD_TYPE_COMP) && passes(NAME_KIND_COMPS)) {
        if (COMP* comp = find_by_key<COMP>(RECORD_TYPE_COMP, key)) {
            if (case_byte <= 127) {
                if (long_name) make_alternative_name_entry(comp->alternative_names, name, 10, static_cast<int16_t>(case_byte));
                if (short_name) make_alternative_name_entry(comp->alternative_names, name, 11, static_cast<int16_t>(case_byte));
            } else {
                if (long_name) comp->name = name;
                if (short_name) comp->short_name = name;
                if (three_letter) comp->three_letter_name = name;
            }
            note_name_change(CHANGED_COMPS, *comp);
            found = true;
        }
        if (long_name) DATABASE_SUMMARY::get_instance().set_comp_name(unique_id, name, false);
        if (short_name) DATABASE_SUMMARY::get_instance().set_comp_name(unique_id, name, true);
    }
    if (!found && kind_allows(record_kind, RECORD_TYPE_AWARD) && passes(NAME_KIND_AWARDS)) {
        if (AWARD* award = find_by_key<AWARD>(RECORD_TYPE_AWARD, key)) {
            if (long_name) award->texts[0] = name;
            if (short_name) award->texts[1] = name;
            note_name_change(CHANGED_AWARDS, *award);
            found = true;
        }
    }
    if (!found && kind_allows(record_kind, RECORD_TYPE_STADIUM) && passes(NAME_KIND_STADIUMS)) {
        if (STADIUM* stadium = find_by_key<STADIUM>(RECORD_TYPE_STADIUM, key)) {
            stadium->texts[continental ? 1 : 0] = name;
            note_name_change(CHANGED_STADIUMS, *stadium);
            found = true;
        }
    }
    if (!found && kind_allows(record_kind, RECORD_TYPE_CITY) && passes(NAME_KIND_CITIES)) {
        if (CITY* city = find_by_key<CITY>(RECORD_TYPE_CITY, key)) {
            city->texts[0] = name;
            note_name_change(CHANGED_CITIES, *city);
            found = true;
        }
    }
    if (!found) report_if_reporting(format_change_message("Record \"[%number#1]\" not found", unique_id));
}

void CHANGE_FILE_PARSER::handle_gender_change(bool short_name, bool long_name) {
    int32_t unique_id = -1;
    int32_t original_id = -1;
    parse_id_pair(argument(tag("unid")), unique_id, original_id);
    const RECORD_KEY key{unique_id, original_id};
    const uint8_t gender = static_cast<uint8_t>(argument_int(tag("gend")));
    if (!has_argument(tag("lang"))) return;
    const STRING language = argument_text(tag("lang"));
    const int32_t language_id = language.is_empty() ? 0 : language_id_of(language);
    auto passes = [&](int32_t kind) { return language.is_empty() || language_id == name_language(kind); };
    bool found = false;

    if (kind_allows(record_kind, RECORD_TYPE_CLUB) && passes(NAME_KIND_CLUBS)) {
        if (CLUB* club = find_by_key<CLUB>(RECORD_TYPE_CLUB, key)) {
            club->long_name_form = static_cast<uint8_t>(gender);
            club->short_name_form = static_cast<uint8_t>(gender);
            found = true;
        }
        if (unique_id != -1) {
            if (TEAM_BASE* team = team_with_id(unique_id)) {
                if (long_name) team->long_name_form = static_cast<uint8_t>(gender);
                if (short_name) team->short_name_form = static_cast<uint8_t>(gender);
                found = true;
            }
        }
    }
    if (!found && kind_allows(record_kind, RECORD_TYPE_COMP) && passes(NAME_KIND_COMPS)) {
        if (COMP* comp = find_by_key<COMP>(RECORD_TYPE_COMP, key)) {
            if (long_name) comp->name_gender = gender;
            if (short_name) comp->short_name_gender = gender;
            found = true;
        }
    }
    if (!found && kind_allows(record_kind, RECORD_TYPE_AWARD) && passes(NAME_KIND_AWARDS)) {
        if (AWARD* award = find_by_key<AWARD>(RECORD_TYPE_AWARD, key)) {
            if (long_name) award->name_gender = gender;
            if (short_name) award->short_name_gender = gender;
            found = true;
        }
    }
    if (!found && kind_allows(record_kind, RECORD_TYPE_STADIUM) && passes(NAME_KIND_STADIUMS)) {
        if (STADIUM* stadium = find_by_key<STADIUM>(RECORD_TYPE_STADIUM, key)) {
            stadium->name_gender = gender;
            found = true;
        }
    }
    if (!found) report_if_reporting(format_change_message("Record \"[%number#1]\" not found", unique_id));
}

void CHANGE_FILE_PARSER::handle_colour_change() {
    const int32_t id = argument_int(tag("unid"));
    auto colour = [this](FOUR_CHAR_CODE red, FOUR_CHAR_CODE green, FOUR_CHAR_CODE blue) {
        return 0xFF000000u | ((static_cast<uint32_t>(argument_int(red)) & 0xFF) << 16) |
               ((static_cast<uint32_t>(argument_int(green)) & 0xFF) << 8) |
               (static_cast<uint32_t>(argument_int(blue)) & 0xFF);
    };
    const uint32_t first = colour(tag("red1"), tag("gre1"), tag("blu1"));
    const uint32_t second = colour(tag("red2"), tag("gre2"), tag("blu2"));
    if (id != -1) {
        if (COMP* comp = find_by_id<COMP>(RECORD_TYPE_COMP, id)) {
            comp->foreground_colour = first;
            comp->background_colour = second;
            comp->trim_colour = second;
            return;
        }
        if (AWARD* award = find_by_id<AWARD>(RECORD_TYPE_AWARD, id)) {
            award->foreground_colour = first;
            award->background_colour = second;
            award->trim_colour = second;
            return;
        }
    }
    report_if_reporting(format_change_message("Record \"[%number#1]\" not found", id));
}

// ---- person names and word lists

void CHANGE_FILE_PARSER::handle_name_ending(bool second_name) {
    const STRING language = argument_text(tag("lang"));
    if (!language.is_empty() && language_id_of(language) != name_language(NAME_KIND_PERSONS)) return;
    DATABASE* database = the_database();
    if (!database) return;
    database->person_name_ending_rules.push_back(
        {argument_text(tag("name")), argument_text(tag("stri")), argument_int(tag("numb")), second_name});
}

void CHANGE_FILE_PARSER::handle_change_player_name() {
    if (!is_direct_indexing()) return;
    const int32_t id = argument_int(tag("unid"));
    PERSON* person = id == -1 ? nullptr : find_by_id<PERSON>(RECORD_TYPE_PERSON, id);
    if (!person && host().is_editor()) {
        if (DATABASE_TABLE<PERSON>* persons = table_of<PERSON>(RECORD_TYPE_PERSON)) {
            for (PERSON* candidate : persons->records()) {
                if (candidate && candidate->unique_id == id) {
                    person = candidate;
                    break;
                }
            }
        }
    }
    const CHANGE_FILE_PERSON_ACCESS& access = change_file_person_access();
    STRING first;
    STRING second;
    STRING common;
    if (!person || !access.get_names || !access.set_names || !access.get_names(*person, first, second, common)) {
        report_if_reporting(format_change_message("Person \"[%number#1]\" not found", id));
        return;
    }
    if (!access.set_names(*person, argument_text(tag("frnm")), argument_text(tag("cmnm")), argument_text(tag("scnm"))))
        return;
    cvdate::VH_DATE birth;
    if (!access.get_date_of_birth || !access.set_date_of_birth || !access.get_date_of_birth(*person, birth)) return;
    // Another day of the same year, so that the renamed person is a new one.
    uint16_t day = 0;
    do {
        day = static_cast<uint16_t>((uint64_t{next_change_file_random()} * 365 >> 32) + 1);
    } while (day == birth.get_day_of_year());
    access.set_date_of_birth(*person,
                             cvdate::VH_DATE::from_parts(day, birth.get_year(), birth.get_raw_time_slot()));
}

void CHANGE_FILE_PARSER::handle_blocked_name() {
    if (!is_direct_indexing()) return;
    DATABASE* database = the_database();
    const STRING first = argument_text(tag("frnm"));
    const STRING second = argument_text(tag("scnm"));
    if (!database || (first.is_empty() && second.is_empty())) return;
    auto entry = std::make_unique<BLOCKED_NAME>();
    entry->first_name = first;
    entry->second_name = second;
    database->add_blocked_name(std::move(entry));
}

void CHANGE_FILE_PARSER::handle_blocked_team_name() {
    if (!is_direct_indexing() || !host().has_rule_group_manager()) return;
    if (!host().engine_host_hook() && !host().is_editor()) return;
    const STRING name = argument_text(tag("frnm"));
    if (DATABASE* database = the_database(); database && !name.is_empty()) database->blocked_team_names.push_back(name);
}

void CHANGE_FILE_PARSER::handle_swear_word() {
    if (!is_direct_indexing() || !host().has_rule_group_manager()) return;
    DATABASE* database = the_database();
    if (!database) return;
    auto entry = std::make_unique<SWEAR_WORD>();
    entry->word = argument_text(tag("stri"));
    const STRING language = argument_text(tag("lang"));
    if (!language.is_empty()) entry->language = vhcore::SYMBOL::intern(language.c_str());
    database->add_swear_word(std::move(entry));
}

void CHANGE_FILE_PARSER::handle_adjective(int32_t command) {
    if (!is_direct_indexing()) return;
    const STRING word = argument_text(tag("stri"));
    if (word.view().find_first_of("0123456789") != std::string_view::npos) return;
    const STRING lower = vhcore::to_lower_unicode(word);
    DATABASE* database = the_database();
    if (!database || lower.is_empty()) return;
    (command == 49 ? database->positive_adjectives : database->negative_adjectives).push_back(lower);
}

void CHANGE_FILE_PARSER::handle_nation_flag(uint32_t bit) {
    if (!is_direct_indexing()) return;
    const int32_t id = argument_int(tag("unid"));
    NATION* nation = id == -1 ? nullptr : find_by_id<NATION>(RECORD_TYPE_NATION, id);
    if (!nation) return;
    if (argument_bool(tag("enab"))) nation->flags_word |= bit;
    else nation->flags_word &= ~bit;
}

// ---- points and histories

void CHANGE_FILE_PARSER::handle_average_points() {
    if (!is_direct_indexing()) return;
    DATABASE* database = the_database();
    if (!database) return;
    const int32_t team_id = argument_int(tag("unid"));
    TEAM_BASE* team = team_id == -1 ? nullptr : find_by_id<TEAM_BASE>(RECORD_TYPE_TEAM, team_id);
    if (!team) team = find_team(argument_text(tag("team")));
    if (!team) return;
    const auto* club_team = dynamic_cast<const TEAM*>(team);
    if (!club_team || !club_team->in_game_data) {
        database->defer_edt_line(line_text);
        return;
    }
    if (host().is_editor()) {
        report_obsolete("AVERAGE POINTS");
        return;
    }
    const int32_t comp_id = argument_int(tag("comp"));
    COMP* comp = comp_id == -1 ? nullptr : find_by_id<COMP>(RECORD_TYPE_COMP, comp_id);
    if (!comp) comp = find_comp(STRING::from_int32(comp_id));
    if (!comp) {
        report_if_reporting(format_change_message("Competition \"[%number#1]\" not found", comp_id));
        return;
    }
    STARTING_AVERAGE_POINTS* points = database->create_starting_average_points(team, comp);
    if (!points) return;
    const std::pair<FOUR_CHAR_CODE, FOUR_CHAR_CODE> seasons[] = {
        {tag("y1pt"), tag("y1gm")}, {tag("y2pt"), tag("y2gm")}, {tag("y3pt"), tag("y3gm")}};
    for (const auto& [points_code, games_code] : seasons) {
        if (!has_value(points_code) || !has_value(games_code)) continue;
        points->season_points.push_back(static_cast<int16_t>(argument_int(points_code)));
        points->season_games.push_back(static_cast<int8_t>(argument_int(games_code)));
    }
}

void CHANGE_FILE_PARSER::handle_summed_points() {
    if (!is_direct_indexing()) return;
    DATABASE* database = the_database();
    const int32_t team_id = argument_int(tag("unid"));
    if (!database || team_id == -1) return;
    TEAM_BASE* team = find_by_id<TEAM_BASE>(RECORD_TYPE_TEAM, team_id);
    if (!team) return;
    const int32_t comp_id = argument_int(tag("comp"));
    if (comp_id == -1) return;
    COMP* comp = find_by_id<COMP>(RECORD_TYPE_COMP, comp_id);
    if (!comp) return;
    STARTING_AVERAGE_POINTS* points = database->create_starting_average_points(team, comp);
    if (!points) return;
    for (const FOUR_CHAR_CODE code : {tag("y1pt"), tag("y2pt"), tag("y3pt")}) {
        if (!has_value(code)) continue;
        points->season_points.push_back(static_cast<int16_t>(argument_int(code)));
        points->season_games.push_back(0);
    }
}

void CHANGE_FILE_PARSER::handle_weighting() {
    if (!is_direct_indexing()) return;
    // Unknown position or attribute words have no effect.
    vhmatchshared::position_weightings().set_position_attribute_weight(
        argument_text(tag("posi")), argument_text(tag("attr")), static_cast<uint8_t>(argument_int(tag("weig"))));
}

void CHANGE_FILE_PARSER::handle_other_division() {
    if (!is_direct_indexing()) return;
    COMP* comp = find_comp(argument_text(tag("comp")));
    if (!comp) return;
    auto* team = dynamic_cast<TEAM*>(find_team(argument_text(tag("team"))));
    if (!team) return;
    team->other_division = comp;
    team->other_last_position = static_cast<uint8_t>(argument_int(tag("numb")));
}

// The history entry itself waits for the persons' history lists: until
// then the line resolves its records, postpones basic persons and adds
// nothing.
void CHANGE_FILE_PARSER::handle_playing_history() {
    if (!is_direct_indexing()) return;
    DATABASE* database = the_database();
    const int32_t id = argument_int(tag("unid"));
    PERSON* person = id == -1 ? nullptr : find_by_id<PERSON>(RECORD_TYPE_PERSON, id);
    if (person && dynamic_cast<BASIC_PERSON*>(person)) {
        if (database) database->defer_edt_line(line_text);
        return;
    }
    find_team(argument_text(tag("team")));
    find_comp(argument_text(tag("comp")));
}

}  // namespace db
