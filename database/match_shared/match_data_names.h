#pragma once
// The vocabulary of the match side's data resources: the resource and JSON
// member names of the event texts, player ratings, momentum weightings, QME
// statistics and expected-goals shot data; the code-to-name tables they are
// keyed by; the names of rating components, result expectations and
// clothing styles; and the catalogue of event texts, which nothing in the
// editor fills. The tables are built once and read-only afterwards.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "generic/core/string.h"
#include "generic/memory/stl_allocator.h"
#include "generic/object/resource_id.h"
#include "generic/object/symbol.h"

namespace vhmatchshared {

template <class KEY>
using NAME_TABLE = std::map<KEY, vhcore::STRING, std::less<KEY>,
                            vhcore::MULTI_THREADED_STL_ALLOCATOR<std::pair<const KEY, vhcore::STRING>>>;

// ---- event texts

struct EVENT_TEXT_PAIR {
    vhcore::STRING text;
    uint64_t value = 0;
};

// One entry of an event type's texts (pool "EVENT_TEXT").
struct EVENT_TEXT {
    std::vector<EVENT_TEXT_PAIR> first;
    std::vector<EVENT_TEXT_PAIR> second;
    uint64_t value = 0;

    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);
};

// One kind of match event with its texts (pool "EVENT_TYPE"); owns them.
struct EVENT_TYPE {
    EVENT_TYPE() = default;
    EVENT_TYPE(const EVENT_TYPE&) = delete;
    EVENT_TYPE& operator=(const EVENT_TYPE&) = delete;
    ~EVENT_TYPE();

    std::vector<EVENT_TEXT*> texts;
    uint64_t first_value = 0, second_value = 0;
    vhcore::STRING first_text, second_text;
    uint64_t third_value = 0;
    std::vector<uint64_t> entries;  // kept sorted

    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);
};

void free_event_type(EVENT_TYPE* type);
void free_event_text(EVENT_TEXT* text);
// The event catalogue; the list owns its types.
std::vector<EVENT_TYPE*>& event_type_list();
// Destroys every type of the list and empties it, keeping its storage.
void clear_event_type_list();

struct MATCH_EVENT_NAMES {
    vhcore::STRING match_events;        // "match_events"
    vhcore::STRING translation_record;  // "translation_record"
    vhcore::STRING translation_list;    // "translation_list"
    vhcore::SYMBOL event_text_extension;  // ".mec"
    vhcore::STRING event_text_type_name;  // "events"
};
const MATCH_EVENT_NAMES& match_event_names();

// ---- resources and their JSON member names

struct MATCH_DATA_RESOURCES {
    vhapplication::RESOURCE_ID player_ratings;         // "player_ratings_data"
    vhapplication::RESOURCE_ID momentum_weightings;    // "momentum_weightings_data"
    vhapplication::RESOURCE_ID qme_relevant_attributes;  // "qme_stat_relevant_attribute_data"
    vhapplication::RESOURCE_ID qme_distribution;       // "qme_distribution_data"
};
const MATCH_DATA_RESOURCES& match_data_resources();

// The member names of each resource, interned in the JSON name table for
// the whole run.
const std::vector<const char*>& player_ratings_json_names();
const std::vector<const char*>& momentum_json_names();
const std::vector<const char*>& qme_json_names();
// "shot_data", "coefficients_used", "shot_types_used", "features", "result",
// "was_shot_a_goal", "min_me_version".
const std::vector<const char*>& expected_goals_json_names();
// The eleven shot data sets, "xg_data_regular" first.
const std::vector<vhcore::STRING>& expected_goals_data_names();

// ---- code-to-name tables

// 54 "CBE_TOUCH", then the end-of-move events 1 to 5 and 7.
const NAME_TABLE<uint8_t>& momentum_event_type_names();
// The pitch length in sixths, 0 "FIRST_SIXTH" to 5 "FINAL_SIXTH".
const NAME_TABLE<uint8_t>& momentum_vertical_zone_names();
// The pitch width in thirds, 0 "LEFT_THIRD" to 2 "RIGHT_THIRD".
const NAME_TABLE<uint8_t>& momentum_horizontal_third_names();
// Fourteen position bits (no bit 2) to their names.
const NAME_TABLE<uint32_t>& qme_position_names();
// Codes 0 to 51.
const NAME_TABLE<int8_t>& rating_component_names();
// Codes 0 to 10.
const NAME_TABLE<int8_t>& result_expectation_names();
// Codes 0 to 13 and 255, which as a signed code sorts first.
const NAME_TABLE<int8_t>& clothing_style_names();

}  // namespace vhmatchshared
