#include "database/match_shared/match_data_names.h"

#include <initializer_list>
#include <mutex>

#include "generic/json/json_value.h"
#include "generic/memory/memory_pool.h"

namespace vhmatchshared {

using vhcore::STRING;

namespace {

template <class T>
vhcore::MEMORY_POOL& pool_of(const char* name, uint32_t per_page) {
    // One pool per type, made on first use, frees or not.
    static vhcore::MEMORY_POOL* pool = new vhcore::MEMORY_POOL(name, per_page, sizeof(T), false, false, per_page,
                                                               vhcore::alignment_to_allocation_flags(alignof(T)));
    return *pool;
}

vhcore::MEMORY_POOL& event_type_pool() { return pool_of<EVENT_TYPE>("EVENT_TYPE", 32); }
vhcore::MEMORY_POOL& event_text_pool() { return pool_of<EVENT_TEXT>("EVENT_TEXT", 128); }

std::mutex g_event_lock;

template <class KEY>
NAME_TABLE<KEY> make_table(std::initializer_list<std::pair<KEY, const char*>> entries) {
    NAME_TABLE<KEY> table;
    // An insertion whose code is present leaves the first name.
    for (const auto& [code, name] : entries) table.emplace(code, STRING(name));
    return table;
}

template <class KEY>
NAME_TABLE<KEY> make_numbered_table(std::initializer_list<const char*> names) {
    NAME_TABLE<KEY> table;
    KEY code = 0;
    for (const char* name : names) table.emplace(code++, STRING(name));
    return table;
}

std::vector<const char*> intern_names(std::initializer_list<const char*> names) {
    std::vector<const char*> interned;
    for (const char* name : names) interned.push_back(vhcore::json_intern_static_name(name));
    return interned;
}

}  // namespace

// ---------------------------------------------------------------- event texts

void* EVENT_TEXT::operator new(size_t size) {
    return size == sizeof(EVENT_TEXT) ? event_text_pool().allocate() : ::operator new(size);
}

void EVENT_TEXT::operator delete(void* block, size_t size) {
    if (!block) return;
    if (size == sizeof(EVENT_TEXT))
        event_text_pool().free(block);
    else
        ::operator delete(block);
}

void* EVENT_TYPE::operator new(size_t size) {
    return size == sizeof(EVENT_TYPE) ? event_type_pool().allocate() : ::operator new(size);
}

void EVENT_TYPE::operator delete(void* block, size_t size) {
    if (!block) return;
    if (size == sizeof(EVENT_TYPE))
        event_type_pool().free(block);
    else
        ::operator delete(block);
}

EVENT_TYPE::~EVENT_TYPE() {
    for (EVENT_TEXT* text : texts) free_event_text(text);
}

void free_event_type(EVENT_TYPE* type) { delete type; }
void free_event_text(EVENT_TEXT* text) { delete text; }

std::vector<EVENT_TYPE*>& event_type_list() {
    static std::vector<EVENT_TYPE*>* list = new std::vector<EVENT_TYPE*>();
    return *list;
}

void clear_event_type_list() {
    std::lock_guard<std::mutex> hold(g_event_lock);
    std::vector<EVENT_TYPE*>& list = event_type_list();
    for (EVENT_TYPE* type : list) free_event_type(type);
    list.clear();
}

const MATCH_EVENT_NAMES& match_event_names() {
    static const MATCH_EVENT_NAMES names{STRING("match_events"), STRING("translation_record"),
                                         STRING("translation_list"), vhcore::SYMBOL::intern(".mec"), STRING("events")};
    return names;
}

// ---------------------------------------------------------------- resources

const MATCH_DATA_RESOURCES& match_data_resources() {
    using vhapplication::RESOURCE_ID;
    static const MATCH_DATA_RESOURCES resources{
        RESOURCE_ID::from_c_string("player_ratings_data"), RESOURCE_ID::from_c_string("momentum_weightings_data"),
        RESOURCE_ID::from_c_string("qme_stat_relevant_attribute_data"),
        RESOURCE_ID::from_c_string("qme_distribution_data")};
    return resources;
}

const std::vector<const char*>& player_ratings_json_names() {
    static const std::vector<const char*> names = intern_names(
        {"coefficients", "version", "name", "role_data", "role_lookup_data", "start_value", "role", "index", "value",
         "values", "positive_multiplier", "negative_multiplier", "expected_score_data"});
    return names;
}

const std::vector<const char*>& momentum_json_names() {
    static const std::vector<const char*> names =
        intern_names({"values", "CBE_EVENT_TYPE", "VERTICAL_ZONES", "HORIZONTAL_THIRDS", "MOMENTUM"});
    return names;
}

const std::vector<const char*>& qme_json_names() {
    static const std::vector<const char*> names = intern_names(
        {"values", "relevant_attributes", "possession", "team_shots", "opposition_shots", "team_goals",
         "opposition_goals", "position", "current_ability", "minutes_played", "stat_type", "stat_value",
         "attribute_score", "attribute_window", "ability_window", "distribution_type", "mean", "variance"});
    return names;
}

const std::vector<const char*>& expected_goals_json_names() {
    static const std::vector<const char*> names = intern_names(
        {"shot_data", "coefficients_used", "shot_types_used", "features", "result", "was_shot_a_goal",
         "min_me_version"});
    return names;
}

const std::vector<STRING>& expected_goals_data_names() {
    static const std::vector<STRING> names = [] {
        std::vector<STRING> made;
        for (const char* name :
             {"xg_data_regular", "xg_data_volleys", "xg_data_headers", "xg_data_free_kicks", "xg_data_penalties",
              "xg_data_open_goal_regular", "xg_data_open_goal_volleys", "xg_data_open_goal_headers",
              "xg_data_obscured_regular", "xg_data_obscured_volleys", "xg_data_obscured_headers"})
            made.emplace_back(name);
        return made;
    }();
    return names;
}

// ---------------------------------------------------------------- name tables

const NAME_TABLE<uint8_t>& momentum_event_type_names() {
    static const NAME_TABLE<uint8_t> table = make_table<uint8_t>({{54, "CBE_TOUCH"},
                                                                  {7, "CBE_END_PASS_COMPLETED"},
                                                                  {1, "CBE_END_SHOT_GONE_IN"},
                                                                  {2, "CBE_END_SHOT_MISSED_TARGET"},
                                                                  {3, "CBE_END_SHOT_HIT_WOODWORK"},
                                                                  {4, "CBE_END_SHOT_SAVED"},
                                                                  {5, "CBE_END_SHOT_BLOCKED"}});
    return table;
}

const NAME_TABLE<uint8_t>& momentum_vertical_zone_names() {
    static const NAME_TABLE<uint8_t> table = make_numbered_table<uint8_t>(
        {"FIRST_SIXTH", "SECOND_SIXTH", "THIRD_SIXTH", "FOURTH_SIXTH", "FIVTH_SIXTH", "FINAL_SIXTH"});
    return table;
}

const NAME_TABLE<uint8_t>& momentum_horizontal_third_names() {
    static const NAME_TABLE<uint8_t> table =
        make_numbered_table<uint8_t>({"LEFT_THIRD", "CENTRAL_THIRD", "RIGHT_THIRD"});
    return table;
}

const NAME_TABLE<uint32_t>& qme_position_names() {
    static const NAME_TABLE<uint32_t> table = make_table<uint32_t>({{1, "goalkeeper"},
                                                                    {4, "defender_right"},
                                                                    {8, "defender_left"},
                                                                    {16, "defender_centre"},
                                                                    {32, "wingback_right"},
                                                                    {64, "wingback_left"},
                                                                    {128, "defensive_midfielder"},
                                                                    {256, "midfielder_right"},
                                                                    {512, "midfielder_left"},
                                                                    {1024, "midfielder_centre"},
                                                                    {2048, "attacking_midfielder_right"},
                                                                    {4096, "attacking_midfielder_left"},
                                                                    {8192, "attacking_midfielder_centre"},
                                                                    {16384, "attacker_centre"}});
    return table;
}

const NAME_TABLE<int8_t>& rating_component_names() {
    static const NAME_TABLE<int8_t> table = make_numbered_table<int8_t>({
        "90min Adjuster", "Goals", "Good Goal Adder", "Great Goal Adder", "Decisive Goal", "Decisive Late Goal",
        "Cumulative Goal Bonus", "Goals minus xG times 100 (only if negative)", "Assists", "Cumulative Assist Bonus",
        "Shots", "Shots On Target", "Penalties Scored", "Penalties Missed", "Key Passes", "Passes Completed",
        "Passes Incomplete", "Dribbles", "Times Was Fouled", "Crosses Completed", "Crosses Incompleted",
        "Chances Created", "Open Play xA", "Tackles Won", "Tackles Lost", "Interceptions", "Fouls Committed",
        "Blocks", "Clearances", "Mistakes Leading to Goals", "Possession Won", "Aerial Duels Won",
        "Aerial Duels Lost", "Clean Sheet", "Own Goal", "Saves", "Good Saves Adder", "Great Saves Adder",
        "Penalties Saved Adder", "Penalties Conceded", "Keeper less than 5 shot boost", "Yellow Card",
        "Second Yellow Card", "Red Card", "Shootout Scored", "Shootout Missed", "Shootout Saved",
        "Shootout Winning Pen", "Shootout Saved Pen to Win", "Shootout Missed Losing Pen", "Team Goals For",
        "Team Goals Conceded",
    });
    return table;
}

const NAME_TABLE<int8_t>& result_expectation_names() {
    static const NAME_TABLE<int8_t> table = make_numbered_table<int8_t>({
        "Exceed Significant with Win", "Exceed Significant with Draw", "Exceed with Win", "Exceed with Draw",
        "Exceed Same Result", "Neutral", "Deceed Significant with Loss", "Deceed Significant with Draw",
        "Deceed with Loss", "Deceed with Draw", "Deceed Same Result",
    });
    return table;
}

const NAME_TABLE<int8_t>& clothing_style_names() {
    static const NAME_TABLE<int8_t> table = [] {
        NAME_TABLE<int8_t> made = make_numbered_table<int8_t>({
            "Suit And Tie", "Shirt And Tie", "Shirt No Tie", "Suit No Tie", "Overcoat No Tie", "Overcoat And Tie",
            "Tracksuit And Jacket", "Warm Up And Jacket", "Tracksuit And Jumper", "Warm Up And Jumper",
            "Polo And Jeans", "Tamsel Coat", "Three Piece Suit", "Three Piece Suit And Scarf",
        });
        made.emplace(static_cast<int8_t>(255), STRING("Unknown"));
        return made;
    }();
    return table;
}

}  // namespace vhmatchshared
