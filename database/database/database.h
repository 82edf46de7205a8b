#pragma once
// db::DATABASE: the game database. One object owns one table per record
// type (the record layer's DATABASE_BASE), the lists of database data that
// are not tables, and the load state the loaders fill. It is set up once
// (`initialise`), emptied before every load (`reset`) and torn down at
// shutdown (`destroy_tables`).
//
// Everything runs on the thread that works on the database, one thread at a
// time, with two exceptions: fixture names are found and made under the
// re-entrant `fixture_name_lock` from any thread, and the person table's
// changes hold `person_table_lock` (record layer) against the search
// threads that walk it.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "database/database/database_lists.h"
#include "database/database/language_name_set.h"
#include "database/records/person_name_table.h"
#include "database/records/database.h"
#include "database/records/typed_table.h"
#include "database/records/record_classes.h"
#include "generic/core/singleton.h"
#include "generic/object/persistent_class.h"
#include "generic/object/random_number_generator.h"
#include "generic/object/property_record.h"

namespace db {

// The role lists of persons, in this order.
enum ROLE_LIST : uint8_t {
    ROLE_LIST_ACTUAL_PERSONS = 0,
    ROLE_LIST_PLAYERS,
    ROLE_LIST_NON_PLAYERS,
    ROLE_LIST_JOURNALISTS,
    ROLE_LIST_OFFICIALS,
    ROLE_LIST_SUPPORT_STAFF,
    ROLE_LIST_COUNT
};

// The class codes of the database helper singletons (family 'dbhl'), in
// the order set-up makes them; the first one that is not registered ends
// the making.
inline constexpr std::array<vhcore::FOUR_CHAR_CODE, 41> DATABASE_HELPER_CODES = {
    vhcore::make_four_char_code("eanp"), vhcore::make_four_char_code("eapr"), vhcore::make_four_char_code("eapl"), vhcore::make_four_char_code("eapd"),
    vhcore::make_four_char_code("eawr"), vhcore::make_four_char_code("ebgd"), vhcore::make_four_char_code("eclb"), vhcore::make_four_char_code("eclf"),
    vhcore::make_four_char_code("ecfb"), vhcore::make_four_char_code("ecov"), vhcore::make_four_char_code("ecvs"), vhcore::make_four_char_code("ecLv"),
    vhcore::make_four_char_code("ecmp"), vhcore::make_four_char_code("econ"), vhcore::make_four_char_code("ectr"), vhcore::make_four_char_code("eDBr"),
    vhcore::make_four_char_code("efct"), vhcore::make_four_char_code("efxn"), vhcore::make_four_char_code("efxr"), vhcore::make_four_char_code("ehnp"),
    vhcore::make_four_char_code("eipd"), vhcore::make_four_char_code("eclv"), vhcore::make_four_char_code("emds"), vhcore::make_four_char_code("enat"),
    vhcore::make_four_char_code("entt"), vhcore::make_four_char_code("eoff"), vhcore::make_four_char_code("eper"), vhcore::make_four_char_code("epsc"),
    vhcore::make_four_char_code("eply"), vhcore::make_four_char_code("epsf"), vhcore::make_four_char_code("ertp"), vhcore::make_four_char_code("esco"),
    vhcore::make_four_char_code("esps"), vhcore::make_four_char_code("eptg"), vhcore::make_four_char_code("estn"), vhcore::make_four_char_code("esta"),
    vhcore::make_four_char_code("etpl"), vhcore::make_four_char_code("etea"), vhcore::make_four_char_code("etmb"), vhcore::make_four_char_code("etmc"),
    vhcore::make_four_char_code("evph"),
};

// The database's lists of history index pairs, by kind and source.
enum HISTORY_PAIR_LIST : uint8_t {
    PLAYING_HISTORY_PAIRS = 0,       // "pl_hist_index" ".dat"
    NON_PLAYING_HISTORY_PAIRS,       // "non_pl_hist_index" ".dat"
    SAVED_PLAYING_HISTORY_PAIRS,     // a test save's
    SAVED_NON_PLAYING_HISTORY_PAIRS  // a test save's
};

// What a common name is chosen from, and the answer: the name (none) and
// its kind (1 a common name, 2 the first name, 3 the second name).
struct PERSON_DESCRIPTION {
    NATION* nation = nullptr;
    NATION* second_nation = nullptr;
    const DATABASE_RECORD* birth_local_region = nullptr;
    PERSON_NAME* first_name = nullptr;
    PERSON_NAME* second_name = nullptr;
    PERSON_NAME* common_name = nullptr;
    uint8_t common_name_kind = 1;
};

// A rule of the person-name formatting: a name of the kind that ends with
// `ending` (and is longer) has it replaced where the formatting passes
// `number`.
struct PERSON_NAME_ENDING_RULE {
    vhcore::STRING ending;
    vhcore::STRING replacement;
    int32_t number = 0;
    bool second_name = false;
};

class DATABASE : public DATABASE_BASE, public vhcore::MANUAL_SINGLETON<DATABASE> {
public:
    using vhcore::MANUAL_SINGLETON<DATABASE>::get_instance_pointer;
    using vhcore::MANUAL_SINGLETON<DATABASE>::create_instance;
    using vhcore::MANUAL_SINGLETON<DATABASE>::destroy_instance;

