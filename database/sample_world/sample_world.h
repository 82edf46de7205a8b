#pragma once
// The project's own fictional sample world: a deterministic, seeded
// generator that fills a database's tables and writes them with the
// loaders' own writers as an installed database folder (extracted data,
// basic and full people files, language file, history lists with their
// index files, change files, change archives and the folder's description).
//
// Ids lie in 600,000,000-899,999,999: each record type has its own run of
// 4,000,000 ids. One seed gives the same bytes on every run.
//
// Every record class has one maker in world_records.cpp; a class that
// gains its stream form fills its fields there.
#include <cstdint>
#include <string>

#include "database/database/database.h"
#include "generic/core/string.h"
#include "generic/files/file_item.h"

namespace db::sample {

// How many records of each kind a world holds.
struct WORLD_SCALE {
    uint32_t continents = 0;
    uint32_t nations = 0;
    uint32_t regions = 0;
    uint32_t local_regions = 0;
    uint32_t cities = 0;
    uint32_t clubs = 0;
    uint32_t comps = 0;
    uint32_t stadiums = 0;
    uint32_t persons = 0;
    uint32_t players = 0;
    uint32_t small_tables = 0;     // languages, currencies, weather, injuries, stage names ...
    uint32_t start_records = 0;    // per start-data table
    uint32_t names_per_kind = 0;   // entries of each person-name table
};

WORLD_SCALE empty_world();
WORLD_SCALE small_world();
// The full world grown by `factor` (1: at least 165,000 persons, 5,000
// clubs and 200 nations).
WORLD_SCALE full_world(double factor = 1.0);

struct WORLD_OPTIONS {
    uint32_t seed = 1;
    WORLD_SCALE scale;
    uint16_t data_version = CURRENT_DATA_VERSION;
    // The database's version in its description ('vers').
    vhcore::STRING version_text = vhcore::STRING("1.0.0");
    // The lowest program version that may use it ('reqv').
    vhcore::STRING required_version = vhcore::STRING("0.1.0");
    // Change files and change archives beside the data.
    bool with_change_data = true;
};

// The first id of a record type's run.
int32_t first_unique_id(int32_t record_type);

// Fills the database's tables and lists (reset first) as the options say.
void build_world(DATABASE& database, const WORLD_OPTIONS& options);
// Writes the built world into the folder (made when missing), named after
// it: "<name>.xml", "server_db.dat", "basic_people_db.dat", "people_db.dat",
// "lang_db_8.dat" and "lang_db_11.dat" (every name table, names of the second
// language prefixed "DE "), the history lists with their index files, the test
// archive "sample_test.sav" (from data version 3036) and, when asked, a ".edt", a ".lnc" and
// the ".dbc" archives (version 6, version 5 and a language archive).
bool write_world(DATABASE& database, vhcore::FILE_ITEM& folder, const WORLD_OPTIONS& options);
// The text of the world's change file with the extension (".edt", ".lnc"
// or ".ddt"), naming the database's first records.
std::string change_file_text(const DATABASE& database, const char* extension);
// Both, on the global database (made for the call when there is none).
bool generate_world(vhcore::FILE_ITEM& folder, const WORLD_OPTIONS& options);

}  // namespace db::sample
