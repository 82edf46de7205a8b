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
    std::vector<STADIUM*> stadiums;
};

// Makes every table's records in the plan's order.
void make_world_records(WORLD& world);

}  // namespace db::sample