    DATABASE();
    ~DATABASE() override;

    bool is_game_mode() const override { return game_mode != 0; }
    // Replaced persons go to replaced_persons, which owns them.
    bool keep_replaced_person(PERSON* person) override {
        replaced_persons.push_back(person);
        return true;
    }
    cvdate::VH_DATE get_current_date() const override { return database_date; }

    // ---- set-up and teardown

    // Draws random_number, makes the tables and lists, the game and app
    // database records, the helper singletons, the picture kinds, the
    // history files and the date strings.
    void initialise();
    // The tables (creation order), the name lists and the reservations.
    void create_tables();
    // Makes the helper singletons of `codes` in order until one is not
    // registered; answers how many were made.
    size_t create_helper_singletons(const vhcore::FOUR_CHAR_CODE* codes, size_t count);
    // The helper singleton of a class code; null when none was made.
    vhcore::PERSISTENT* get_helper_singleton(vhcore::FOUR_CHAR_CODE code) const;
    void set_up_history_files();
    void destroy_tables() override;
    // Empties every table and list and puts the load state back to its
    // defaults; keeps the tables, helpers, picture kinds, random_number and
    // edition_code. Always true.
    bool reset();
    void destroy_language_tables();

    // ---- tables by name

    template <class T>
    DATABASE_TABLE<T>* typed_table(int32_t type) const {
        return dynamic_cast<DATABASE_TABLE<T>*>(get_table_of_slot(type));
    }
    DATABASE_TABLE<PERSON>* person_table() const { return typed_table<PERSON>(RECORD_TYPE_PERSON); }
    DATABASE_TABLE<CLUB>* club_table() const { return typed_table<CLUB>(RECORD_TYPE_CLUB); }
    DATABASE_TABLE<NATION>* nation_table() const { return typed_table<NATION>(RECORD_TYPE_NATION); }
    DATABASE_TABLE<TEAM_BASE>* team_base_table() const { return typed_table<TEAM_BASE>(RECORD_TYPE_TEAM); }
    DATABASE_TABLE<COMP>* comp_table() const { return typed_table<COMP>(RECORD_TYPE_COMP); }
    DATABASE_TABLE<CITY>* city_table() const { return typed_table<CITY>(RECORD_TYPE_CITY); }
    DATABASE_TABLE<CONTINENT>* continent_table() const { return typed_table<CONTINENT>(RECORD_TYPE_CONTINENT); }
    DATABASE_TABLE<REGION>* region_table() const { return typed_table<REGION>(RECORD_TYPE_REGION); }
    DATABASE_TABLE<FIXTURE_NAME>* fixture_name_table() const {
        return typed_table<FIXTURE_NAME>(RECORD_TYPE_FIXTURE_NAME);
    }
    DATABASE_TABLE<REMOVED_RECORD>* removed_record_table() const {
        return typed_table<REMOVED_RECORD>(RECORD_TYPE_REMOVED_RECORD);
    }
    DATABASE_TABLE<ACTUAL_PLAYER>* actual_player_table() const {
        return typed_table<ACTUAL_PLAYER>(ACTUAL_PLAYER_TABLE_SLOT);
    }
    DATABASE_TABLE_BASE* get_starting_injury_table() const { return get_table(RECORD_TYPE_STARTING_INJURY); }
    DATABASE_TABLE_BASE* get_stadium_table() const { return get_table(RECORD_TYPE_STADIUM); }
    DATABASE_TABLE_BASE* get_starting_loan_table() const { return get_table(RECORD_TYPE_STARTING_LOAN); }
    DATABASE_TABLE_BASE* get_starting_ban_table() const { return get_table(RECORD_TYPE_STARTING_BAN); }
    DATABASE_TABLE_BASE* get_starting_average_points_table() const {
        return get_table(RECORD_TYPE_STARTING_AVERAGE_POINTS);
    }
    DATABASE_TABLE_BASE* get_starting_retirement_table() const { return get_table(RECORD_TYPE_STARTING_RETIREMENT); }
    DATABASE_TABLE_BASE* get_starting_reserve_team_table() const {
        return get_table(RECORD_TYPE_STARTING_RESERVE_TEAM);
    }
    // The language of the loaded record names; -1 before one is loaded.
    int32_t get_language_id() const { return database_languages.empty() ? -1 : database_languages[0]; }
    // Persons that start data no longer place (kept until the next reset).
    void add_displaced_person(PERSON* person) { displaced_persons.push_back(person); }

