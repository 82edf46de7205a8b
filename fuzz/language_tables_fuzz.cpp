// Any bytes as a name table of a language archive: the first byte chooses
// the kind (1-16; 12 the person names) and apply or store mode, the next two
// the data version the table is read with; the rest is the table after its
// header (for person names: the records).
//
// CORVANE_FUZZ_SEEDS=<folder> writes the sample world's tables and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "database/database/language_name_set.h"
#include "database/sample_world/sample_world.h"
#include "database/sample_world/world_languages.h"
#include "fuzz/loading_fuzz_support.h"
#include "generic/streams/stream_values.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

db::DATABASE* g_database = nullptr;

void write_seeds(const std::string& folder) {
    db::sample::WORLD_OPTIONS options;
    options.scale = db::sample::small_world();
    db::sample::build_world(*g_database, options);
    for (const uint16_t version : {uint16_t{3010}, uint16_t{3025}, db::CURRENT_DATA_VERSION}) {
        for (uint8_t kind = 1; kind <= db::LANGUAGE_KIND_COUNT; ++kind) {
            BYTES_OUTPUT_STREAM out;
            vhcore::write_uint16(out, version);
            if (kind == db::LANGUAGE_KIND_PERSON_NAMES) {
                db::PERSON_NAME_TABLE names;
                db::PERSON_NAME_KEY key;
                key.first = vhcore::STRING("Ada");
                names.set(key, vhcore::STRING("Ada"));
                key.number = 2;
                names.set(key, vhcore::STRING("Adda"));
                names.write_records(out);
            } else {
                const db::DATABASE_TABLE_BASE* table = g_database->get_table(db::language_kind_record_type(kind));
                const uint64_t count = table ? std::min<uint64_t>(table->get_count(), 8) : 0;
                vhcore::write_int32(out, static_cast<int32_t>(count));
                for (uint64_t i = 0; i < count; ++i) {
                    db::LANGUAGE_NAME_ENTRY entry;
                    db::sample::fill_language_entry(kind, *table->get_record(static_cast<int32_t>(i)), "DE ", entry);
                    db::write_language_entry(kind, entry, out, version);
                }
            }
            fuzzing::write_seed(folder + "/table_" + std::to_string(kind) + "_" + std::to_string(version) + ".bin",
                                out.data, kind - 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_database = fuzzing::make_quiet_database();
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    fuzzing::populate(*g_database);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > (1u << 20)) return 0;
    const uint8_t kind = static_cast<uint8_t>((data[0] & 0x0F) + 1);
    const bool apply = (data[0] & 0x10) != 0;
    g_database->loaded_data_version = static_cast<uint16_t>(data[1] | (data[2] << 8));
    BYTES_INPUT_STREAM stream(std::vector<uint8_t>(data + 3, data + size));
    if (kind == db::LANGUAGE_KIND_PERSON_NAMES) {
        db::PERSON_NAME_TABLE names;
        names.read_records(stream);
        return 0;
    }
    db::LANGUAGE_NAME_SET set(data[0] & 0x20 ? 1000002 : 8);
    set.read_table_entries(stream, kind, apply);
    // A second read merges into what the first one stored.
    BYTES_INPUT_STREAM again(std::vector<uint8_t>(data + 3, data + size));
    set.read_table_entries(again, kind, apply);
    // Clubs missing from the database leave removed-record markers.
    const db::DATABASE_TABLE_BASE* removed = g_database->get_table(db::RECORD_TYPE_REMOVED_RECORD);
    if (removed && removed->get_count() > 256) {
        g_database->reset();
        fuzzing::populate(*g_database);
    }
    return 0;
}
