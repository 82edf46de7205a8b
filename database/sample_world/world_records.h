#pragma once
// The makers of the sample world's records, one per record class, and the
// plan that says how many records of each table a world holds.
#include <cstdint>
#include <vector>

#include "database/sample_world/sample_world.h"
#include "generic/object/random_number_generator.h"

namespace db::sample {

// What the makers share while a world is built.
struct WORLD {
    WORLD(DATABASE& database, const WORLD_OPTIONS& options) : database(database), options(options), random(options.seed) {}
    DATABASE& database;
    const WORLD_OPTIONS& options;
    vhcore::RANDOM_NUMBER_GENERATOR random;
    std::vector<DATABASE_RECORD*> continents;
    std::vector<NATION*> nations;
    std::vector<CITY*> cities;
    std::vector<CLUB*> clubs;
    std::vector<COMP*> comps;
};

// Makes every table's records in the plan's order.
void make_world_records(WORLD& world);

// What the people file and the history list files hold: a full person for
// every basic person but the last (left a placeholder, so a load turns it
// into a name-only person), with the basic person's ids; history entries of
// every other person in the people file (by stored person index), the rest's
// in lists with their person's unique id.
struct PEOPLE {
    DATABASE_TABLE<PERSON> persons{RECORD_TYPE_PERSON};
    DATABASE_TABLE<PLAYING_HISTORY> playing{RECORD_TYPE_PLAYING_HISTORY};
    DATABASE_TABLE<NON_PLAYING_HISTORY> non_playing{RECORD_TYPE_NON_PLAYING_HISTORY};
    std::vector<std::pair<int32_t, PLAYING_HISTORY_LIST>> playing_lists;
    std::vector<std::pair<int32_t, NON_PLAYING_HISTORY_LIST>> non_playing_lists;
};
void make_people(WORLD& world, PEOPLE& people);

}  // namespace db::sample