    // ---- record creation (record_creation.cpp)

    // The next unique id of a type: one above the table's highest; while
    // the club table holds records, clubs, nations and teams share one
    // range. 0 for a type without a table.
    int32_t get_next_unique_id(int32_t type) const;
    // Gives the record its unique id and adds it to the table of `type`;
    // answers its table index, or -1 (no table, or no basic person for a
    // replacing person: the record is then destroyed).
    int32_t add_new_record(int32_t type, DATABASE_RECORD* record);
    // The record of the key, else a new one made by create_record and
    // added; ids that change on the way are kept as replacements. Null for
    // a type without a class. `existed` (optional) tells which.
    DATABASE_RECORD* find_or_create_record(int32_t type, uint8_t kind, int32_t unique_id, int32_t original_id,
                                           int32_t requested_id, bool* existed = nullptr);

    // ---- derived lists (derived_lists.cpp)

    void build_person_role_lists();
    void add_person_to_role_lists(PERSON* person);
    void build_cities_by_nation();
    void build_person_name_ranges();
    void build_nation_club_lists();
    void apply_test_save_fixes();

    // ---- record helpers and person-table upkeep (record_helpers.cpp)

    void add_new_person(PERSON* person);
    void add_future_regen(std::unique_ptr<FANTASY_DRAFT_FUTURE_REGEN> regen);
    FANTASY_DRAFT_FUTURE_REGEN* find_future_regen(const vhcore::STRING* first, const vhcore::STRING* second,
                                                  const vhcore::STRING* common, const cvdate::VH_DATE& date) const;
    // The 'beta' entry of the database folder's description; false without one.
    bool is_beta_database() const;
    PERSON_NAME* add_person_name(int32_t kind, const vhcore::STRING& name, int32_t nation_position,
                                 int32_t second_nation_position, uint8_t value, uint8_t flag);
    STADIUM_CHANGE* create_stadium_change(int32_t team_id, int32_t old_stadium_id, int32_t new_stadium_id,
                                          const cvdate::VH_DATE& change_date, const cvdate::VH_DATE& second_date,
                                          int32_t attendance, int32_t second_figure, int32_t further_stadium_id);
    void remove_stadium_change_at(int32_t position);
    DATABASE_RECORD* find_stage_name(int32_t unique_id) const;
    DATABASE_RECORD* find_agreement(int32_t unique_id) const;
    void add_team_template(int32_t team_id, const vhcore::STRING& text);
    void register_club_link(CLUB_LINK* link);
    // A new link, or none when one between the two clubs was updated (or
    // a club is missing).
    CLUB_LINK* add_or_update_club_link(int32_t club_id, int32_t second_club_id, uint8_t kind, uint32_t flags,
                                       const cvdate::VH_DATE& first_date, const cvdate::VH_DATE& second_date,
                                       int32_t value, const std::array<int32_t, 2>& values,
                                       const std::array<int8_t, 4>& small_values);
    POTENTIAL_TARGET* find_potential_target(const DATABASE_RECORD* person, const DATABASE_RECORD* club,
                                            const DATABASE_RECORD* second_club) const;
    void add_manager_player_preference(MANAGER_PLAYER_PREFERENCE* entry);
    MANAGER_PLAYER_PREFERENCE* find_manager_player_preference(const DATABASE_RECORD* manager,
                                                              const DATABASE_RECORD* club,
                                                              const DATABASE_RECORD* player, int32_t value) const;
    void add_starting_support_staff(int32_t id, uint8_t first_byte, const vhcore::STRING& first_text,
                                    const vhcore::STRING& second_text, uint8_t second_byte, int16_t year);
    bool has_nations() const;
    // Puts the new person in the slot and keeps the old one among the
    // replaced persons; references to the old one follow.
    void replace_person(PERSON* person, int32_t index, bool keep);
    void clear_change_file_lists();
    // Room for 1,500 more persons once at most 999 are left.
    void reserve_person_slots();

