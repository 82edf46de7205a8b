// Any bytes as the simple variables block; the first two bytes are the
// loaded data version the block is read under.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by our writers and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "database/loading/simple_vars.h"
#include "database/match_shared/match_side_flags.h"
#include "fuzz/loading_fuzz_support.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

db::DATABASE* g_database = nullptr;

void write_seeds(const std::string& folder) {
    for (const uint16_t version : {3036, 3038, 3506}) {
        g_database->loaded_data_version = version;
        g_database->database_version_text = vhcore::STRING("2400");
        g_database->positive_adjectives = {vhcore::STRING("steady")};
        g_database->position_attribute_table.push_back(std::make_unique<std::array<uint8_t, 69>>());
        g_database->regeneration_template_maps[1][7] = db::REGENERATION_TEMPLATE{3, {1, 2, 3}};
        vhmatchshared::match_side_flag_table().assign(65, 5);
        BYTES_OUTPUT_STREAM out;
        out.data.push_back(static_cast<uint8_t>(version & 0xFF));
        out.data.push_back(static_cast<uint8_t>(version >> 8));
        out.position = 2;
        db::write_simple_vars(*g_database, out);
        fuzzing::write_seed(folder + "/simple_vars" + std::to_string(version) + ".bin", out.data);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_database = fuzzing::make_quiet_database();
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) return 0;
    g_database->reset();
    g_database->loaded_data_version = static_cast<uint16_t>(data[0] | (data[1] << 8));
    BYTES_INPUT_STREAM stream(std::vector<uint8_t>(data + 2, data + size));
    db::read_simple_vars(*g_database, stream, true);
    return 0;
}
