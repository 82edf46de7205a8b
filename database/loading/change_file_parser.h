#pragma once
// The change-file language: the parser that recognises a line's keyword,
// stores its arguments under four-character tags and runs the command as
// soon as its last argument arrives; the resolvers that turn argument texts
// into records; and the handlers that change the database.
//
// A keyword is found anywhere inside the first token, case-sensitively, in
// the order of the command table (longer keywords before the ones they
// contain). Arguments lose every straight and curly double quote. ".ddt"
// files know only three keywords and ignore the rest silently.
#include <cstdint>
#include <memory>
#include <vector>

#include "database/loading/change_files.h"
#include "database/match_shared/position_codes.h"
#include "generic/dates/game/game_date.h"
#include "generic/object/property_record.h"

namespace db {

class CITY;
class COMP;
class LANGUAGE;
class NATION;
class PERSON;
class STADIUM;
class TEAM_BASE;

// The command ids the keywords set (the handlers dispatch on them).
enum CHANGE_COMMAND : int32_t {
    CHANGE_COMMAND_NONE = 0,
    CHANGE_COMMAND_RETAIN_PLAYERS = 12,
    CHANGE_COMMAND_RETAIN_NATION_PLAYERS = 15,
    CHANGE_COMMAND_SET_INTERNATIONAL_PLAYER = 43,
    CHANGE_COMMAND_LAST = 111,
};

// Where a change line's problems go; the loaders' own log by default.
class CHANGE_FILE_PARSER : public CONFIG_PARSER {
public:
    explicit CHANGE_FILE_PARSER(bool report);

    // The token handler: the first token of a line names the command, every
    // further one fills the next expected tag.
    void take_token() override;
    void run_command() override { execute_command(); }
    bool has_command() const override { return command_id != CHANGE_COMMAND_NONE; }
    bool line_complete() const override { return executed; }
    void reset_line_state() override;
    void reset() override;

    // Runs the command of the line with the arguments it has.
    void execute_command();

    // ---- arguments (a look-up takes the first entry of the tag; an absent
    // one reads as the empty text and the number 0)
    bool has_argument(vhcore::FOUR_CHAR_CODE tag) const;
    // Present with a text that is not empty.
    bool has_value(vhcore::FOUR_CHAR_CODE tag) const;
    vhcore::STRING argument_text(vhcore::FOUR_CHAR_CODE tag) const;
    int32_t argument_int(vhcore::FOUR_CHAR_CODE tag) const;
    bool argument_bool(vhcore::FOUR_CHAR_CODE tag) const;
    const vhcore::TYPED_VALUE& argument(vhcore::FOUR_CHAR_CODE tag) const;

    // ---- reporting: sets the error flag and records the problem with the
    // file, the line and its text. `reported_when_reporting` reports only
    // with the report flag set and a current line.
    void report_problem(const vhcore::STRING& message);
    bool reporting() const { return report && !line_text.is_empty(); }
    void report_if_reporting(const vhcore::STRING& message) {
        if (reporting()) report_problem(message);
    }
    // "INVALID EDT: <name>, CAN BE REMOVED NOW", whatever the report flag.
    void report_obsolete(const char* name);

    // ---- resolvers (none: null; the not-found messages need reporting)
    TEAM_BASE* find_team(const vhcore::STRING& text);
    NATION* find_nation(const vhcore::STRING& text, bool report_empty);
    COMP* find_comp(const vhcore::STRING& text);
    STADIUM* find_stadium(const vhcore::STRING& text);
    LANGUAGE* find_language(const vhcore::STRING& text);
    CITY* find_city(const vhcore::STRING& text);
    // Reads 'frnm', 'cmnm', 'scnm' and, when present, 'team' and 'dob '.
    PERSON* find_person();
    // Eleven position codes, sorted; true for a valid formation.
    bool parse_formation(vhmatchshared::FORMATION_LAYOUT& out, const vhcore::STRING& text);
    static bool has_eleven_entries(const vhcore::STRING& text);
    static void parse_id_pair(const vhcore::TYPED_VALUE& value, int32_t& first, int32_t& second);