    // ---- link lists (link_lists.cpp)

    bool read_common_name_links(vhcore::INPUT_STREAM& stream);
    void resolve_link_lists(uint8_t mode);

    // ---- the reference pass (resolution_pass.cpp)

    void resolve_all_references(uint8_t mode);
    void resolve_in_game_references(uint8_t mode);
    // The nation table's loaded byte, plus 2 and 4 for the award and person
    // tables' loaded bytes.
    uint8_t get_load_resolve_flags() const;

    // ---- fixture names (fixture_names.cpp)

    // The shared fixture name of the five members (any may be null); never
    // null. Safe from any thread.
    FIXTURE_NAME* find_or_create_fixture_name(COMP* comp, STAGE_NAME* first_stage, STAGE_NAME* second_stage,
                                              STAGE_NAME* third_stage, COMP* linked_comp);

    // ---- start-data records (start_data_creation.cpp)

    bool create_starting_loan(PERSON* person, CLUB* loan_club, const cvdate::VH_DATE& start_date,
                              const cvdate::VH_DATE& end_date, uint32_t flag_word, uint8_t squad_number, int32_t fee,
                              int32_t future_fee, uint16_t wage_contribution, int32_t monthly_fee);
    STARTING_BAN* create_starting_ban(PERSON* person, uint8_t ban_type, const cvdate::VH_DATE& end_date,
                                      uint8_t match_count, const cvdate::VH_DATE& start_date, int32_t comp_id,
                                      int32_t nation_id, int32_t club_id);
    STARTING_AVERAGE_POINTS* create_starting_average_points(TEAM_BASE* team, const DATABASE_RECORD* comp);
    STARTING_RETIREMENT* create_starting_retirement(const DATABASE_RECORD* person, const cvdate::VH_DATE& date,
                                                    uint8_t kind);
    STARTING_MONTHLY_INSTALLMENT* create_starting_monthly_installment(const DATABASE_RECORD* person,
                                                                      const DATABASE_RECORD* club,
                                                                      const DATABASE_RECORD* second_club,
                                                                      int32_t months, int32_t amount,
                                                                      uint8_t pay_byte = 1);
    STARTING_WEEKLY_WAGE_CONTRIBUTION* create_starting_weekly_wage_contribution(const DATABASE_RECORD* person,
                                                                                const DATABASE_RECORD* club,
                                                                                const DATABASE_RECORD* second_club,
                                                                                const cvdate::VH_DATE& end_date,
                                                                                int32_t wage);
    int32_t create_starting_draft_transfer(int32_t team_id, int32_t second_team_id, uint8_t draft_type,
                                           uint8_t round, uint16_t year);
    int32_t create_starting_mls_traded_slot(int32_t team_id, int32_t second_team_id, uint8_t slot_type,
                                            const cvdate::VH_DATE& date);
    int32_t create_starting_mls_general_allocation_money(int32_t team_id, int32_t amount, uint16_t year);
    int32_t create_starting_mls_targeted_allocation_money(int32_t team_id, int32_t amount, uint16_t year);
    int32_t create_starting_serie_a_freed_non_eu_slot(int32_t team_id, uint16_t year);
    int32_t create_starting_serie_a_non_eu_slots_number(int32_t team_id, uint8_t slots, uint16_t year);
    int32_t create_starting_player_happiness(PERSON* person, TEAM_BASE* team, uint16_t reason, uint8_t strength,
                                             int32_t value);
    STARTING_MEDIA_EXPECTATIONS* create_starting_media_expectations(DATABASE_RECORD* record, int32_t first,
                                                                    int32_t second, int32_t third);
    STARTING_INJURY* create_starting_injury(PERSON* person, INJURY* injury, const cvdate::VH_DATE& start_date,
                                            const cvdate::VH_DATE& end_date,
                                            const std::array<uint8_t, 5>& bytes = {0, 0, 0, 3, 0});
    int32_t create_starting_confidence(DATABASE_RECORD* record, uint16_t first_value, uint16_t second_value);
    // The arguments after the lender kind default as the change files give
    // them: 0, the dates 1 January 1900, -1 for the first three values.
    STARTING_CLUB_DEBT* create_starting_club_debt(DATABASE_RECORD* club_team, int32_t amount,
                                                  uint16_t monthly_payments, uint8_t lender_kind);
    bool create_starting_future_transfer(PERSON* person, TEAM_BASE* team, const cvdate::VH_DATE& start_date,
                                         const std::array<int32_t, 6>& values, int32_t amount);
    int32_t create_team_stadium_change(TEAM_BASE* team, STADIUM* new_stadium, const cvdate::VH_DATE& change_date,
                                       int32_t attendance, int32_t second_figure);
    // A next-sale percentage clause of the person in favour of the team's
    // club, kept by the club of the person's current team; nothing unless
    // both teams are club teams and that club holds an info list.
    void add_next_sale_percentage_info(PERSON* person, TEAM_BASE* team, uint8_t percentage, int32_t amount);

