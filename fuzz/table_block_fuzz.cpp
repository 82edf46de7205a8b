// Any bytes as a table block or an in-game data block. The first byte picks
// the table: 0 cities, 1 persons (basic persons), 2 the player table, 3
// clubs (league bodies carry more), 4 the in-game data of nations.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by our writers and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "database/loading/table_blocks.h"
#include "fuzz/loading_fuzz_support.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

db::DATABASE* g_database = nullptr;

db::DATABASE_TABLE_BASE* table_of(uint8_t selector) {
    switch (selector % 5) {
        case 0: return g_database->get_table(db::RECORD_TYPE_CITY);
        case 1: return g_database->get_table(db::RECORD_TYPE_PERSON);
        case 2: return g_database->get_actual_player_table();
        default: return g_database->get_table(selector % 5 == 3 ? db::RECORD_TYPE_CLUB : db::RECORD_TYPE_NATION);
    }
}

void write_seeds(const std::string& folder) {
    db::LEAGUE_BODY_CLUB* body = db::LEAGUE_BODY_CLUB::create();
    body->unique_id = 612000000;
    body->comp = db::RECORD_FIELD::stored_position(2);
    g_database->get_table(db::RECORD_TYPE_CLUB)->add_record(body);
    db::ACTUAL_PLAYER* player = db::ACTUAL_PLAYER::create();
    player->unique_id = 604000000;
    g_database->get_actual_player_table()->add_record(player);
    for (uint8_t selector = 0; selector < 5; ++selector) {
        BYTES_OUTPUT_STREAM out;
        if (selector == 4) {
            db::write_in_game_data_block(*table_of(selector), out);
        } else {
            db::write_table_block(*table_of(selector), out);
        }
        fuzzing::write_seed(folder + "/block" + std::to_string(selector) + ".bin", out.data, selector);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_database = fuzzing::make_quiet_database();
    // Persons are read as basic persons, as by a load.
    g_database->reset();
    fuzzing::populate(*g_database);
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    db::DATABASE_TABLE_BASE* table = table_of(data[0]);
    BYTES_INPUT_STREAM stream(std::vector<uint8_t>(data + 1, data + size));
    // Half the inputs come from a stream that cannot tell its size.
    stream.knows_size = (data[0] & 0x80) == 0;
    if (data[0] % 5 == 4) {
        db::read_in_game_data_block(*table, stream);
    } else {
        table->reset();
        db::read_table_block(*table, stream, *g_database);
        table->build_id_index();
        table->find_by_id(600000001);
        table->find_by_key({600000002, 0});
    }
    return 0;
}
