#include "database/loading/change_file_parser.h"

#include <cstdlib>
#include <string_view>

#include "database/database/database.h"
#include "database/host/database_host.h"
#include "database/records/record_keys.h"
#include "generic/core/unicode.h"
#include "generic/object/random_number_generator.h"
#include "generic/translation/basic_translatable.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_manager.h"

namespace db {

using vhcore::FOUR_CHAR_CODE;
using vhcore::STRING;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

// One row of the command table: the keyword, its command id (0: accepted
// and ignored), whether the token may carry a record-kind word, and its
// argument tags, four characters each, in value order.
struct COMMAND_ROW {
    const char* keyword;
    int32_t id;
    bool kind_word;
    const char* tags;
};

// Rows 0-2 are known only in ".ddt" files; the rest is tried in order, so a
// keyword comes before every keyword it contains.
constexpr COMMAND_ROW COMMAND_TABLE[] = {
    {"RETAIN_PLAYERS", 12, false, "team"},
    {"RETAIN_NATION_PLAYERS", 15, false, "natn"},
    {"SET_INTERNATIONAL_PLAYER", 43, false, "unidname"},
    {"NATION_COMPETITION_REPUTATION_OVERRIDE", 104, false, "natncompnumb"},
    {"POST_COMPETITION_VACATION", 65, false, "compunidfrnmcmnmscnmdate"},
    {"PLATFORM", 111, false, "name"},
    {"SUGAR_DADDY", 55, false, "sdtyteamsdsf"},
    {"DEBUG_MODE", 56, false, ""},
    {"SPECIAL_SEASON_TICKET_PRICE", 73, false, "teamstsdstprstdtendt"},
    {"NEW_CLUB_LINK", 51, false, "teamtea2"},
    {"PLAY_BEHIND_CLOSED_DOORS", 67, false, "teamcompstdtendtnumbvenubant"},
    {"PLAYER_ON_LOAN_WITH_SPECIAL_CONTRACT_TYPE", 86, false, "frnmcmnmscnmcsab"},
    {"CLUB_CUP_YEAR_POINTS", 52, false, "teamyearpots"},
    {"GROUND_SHARE", 5, false, "teamstaddateatteests"},
    {"MATCH_BAN", 41, false, "bantfrnmcmnmscnmteamnumbcomp"},
    {"BAN", 8, false, "bantfrnmcmnmscnmteamdate"},
    {"FFP_STARTING_AMOUNT_TO_INCLUDE", 76, false, "teamcashcomp"},
    {"FFP_CONTINENTAL_FINE", 84, false, "teamffpfrbtefnpdyearcomp"},
    {"FFP_BOARD_TAKEOVER", 85, false, "team"},
    {"PLAY_COMPETITION", 44, false, "unid"},
    {"CRT_DEFAULT_TEAM_TO_MANAGER", 102, false, "team"},
    {"FUTURE_TRANSFER", 3, false, "frnmcmnmscnmteambuytstdystmnstyrcashwagecnln"},
    {"STADIUM_MOVE_WITH_TEMP_STADIUM", 54, false, "teamstadnwstdatestdtalst"},
    {"DELETE_PERSON", 109, false, "unid"},
    {"TRAINING_STADIUM_CHANGE", 88, false, "teamstadnwstdatetrfcytfc"},
    {"YOUTH_STADIUM_CHANGE", 89, false, "teamstadnwstdateytfc"},
    {"RESERVE_STADIUM_CHANGE", 90, false, "teamstadnwstdate"},
    {"STADIUM_MOVE(RENT)", 63, false, "teamstadnwstdateatteestscashnwmnnwmx"},
    {"STADIUM_MOVE_LIKELIHOOD", 74, false, "teamstadnwstdateltdtlhmvattecashnwmnnwmxebns"},
    {"FORCE_STADIUM_TEMPLATE", 83, false, "teamtplt"},
    {"LIKELY_PRE_SEASON_FRIENDLY", 64, false, "teamtea2perc"},
    {"STADIUM_MOVE", 9, false, "teamstadnwstdateatteestsnwmnnwmx"},
    {"SWAP_TEAMS", 10, false, "teamottm"},
    {"BOOST_TEAM", 11, false, "teamcashrepuatte"},
    {"CANNOT_FLY", 13, false, "frnmcmnmscnmteam"},
    {"RETIRED_SQUAD_NUMBER", 14, false, "teamsqnmfrnmscnmreas"},
    {"FAMOUS_SQUAD_NUMBER", 87, false, "teamsqnmunidfrnmscnm"},
    {"STADIUM_CHANGE_FOR_MATCH_BETWEEN_DATES", 68, false, "teamtea2compstadstdtendt"},
    {"STADIUM_CHANGE_FOR_COMP_AND_STAGE", 66, false, "teamcompstadstag"},
    {"STADIUM_CHANGE_FOR_COMP_STAGE_AND_YEAR", 82, false, "teamcompstadstagyear"},
    {"STADIUM_CHANGE_FOR_COMP_AND_YEAR", 53, false, "teamcompstadyear"},
    {"STADIUM_CHANGE_FOR_COMP_BETWEEN_DATES", 53, false, "teamcompstadstdtendttype"},
    {"STADIUM_CHANGE_FOR_COMP", 16, false, "teamcompstadtype"},
    {"TRANSFER_EMBARGO_AGE_RESTRICTION", 18, false, "teamstdtendtaGEr"},
    {"TRANSFER_EMBARGO", 17, false, "teamstdtendtdate"},
    {"FFP_EMBARGO", 79, false, "teamstdtendt"},
    {"ATTACHED_PLAYER_EMBARGO", 80, false, "teamstdtendt"},
    {"START_IN_ADMIN", 19, false, "team"},
    {"STADIUM_CHANGE_FOR_MATCH", 45, false, "teamtea2stad"},
    {"DRAFT_TRANSFER", 47, false, "teamtea2drtyrounyear"},
    {"VH_DETAILED_FUTURE_REGEN", 99, false,
     "frnmcmnmscnmdob natyfaveethnsktnhrclhghtwghtprftprpofvnbcitycurapotaclub"},
    {"VH_FUTURE_REGEN", 98, false, "frnmcmnmscnmdob natyfave"},
    {"DETAILED_FUTURE_REGEN", 21, false, "frnmcmnmscnmdob natyfaveethnsktnhrclhghtwghtprftprpofvnbcitycurapotaclub"},
    {"FUTURE_REGEN", 20, false, "frnmcmnmscnmdob natyfave"},
    {"BOARD_TAKEOVER", 22, false, "frnmcmnmscnmdob natyfavenatnstri"},
    {"NO_RICH_INDIVIDUAL_TAKEOVER", 23, false, "natn"},
    {"NO_CONSORTIUM_TAKEOVER", 24, false, "natn"},
    {"NO_PLC_TAKEOVER", 25, false, "natn"},
    {"NO_FANS_TRUST_TAKEOVER", 26, false, "natn"},
    {"NO_LOCAL_BUSINESSMAN_TAKEOVER", 27, false, "natn"},
    {"STADIUM_CAPACITY_CHANGE", 28, false, "staddatecapcscapstcd"},
    {"PERSON_FIRST_NAME_END_CHANGE", 71, false, "langnamenumbstri"},
    {"PERSON_SECOND_NAME_END_CHANGE", 72, false, "langnamenumbstri"},
    {"3LETTER_NAME_CHANGE", 77, true, "unidnamelang"},
    {"6LETTER_NAME_CHANGE", 78, true, "unidnamelang"},
    {"CONTINENTAL_NAME_CHANGE", 110, true, "unidnamelang"},
    {"LONG_NAME_CHANGE", 33, true, "unidnamelang"},
    {"SHORT_NAME_CHANGE", 34, true, "unidnamelang"},
    {"COLOUR_CHANGE", 35, false, "unidindxred1gre1blu1red2gre2blu2"},
    {"NAME_CHANGE", 29, true, "unidnamelang"},
    {"SHORT_GENDER_CHANGE", 107, true, "unidgendlang"},
    {"LONG_GENDER_CHANGE", 108, true, "unidgendlang"},
    {"GENDER_CHANGE", 30, true, "unidgendlang"},
    {"FAKE_NATIONAL_TEAM", 31, false, "unidenab"},
    {"BLOCKED_NAME", 81, false, "frnmscnm"},
    {"BLOCKED_TEAM_NAME", 92, false, "frnm"},
    {"SWEAR_WORD", 101, false, "strilang"},
    {"FANTASY_DRAFT_MANAGER_HAIR", 96, false, "frnmcmnmscnmdob hrlnhrlihrclhsgl"},
    {"FANTASY_DRAFT_MANAGER", 93, false, "frnmcmnmscnmdob natyfaveclubstadcityformfor2cforcfo2gendmentsocU"},
    {"DISABLE_PLAYER_PICS", 57, false, "unidenab"},
    {"CHANGE_PLAYER_NAME", 32, false, "unidfrnmcmnmscnm"},
    {"SAVED_TEAM_FROM_RELEGATION", 103, false, "frnmcmnmscnmtea2compdate"},
    {"AVERAGE_POINTS_1", 36, false, "teamunidcompy1pty1gm"},
    {"AVERAGE_POINTS_2", 36, false, "teamunidcompy1pty1gmy2pty2gm"},
    {"AVERAGE_POINTS_3", 36, false, "teamunidcompy1pty1gmy2pty2gmy3pty3gm"},
    {"SUMMED_POINTS_1", 58, false, "teamunidcompy1pt"},
    {"JOB_WEIGHTING", 40, false, "npjbattrweig"},
    {"WEIGHTING", 37, false, "posiattrweig"},
    {"PLAYING_TIME", 105, false, "frnmcmnmscnmteamPTstPTscPTthPTfoPTfi"},
    {"PLAYING_HISTORY", 106, false, "unidteamcompyearappsgoal"},
    {"POTENTIAL_TARGET", 38, false, "frnmcmnmscnmbuytslltposisqsttrtycashstdtendt"},
    {"MANAGER_PLAYER_PREFERENCE", 39, false, "frnmcmnmscnmteamposinumbendtfrn2cmn2scn2"},
    {"POSITIVE_ADJECTIVES", 49, false, "stri"},
    {"NEGATIVE_ADJECTIVES", 50, false, "stri"},
    {"MLS_TRADE_SLOTS", 59, false, "teamtea2tstydate"},
    {"MLS_GENERAL_ALLOCATION_MONEY", 60, false, "teamnumbyear"},
    {"MLS_TARGETED_ALLOCATION_MONEY", 91, false, "teamnumbyear"},
    {"MLS_EXTRA_DP_SLOT", 61, false, "team"},
    {"MLS_AMOUNT_PLAYER_SALARY_CAP_PURCHASED_WITH_GENERAL_ALLOCATION_MONEY", 94, false, "unidfrnmcmnmscnmnumb"},
    {"ITALIAN_SERIE_A_CLUB_WITH_NON_EU_SLOT_FREED_UP", 95, false, "teamyear"},
    {"ITALIAN_SERIE_A_CLUB_NUMBER_NON_EU_SLOTS_FOR_STARTING_SEASON", 97, false, "teamnumbyear"},
    {"OTHER_DIVISION_LAST_POSITION", 62, false, "compteamnumb"},
    {"STARTING_PLAYER_UNHAPPINESS", 69, false, "unidteamphprphpsphlo"},
    {"STARTING_EPPP_CATEGORY", 70, false, "teameppp"},
    {"OTHER_NATION_CAPS", 75, false, "frnmcmnmscnmnatncapsgoalcapygoay"},
    {"STARTING_SUPPORT_STAFF", 100, false, "sstyteamfrnmscnmgendyear"},
    {"CONTINENTAL_MANAGER_RECORD", 0, false, ""},
    {"DOMESTIC_MANAGER_RECORD", 0, false, ""},
    {"INTERNATIONAL_MANAGER_RECORD", 0, false, ""},
};
constexpr size_t RESTRICTED_ROWS = 3;

// Kind words and the record types they select, tried in this order.
constexpr std::pair<const char*, int32_t> KIND_WORDS[] = {
    {"CLUB", RECORD_TYPE_CLUB}, {"CITY", RECORD_TYPE_CITY},     {"COMP", RECORD_TYPE_COMP},
    {"AWARD", RECORD_TYPE_AWARD}, {"STADIUM", RECORD_TYPE_STADIUM},
};

constexpr FOUR_CHAR_CODE tag(const char (&text)[5]) { return make_four_char_code(text); }

FOUR_CHAR_CODE tag_at(const char* tags, size_t position) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(tags[position])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(tags[position + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(tags[position + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(tags[position + 3]));
}

bool contains(std::string_view token, std::string_view word) { return token.find(word) != std::string_view::npos; }

// Every straight and curly double quote removed.
STRING without_quotes(std::string_view token) {
    std::string kept;
    kept.reserve(token.size());
    for (size_t i = 0; i < token.size(); ++i) {
        if (token[i] == '"') continue;
        if (token.compare(i, 3, "\xE2\x80\x9C") == 0 || token.compare(i, 3, "\xE2\x80\x9D") == 0) {
            i += 2;
            continue;
        }
        kept.push_back(token[i]);
    }
    return STRING(kept.c_str());
}

const TYPED_VALUE& null_value() {
    static const TYPED_VALUE value;
    return value;
}

DATABASE* the_database() { return DATABASE::get_instance_pointer(); }

CHANGE_FILE_PERSON_ACCESS& person_access() {
    static CHANGE_FILE_PERSON_ACCESS access;
    return access;
}

vhcore::RANDOM_NUMBER_GENERATOR& change_random() {
    thread_local vhcore::RANDOM_NUMBER_GENERATOR generator(1);
    return generator;
}

}  // namespace

// ---- text rules shared by the resolvers and handlers

namespace change_text {

bool is_digit_text(const STRING& text) {
    const std::string_view view = text.view();
    if (view.empty()) return false;
    size_t from = 0;
    if (view[0] == '-' && view.size() >= 2) from = 1;
    for (size_t i = from; i < view.size(); ++i)
        if (view[i] < '0' || view[i] > '9') return false;
    return true;
}

int32_t decimal_value(const STRING& text) {
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// "0x" and hexadecimal digits, else the decimal value.
int32_t number_of(const STRING& text) {
    const std::string_view view = text.view();
    if (view.size() >= 2 && view[0] == '0' && view[1] == 'x') {
        uint32_t value = 0;
        for (size_t i = 2; i < view.size(); ++i) {
            const char c = view[i];
            uint32_t digit = 0;
            if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
            else break;
            value = value * 16 + digit;
        }
        return static_cast<int32_t>(value);
    }
    return decimal_value(text);
}

bool is_hex_text(const STRING& text) {
    const std::string_view view = text.view();
    return view.size() >= 2 && view[0] == '0' && view[1] == 'x';
}

// The part before the first "-" after the first character; false for none.
bool id_prefix(const STRING& text, STRING& prefix) {
    const std::string_view view = text.view();
    const size_t dash = view.find('-', 1);
    if (view.empty() || dash == std::string_view::npos) return false;
    prefix = STRING(std::string(view.substr(0, dash)).c_str());
    return true;
}

bool equals_ignoring_case(const STRING& a, const STRING& b) {
    return vhcore::utf8_equals_ignore_case(a.c_str(), a.length(), b.c_str(), b.length());
}

// The first `count` UTF-8 characters, when the text has more than that.
STRING first_characters(const STRING& text, size_t count) {
    const std::string_view view = text.view();
    size_t characters = 0;
    for (size_t i = 0; i < view.size(); ++i) {
        if ((static_cast<uint8_t>(view[i]) & 0xC0) == 0x80) continue;
        if (characters == count) return STRING(std::string(view.substr(0, i)).c_str());
        ++characters;
    }
    return text;
}

}  // namespace change_text

using namespace change_text;

STRING format_change_message(const char* pattern, const STRING& text) {
    vhtranslation::TRANSLATION message = vhtranslation::TRANSLATION_MANAGER::make_translation(STRING(pattern));
    message.set_argument(1, text);
    return message.get_string();
}

STRING format_change_message(const char* pattern, int32_t number) {
    vhtranslation::TRANSLATION message = vhtranslation::TRANSLATION_MANAGER::make_translation(STRING(pattern));
    message.set_argument(1, vhtranslation::make_integer_translatable(number));
    return message.get_string();
}

// ---- the parser

CHANGE_FILE_PARSER::CHANGE_FILE_PARSER(bool report) : CONFIG_PARSER(report) {
    // Only straight quotes group; curly ones are ordinary characters.
    quote_list.resize(1);
}

void CHANGE_FILE_PARSER::reset() {
    CONFIG_PARSER::reset();
    command_id = CHANGE_COMMAND_NONE;
    record_kind = -1;
    arguments.clear();
    expected_tags.clear();
    executed = false;
}

void CHANGE_FILE_PARSER::reset_line_state() {
    CONFIG_PARSER::reset_line_state();
    reset();
}

void CHANGE_FILE_PARSER::take_token() {
    const std::string_view token = current_token.view();
    if (command_id != CHANGE_COMMAND_NONE) {
        if (expected_tags.empty()) {
            if (reporting()) report_problem(STRING("Too many parameters"));
            return;
        }
        const FOUR_CHAR_CODE next = expected_tags.front();
        expected_tags.erase(expected_tags.begin());
        arguments.set(next, TYPED_VALUE(without_quotes(token)));
        if (expected_tags.empty()) execute_command();
        return;
    }
    const size_t first = is_ddt_file ? 0 : RESTRICTED_ROWS;
    const size_t last = is_ddt_file ? RESTRICTED_ROWS : std::size(COMMAND_TABLE);
    for (size_t row = first; row < last; ++row) {
        const COMMAND_ROW& command = COMMAND_TABLE[row];
        if (!contains(token, command.keyword)) continue;
        // Manager records are accepted and mean nothing.
        if (command.id == CHANGE_COMMAND_NONE) return;
        command_id = command.id;
        if (command.kind_word) {
            for (const auto& [word, type] : KIND_WORDS) {
                if (contains(token, word)) {
                    record_kind = type;
                    break;
                }
            }
        }
        expected_tags.clear();
        for (size_t position = 0; command.tags[position]; position += 4)
            expected_tags.push_back(tag_at(command.tags, position));
        if (command.id == 29 && contains(token, "ALTERNATIVE")) expected_tags.push_back(tag("case"));
        if (expected_tags.empty()) execute_command();
        return;
    }
    if (!is_ddt_file && reporting()) report_problem(STRING("Unknown command"));
}

const TYPED_VALUE& CHANGE_FILE_PARSER::argument(FOUR_CHAR_CODE code) const {
    const TYPED_VALUE* value = arguments.find_value(code);
    return value ? *value : null_value();
}

bool CHANGE_FILE_PARSER::has_argument(FOUR_CHAR_CODE code) const {
    const TYPED_VALUE* value = arguments.find_value(code);
    return value && !value->is_null();
}

bool CHANGE_FILE_PARSER::has_value(FOUR_CHAR_CODE code) const {
    return has_argument(code) && !argument(code).get_string().is_empty();
}

STRING CHANGE_FILE_PARSER::argument_text(FOUR_CHAR_CODE code) const { return argument(code).get_string(); }
int32_t CHANGE_FILE_PARSER::argument_int(FOUR_CHAR_CODE code) const {
    return static_cast<int32_t>(argument(code).get_int());
}
bool CHANGE_FILE_PARSER::argument_bool(FOUR_CHAR_CODE code) const { return argument(code).get_bool(); }

void CHANGE_FILE_PARSER::report_problem(const STRING& message) {
    error_flag = true;
    if (DATABASE* database = the_database()) log_extra_data_error(*database, file_name, line_number, message, line_text);
}

void CHANGE_FILE_PARSER::report_obsolete(const char* name) {
    report_problem(STRING("INVALID EDT: ").concatenate(STRING(name)).concatenate(STRING(", CAN BE REMOVED NOW")));
}

void CHANGE_FILE_PARSER::execute_command() {
    executed = true;
    switch (command_id) {
        case 9:
        case 54:
        case 63:
        case 74:
            if (host().is_editor()) report_obsolete("STADIUM_MOVE_CHANGE");
            return;
        case 16:
        case 53:
        case 66:
        case 68:
        case 82:
            if (host().is_editor()) report_obsolete("CRT_STADIUM_CHANGE_FOR_COMP");
            return;
        case 88:
        case 89:
        case 90:
            if (host().is_editor()) report_obsolete("TRAINING OR YOUTH GROUND CHANGE");
            return;
        case 111: return handle_platform();
        case 44: return handle_play_competition();
        case 102: return handle_default_team();
        case 43: return handle_international_player();
        case 12: return handle_retain_players();
        case 15: return handle_retain_nation_players();
        case 104: return handle_reputation_override();
        case 109: return handle_delete_person();
        case 29: return handle_name_change(true, true, false, false, false);
        case 33: return handle_name_change(true, false, false, false, false);
        case 34: return handle_name_change(false, true, false, false, false);
        case 77: return handle_name_change(false, false, true, false, false);
        case 78: return handle_name_change(false, false, false, true, false);
        case 110: return handle_name_change(false, false, false, false, true);
        case 30: return handle_gender_change(true, true);
        case 107: return handle_gender_change(true, false);
        case 108: return handle_gender_change(false, true);
        case 35: return handle_colour_change();
        case 71: return handle_name_ending(false);
        case 72: return handle_name_ending(true);
        case 32: return handle_change_player_name();
        case 81: return handle_blocked_name();
        case 92: return handle_blocked_team_name();
        case 101: return handle_swear_word();
        case 49:
        case 50: return handle_adjective(command_id);
        case 31: return handle_nation_flag(NATION::FLAG_FAKE_NATIONAL_TEAM);
        case 57: return handle_nation_flag(NATION::FLAG_PLAYER_PICTURES_DISABLED);
        case 36: return handle_average_points();
        case 58: return handle_summed_points();
        case 62: return handle_other_division();
        case 37: return handle_weighting();
        case 106: return handle_playing_history();
        // The other commands' handlers come with their own record classes;
        // "CANNOT_FLY" and "DEBUG_MODE" never do anything.
        default: return;
    }
}

bool apply_change_command(DATABASE& database, const STRING& text) {
    CHANGE_FILE_PARSER parser(true);
    process_change_file_line(database, STRING(), text, -1, parser, true);
    return !parser.error_flag;
}

void install_change_file_parser() {
    set_config_parser_factory([](bool report) { return std::make_unique<CHANGE_FILE_PARSER>(report); });
    install_change_command_runner([](const STRING& text) {
        DATABASE* database = the_database();
        return database && apply_change_command(*database, text);
    });
}

void install_change_file_person_access(const CHANGE_FILE_PERSON_ACCESS& access) { person_access() = access; }
const CHANGE_FILE_PERSON_ACCESS& change_file_person_access() { return person_access(); }

void seed_change_file_random(uint64_t seed) { change_random().reseed(static_cast<uint32_t>(seed ^ (seed >> 32))); }
uint32_t next_change_file_random() { return change_random().next(); }

}  // namespace db