    // ---- match-side look-ups (match_lookups.cpp)

    bool find_comp_for_match(int32_t index, int32_t unique_id, uint8_t name_type, int32_t nation_index,
                             int32_t nation_unique_id, int32_t continent_number, uint8_t level,
                             const vhcore::STRING& name, const vhcore::STRING& short_name, COMP*& out);
    bool find_person_for_match(int32_t index, int32_t unique_id, PERSON*& out) const;
    bool find_team_for_match(int32_t index, int32_t unique_id, uint8_t type, bool container_is_club,
                             int32_t container_index, int32_t container_unique_id, TEAM_BASE*& out);
    // The continent at position number - 1 for 1-7.
    CONTINENT* get_continent_by_number(int32_t number) const;

    // ---- change journals (database_changes.cpp)

    void record_pending_person_change(vhcore::FOUR_CHAR_CODE property, const vhcore::TYPED_VALUE& new_value);
    void defer_change(vhcore::FOUR_CHAR_CODE property, const vhcore::TYPED_VALUE& new_value);
    void defer_edt_line(const vhcore::STRING& line);

    // ---- person histories (person_histories.cpp)
    //
    // A person's entries live in the history list files until asked for;
    // then they are copied into the history table and stay there. Main
    // thread only.

    DATABASE_TABLE<PLAYING_HISTORY>* playing_history_table() const {
        return typed_table<PLAYING_HISTORY>(RECORD_TYPE_PLAYING_HISTORY);
    }
    DATABASE_TABLE<NON_PLAYING_HISTORY>* non_playing_history_table() const {
        return typed_table<NON_PLAYING_HISTORY>(RECORD_TYPE_NON_PLAYING_HISTORY);
    }
    // Empties the index-file pair list of the kind and reads "pl_hist_index"
    // (or "non_pl_hist_index") ".dat" of the folder into it; false when the
    // file does not open or its count cannot be read.
    bool read_playing_history_index_file(vhcore::FILE_ITEM* folder, bool apply);
    bool read_non_playing_history_index_file(vhcore::FILE_ITEM* folder, bool apply);
    // The history index of a person from the pair lists (the saved ones when
    // `saved`): the first pair's; for the non-playing index file the
    // smallest. False (out untouched) without a pair.
    bool find_playing_history_index(int32_t person_id, int32_t& history_index, bool saved) const;
    bool find_non_playing_history_index(int32_t person_id, int32_t& history_index, bool saved) const;
    // The person's chain in the list file (the working copy when his history
    // came from a test save), entries joined after the current game date
    // left out; none without a chain.
    std::unique_ptr<PLAYING_HISTORY_LIST> read_person_playing_history(const PERSON& person);
    std::unique_ptr<NON_PLAYING_HISTORY_LIST> read_person_non_playing_history(const PERSON& person);
    // The person's entries in history order: the cached list when it is
    // his, else the table's, else a copy of the file's put in the table.
    std::vector<PLAYING_HISTORY*>& get_playing_history(PERSON* person);
    std::vector<NON_PLAYING_HISTORY*>& get_non_playing_history(PERSON* person);
    PLAYING_HISTORY* add_playing_history(PERSON* person);
    NON_PLAYING_HISTORY* add_non_playing_history(PERSON* person);
    // Position -1 removes every entry of the person; false for a position
    // outside the list.
    bool remove_playing_history(PERSON* person, int32_t position);
    bool remove_non_playing_history(PERSON* person, int32_t position);

