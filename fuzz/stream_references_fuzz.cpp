// Any bytes as a run of record references in a stream: the first byte says
// whether the stream is compact (bit 0); then each reference is a selector
// byte and the reference of that kind (typed, team, competition, stadium,
// media source, person, fixture name, positioned key, key, continent,
// club), read against a small database.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by our writers and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "database/loading/stream_references.h"
#include "fuzz/loading_fuzz_support.h"
#include "generic/streams/stream_values.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

db::DATABASE* g_database = nullptr;
constexpr int REFERENCE_LIMIT = 64;

db::DATABASE_RECORD* first(int32_t type) { return g_database->get_table(static_cast<uint32_t>(type))->get_record(1); }

bool read_one(uint8_t selector, vhcore::INPUT_STREAM& in) {
    db::DATABASE_RECORD* record = nullptr;
    switch (selector % 11) {
        case 0: return db::read_record_reference(record, in);
        case 1: { db::TEAM_BASE* team = nullptr; return db::read_team_reference(team, in); }
        case 2: { db::COMP* comp = nullptr; return db::read_comp_reference(comp, in); }
        case 3: { db::STADIUM* stadium = nullptr; return db::read_stadium_reference(stadium, in); }
        case 4: { db::MEDIA_SOURCE* source = nullptr; return db::read_media_source_reference(source, in); }
        case 5: { db::PERSON* person = nullptr; return db::read_person_reference(person, in); }
        case 6: { db::FIXTURE_NAME* name = nullptr; return db::read_fixture_name_reference(name, in); }
        case 7: return db::read_positioned_key(record, in, g_database->get_table(db::RECORD_TYPE_CLUB), selector & 3);
        case 8: return db::read_key_reference(record, in, g_database->get_table(db::RECORD_TYPE_CITY));
        case 9: return db::read_continent_reference(record, in, g_database->get_table(db::RECORD_TYPE_CONTINENT));
        default: return db::read_club_reference(record, in, g_database->get_table(db::RECORD_TYPE_CLUB));
    }
}

void write_seeds(const std::string& folder) {
    for (const uint32_t flags : {0u, vhcore::STREAM_FLAG_STORAGE}) {
        BYTES_OUTPUT_STREAM out(flags);
        out.data.push_back(flags ? 1 : 0);
        out.position = 1;
        vhcore::write_uint8(out, 0);
        db::write_record_reference(first(db::RECORD_TYPE_CITY), out);
        vhcore::write_uint8(out, 1);
        db::write_team_reference(dynamic_cast<db::TEAM_BASE*>(first(db::RECORD_TYPE_TEAM)), out, 2);
        vhcore::write_uint8(out, 2);
        db::write_comp_reference(dynamic_cast<db::COMP*>(first(db::RECORD_TYPE_COMP)), out);
        vhcore::write_uint8(out, 3);
        db::write_stadium_reference(dynamic_cast<db::STADIUM*>(first(db::RECORD_TYPE_STADIUM)), out);
        vhcore::write_uint8(out, 4);
        db::write_media_source_reference(dynamic_cast<db::MEDIA_SOURCE*>(first(db::RECORD_TYPE_MEDIA_SOURCE)), out);
        vhcore::write_uint8(out, 5);
        db::write_person_reference(dynamic_cast<db::PERSON*>(first(db::RECORD_TYPE_PERSON)), out);
        vhcore::write_uint8(out, 0);
        db::write_record_reference(first(db::RECORD_TYPE_CONTINENT), out);
        vhcore::write_uint8(out, 0);
        db::write_record_reference(first(db::RECORD_TYPE_CLUB), out);
        vhcore::write_uint8(out, 0);
        db::write_record_reference(nullptr, out);
        fuzzing::write_seed(folder + (flags ? "/compact.bin" : "/ordinary.bin"), out.data);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_database = fuzzing::make_quiet_database();
    fuzzing::populate(*g_database);
    if (auto* source = dynamic_cast<db::MEDIA_SOURCE*>(first(db::RECORD_TYPE_MEDIA_SOURCE))) source->recreated = 1;
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    BYTES_INPUT_STREAM in(std::vector<uint8_t>(data + 1, data + size), (data[0] & 1) ? vhcore::STREAM_FLAG_STORAGE : 0);
    for (int i = 0; i < REFERENCE_LIMIT; ++i) {
        uint8_t selector = 0;
        if (vhcore::read_uint8(in, selector) != vhcore::STREAM_STATUS_GOOD) break;
        if (!read_one(selector, in) && !in.is_good()) break;
    }
    return 0;
}