    int32_t command_id = CHANGE_COMMAND_NONE;
    // A record type named by a kind word of the token, or -1.
    int32_t record_kind = -1;
    vhcore::RECORD arguments;
    std::vector<vhcore::FOUR_CHAR_CODE> expected_tags;
    // The command ran (its last argument arrived, or it takes none).
    bool executed = false;

private:
    // Language ids the name-changing commands compare with.
    int32_t language_id_of(const vhcore::STRING& text);
    bool language_passes(const vhcore::STRING& language, int32_t name_kind);

    void handle_platform();
    void handle_play_competition();
    void handle_default_team();
    void handle_international_player();
    void handle_retain_players();
    void handle_retain_nation_players();
    void handle_reputation_override();
    void handle_delete_person();
    void handle_name_change(bool long_name, bool short_name, bool three_letter, bool six_letter, bool continental);
    void handle_gender_change(bool short_name, bool long_name);
    void handle_colour_change();
    void handle_name_ending(bool second_name);
    void handle_change_player_name();
    void handle_blocked_name();
    void handle_blocked_team_name();
    void handle_swear_word();
    void handle_adjective(int32_t command);
    void handle_nation_flag(uint32_t bit);
    void handle_average_points();
    void handle_summed_points();
    void handle_other_division();
    void handle_weighting();
    void handle_playing_history();
};

// One command text, as the property 'comm' of the application's database
// record applies it: reported problems, no file, no line number; true when
// no problem was flagged.
bool apply_change_command(DATABASE& database, const vhcore::STRING& text);

// Installs the change-file parser as the one the loaders make.
void install_change_file_parser();

// ---- what the change files need of persons (their names are not part of
// the person records yet; the persons' owner installs the real access)

struct CHANGE_FILE_PERSON_ACCESS {
    // False for a person without the name fields (basic persons...).
    bool (*get_names)(const PERSON& person, vhcore::STRING& first, vhcore::STRING& second,
                      vhcore::STRING& common) = nullptr;
    bool (*set_names)(PERSON& person, const vhcore::STRING& first, const vhcore::STRING& common,
                      const vhcore::STRING& second) = nullptr;
    bool (*get_date_of_birth)(const PERSON& person, cvdate::VH_DATE& out) = nullptr;
    void (*set_date_of_birth)(PERSON& person, const cvdate::VH_DATE& date) = nullptr;
    DATABASE_RECORD* (*get_contract_team)(const PERSON& person) = nullptr;
};
void install_change_file_person_access(const CHANGE_FILE_PERSON_ACCESS& access);
const CHANGE_FILE_PERSON_ACCESS& change_file_person_access();

// Text rules of change-file arguments.
namespace change_text {
// Digits, the first character may be "-" when more follow.
bool is_digit_text(const vhcore::STRING& text);
// As the C library reads a decimal long, taken as 32 bits.
int32_t decimal_value(const vhcore::STRING& text);
// "0x" and hexadecimal digits (up to the first other character), else the
// decimal value.
int32_t number_of(const vhcore::STRING& text);
bool is_hex_text(const vhcore::STRING& text);
// The part before the first "-" after the first character.
bool id_prefix(const vhcore::STRING& text, vhcore::STRING& prefix);
bool equals_ignoring_case(const vhcore::STRING& a, const vhcore::STRING& b);
// The first `count` UTF-8 characters of a longer text; a shorter one whole.
vhcore::STRING first_characters(const vhcore::STRING& text, size_t count);
}  // namespace change_text

// A translated message with its one argument filled in.
vhcore::STRING format_change_message(const char* pattern, const vhcore::STRING& text);
vhcore::STRING format_change_message(const char* pattern, int32_t number);

// The generator that moves a renamed person's birthday; the load seeds it.
inline constexpr uint64_t CHANGE_FILE_RANDOM_SEED = 0x636861;
void seed_change_file_random(uint64_t seed);
uint32_t next_change_file_random();

}  // namespace db