    // ---- random person names (person_names.cpp)
    //
    // Draws use the given generator, else the calling thread's; a draw r
    // scaled to n values is r * n >> 32.

    // A reserved first name (flag 4) of the nation, else of its region,
    // weighted by how common it is; none when neither has four names of
    // weight 11. No nation: one with a continent is drawn (none when none
    // is found).
    PERSON_NAME* pick_first_name(NATION* nation, int32_t unused, vhcore::RANDOM_NUMBER_GENERATOR* random);
    // A name of the kind (0 first, 1 second, 2 common) for the nation,
    // local region and ethnicity (-1 any); flags bit 0: region mode. Nations
    // with few names borrow from related nations; `depth` is 0 from callers.
    PERSON_NAME* pick_person_name(NATION* nation, const DATABASE_RECORD* local_region, int8_t ethnicity, int32_t kind,
                                  uint32_t flags, vhcore::RANDOM_NUMBER_GENERATOR* random, int32_t depth = 0);
    // A first and a second name that are not a blocked pair; a given second
    // name is kept for the first hundred rounds. False when either is
    // missing (or no unblocked pair was found).
    bool pick_name_pair(PERSON_NAME*& first, PERSON_NAME*& second, NATION* nation,
                        const DATABASE_RECORD* second_local_region, int8_t ethnicity, uint32_t flags,
                        bool reserved_first_names, vhcore::RANDOM_NUMBER_GENERATOR* random,
                        NATION* second_nation = nullptr, PERSON_NAME* given_second = nullptr,
                        const DATABASE_RECORD* first_local_region = nullptr);
    // The nation whose names a person of the nation receives; `mixed` tells
    // whether the person is of mixed descent.
    NATION* choose_name_nation(NATION* nation, bool& mixed, vhcore::RANDOM_NUMBER_GENERATOR* random);
    // A blocked pair matches: first text only, both texts, or second only
    // (ignoring case); a missing name matches nothing.
    bool is_blocked_name_pair(const PERSON_NAME* first, const PERSON_NAME* second) const;
    // A common-name link without a name entry names the entry.
    bool is_unassigned_common_name(const PERSON_NAME* entry) const;
    // Whether the person gets a common name and which: linked to one of his
    // names, free-standing of his nation, his first or second name, or (two
    // nations) "second first" composed. The given entry is never the answer;
    // with `any_nation` linked names of any nation are taken.
    void generate_common_name(PERSON_DESCRIPTION& person, vhcore::RANDOM_NUMBER_GENERATOR* random,
                              const PERSON_NAME* given, bool any_nation);
    // The same for a person, whose common name and kind it sets.
    PERSON_NAME* give_generated_common_name(PERSON& person, vhcore::RANDOM_NUMBER_GENERATOR* random,
                                            const PERSON_NAME* given);
    // Rounds of pick_name_pair before it gives up.
    static constexpr int PAIR_ROUND_LIMIT = 1000;

    // ---- removed records (removed_records.cpp)

    // The removed record of the id with the name (made when missing).
    REMOVED_RECORD* set_removed_record_name(int32_t unique_id, const vhcore::STRING& name);
    // Drops the records without a name, then sorts by id and renumbers.
    void drop_nameless_removed_records();

    // ---- members (see each operation for their use)

    std::array<PERSON_NAME_LIST, 3> person_name_lists;
    std::array<std::vector<PERSON_PART*>, ROLE_LIST_COUNT> record_lists;
    std::array<std::vector<PERSON_NAME*>, 3> sorted_person_names;
    std::vector<FIXTURE_NAME*> fixture_name_index;
    // Fixture names made while there is no fixture-name table (owned).
    std::vector<FIXTURE_NAME*> unfiled_fixture_names;
    std::recursive_mutex fixture_name_lock;
    // Name sets held for languages (store mode), cleared with the tables.
    std::vector<std::unique_ptr<LANGUAGE_NAME_SET>> language_tables;
    // The person names of the current language; none until one is read.
    std::unique_ptr<PERSON_NAME_TABLE> person_name_table;
    std::map<int32_t, vhcore::STRING> language_name_map;
    uint8_t playing_history_node_version = 3;
    uint8_t non_playing_history_node_version = 3;
    uint16_t database_revision = 0;
    int16_t random_number = 0;
    int32_t last_ordb_submission = 0;
    int32_t play_competition_id = -1;
    int32_t default_manager_team_id = -1;
    int32_t applied_change_count = 0;
    int32_t extracted_person_count = 0;
    // 6 normally; another edition's code while its required records are built.
    uint8_t edition_code = 6;
    std::vector<std::unique_ptr<FULL_CONTRACT>> pending_contracts;
    // Team names a user may not give a team.
    std::vector<vhcore::STRING> blocked_team_names;
    std::vector<PERSON_NAME_ENDING_RULE> person_name_ending_rules;
    std::vector<vhcore::STRING> positive_adjectives;
    std::vector<vhcore::STRING> negative_adjectives;
    std::vector<std::unique_ptr<std::array<uint8_t, 69>>> position_attribute_table;
    // By a person's level (eleven tables of twenty values at set-up).
    std::vector<std::vector<int32_t>> person_level_tables;
    std::vector<std::array<uint8_t, 51>> staff_data_templates;

    LINK_LIST<CLUB_LINK> club_links;
    LINK_LIST<COMMON_NAME_LINK> common_name_links;
    LINK_LIST<POTENTIAL_TARGET> potential_targets;
    LINK_LIST<MANAGER_PLAYER_PREFERENCE> manager_player_preferences;
    std::vector<NON_PLAYER_BAN> non_player_bans;
    uint8_t non_player_ban_flag = 0;
    std::vector<std::unique_ptr<FANTASY_DRAFT_FUTURE_REGEN>> future_regens;
    std::vector<STARTING_SUPPORT_STAFF*> starting_support_staff;  // owned (pool)
    std::vector<std::pair<vhcore::STRING, vhcore::STRING>> text_pairs;
    std::vector<vhcore::STRING> text_list;
    std::vector<std::pair<vhcore::STRING, vhcore::SYMBOL>> text_symbol_pairs;
    std::vector<std::pair<uint32_t, vhcore::STRING>> coded_texts;
    // Receives every record find_or_create_record makes while it is set.
    std::vector<DATABASE_RECORD*>* created_record_list = nullptr;
    std::array<std::vector<DATABASE_RECORD*>, 2> spare_record_lists;
    // The history index pairs of the index files and of a test save, per
    // history kind (HISTORY_PAIR_LIST), each ascending by person id.
    std::array<HISTORY_ID_MAP, 4> history_index_pairs;
    // The database's own history lists ("pl_hist", "non_pl_hist" ".dat" in
    // the database folder, read only) and the working lists (".cmt" in the
    // temporary folder).
    std::unique_ptr<PLAYING_HISTORY_FILE_LLIST> playing_history_file;
    std::unique_ptr<NON_PLAYING_HISTORY_FILE_LLIST> non_playing_history_file;
    std::unique_ptr<HISTORY_WORKING_LISTS<PLAYING_HISTORY>> playing_history_working_copy;
    std::unique_ptr<HISTORY_WORKING_LISTS<NON_PLAYING_HISTORY>> non_playing_history_working_copy;
    // Persons whose entries were all removed: they are not read from the
    // file again (unique ids).
    std::set<int32_t> emptied_playing_history_persons;
    std::set<int32_t> emptied_non_playing_history_persons;
    STADIUM* scratch_stadium = nullptr;  // pooled
    HISTORY_CACHE<PLAYING_HISTORY> playing_history_cache;
    HISTORY_CACHE<NON_PLAYING_HISTORY> non_playing_history_cache;
    vhcore::TYPED_LIST client_changes;
    std::vector<int32_t> database_languages;  // slot 0: the current language; -1 none
    int32_t main_language_id = -1;
    std::vector<vhcore::STRING> change_file_texts;
    std::array<vhcore::TYPED_LIST, 3> change_file_values;
    std::array<vhcore::TYPED_LIST, 6> change_file_name_lists;
    std::array<std::map<uint32_t, REGENERATION_TEMPLATE>, 3> regeneration_template_maps;
    vhcore::FILE_ITEM_REFERENCE database_preferences_folder;
    std::vector<int32_t> fixed_unique_ids;
    vhcore::STRING database_version_text;
    cvdate::VH_DATE database_date;
    uint32_t saved_game_flags = 0;
    uint8_t basic_person_mode = 0;
    uint8_t job_appointment_flag = 0;
    int64_t loaded_comp_count = 0;
    uint16_t load_state_word = 0;
    uint8_t load_state_byte = 0;
    std::vector<PERSON*> replaced_persons;  // owned
    std::vector<PERSON*> displaced_persons;  // not owned
    std::vector<std::pair<int32_t, vhcore::STRING>> team_template_list;
    std::vector<int32_t> international_player_ids;
    std::vector<CITY*> cities_by_nation;
    std::vector<CLUB*> clubs_by_reputation;
    bool last_change_counted = false;
    vhcore::TYPED_LIST pending_person_changes;
    vhcore::TYPED_LIST deferred_changes;
    std::vector<vhcore::STRING> deferred_edt_lines;
    // One record per problem met while extra data was applied ('file',
    // 'line' when known, 'erro', 'comm'); kept for the whole run.
    vhcore::TYPED_LIST extra_data_errors;
    // The name of the change archive whose changes are being applied; empty
    // otherwise.
    vhcore::STRING current_change_archive_name;
    // Whether the language pass over the change archives runs.
    bool load_language_archives = false;

private:
    NATION* draw_nation_with_continent() const;
    bool is_name_language_barred(const PERSON_NAME& name) const;
    bool passes_name_checks(PERSON_NAME& name, const NATION* nation, int32_t kind) const;
    int64_t name_range_weight(int32_t start, int32_t count, int32_t kind) const;
    int64_t nation_name_weight(NATION& nation, int32_t kind) const;
    int64_t region_name_weight(REGION& region, int32_t kind) const;
    bool is_special_local_region(const DATABASE_RECORD* record) const;
    const DATABASE_RECORD* name_local_region(const PERSON_NAME& name) const;

    void clear_slot(int32_t slot);
    void clear_tables(std::initializer_list<int32_t> slots);
    void release_lists();
    void release_owned_entries();

    std::map<vhcore::FOUR_CHAR_CODE, std::unique_ptr<vhcore::PERSISTENT>> helpers_;
};

// The record of a type and kind, in its class's initial state and owned by
// the caller; null for a type without a class here (28, 53, 54, 55 among
// them). Persons are basic persons while the database's basic_person_mode
// is set; a draft transfer lowers a start year above 2022 to 2022.
DATABASE_RECORD* create_record(int32_t type, uint8_t kind);

// A history index list ({u32 count, count x {i32 person id, i32 index}},
// ascending ids) into `target`. With `apply` each index goes to its person
// (an index from a test save is never overwritten by an index file's; of a
// person's non-playing pairs the lowest wins); pairs are kept in the target
// when they come from a save or are not applied, and for retired persons
// with the retired history flag. False only when the count cannot be read.
bool read_playing_history_index_list(DATABASE& database, vhcore::INPUT_STREAM& stream, HISTORY_ID_MAP& target,
                                     bool apply, bool from_save);
bool read_non_playing_history_index_list(DATABASE& database, vhcore::INPUT_STREAM& stream, HISTORY_ID_MAP& target,
                                         bool apply, bool from_save);

// A text of at most one character, or one with ".": tested once, the answer
// kept in the name's flags (1 yes, 2 no).
bool is_abbreviated_name(PERSON_NAME& name);

// The fixture name with that id, under the fixture-name lock; null for -1.
FIXTURE_NAME* find_fixture_name_by_id(int32_t unique_id);

// Replaces a person's parts in a club's teams (and the clubs of its
// affiliate chain): entries of the old part become the new one, or go.
void replace_person_in_club(CLUB* club, PERSON_PART* old_part, PERSON_PART* new_part, PERSON_PART* old_player,
                            PERSON_PART* new_player);

}  // namespace db
