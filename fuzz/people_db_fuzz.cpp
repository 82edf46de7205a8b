// Any bytes as the decompressed content of "people_db" ".dat": written
// behind a zstd header into a temporary folder, then loaded step by step up
// to the finishing step (which reads nothing more of the file) over a
// database with a few placeholders.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by our writers and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "database/loading/people_load.h"
#include "database/records/person_records.h"
#include "fuzz/loading_fuzz_support.h"
#include "generic/compression/compression_stream.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_item.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_OUTPUT_STREAM;

db::DATABASE* g_database = nullptr;
vhcore::FILE_ITEM_REFERENCE g_folder;

void write_seeds(const std::string& folder) {
    db::DATABASE_TABLE<db::PERSON> persons(db::RECORD_TYPE_PERSON);
    db::DATABASE_TABLE<db::PLAYING_HISTORY> playing(db::RECORD_TYPE_PLAYING_HISTORY);
    db::DATABASE_TABLE<db::NON_PLAYING_HISTORY> staff(db::RECORD_TYPE_NON_PLAYING_HISTORY);
    for (int32_t i = 0; i < 4; ++i) {
        db::PERSON* person = i % 2 ? static_cast<db::PERSON*>(db::ACTUAL_NON_PLAYER::create())
                                   : static_cast<db::PERSON*>(db::ACTUAL_PLAYER::create());
        person->unique_id = 600000000 + i;
        persons.add_record(person);
    }
    for (int32_t i = 0; i < 3; ++i) {
        db::PLAYING_HISTORY* entry = db::PLAYING_HISTORY::create();
        entry->unique_id = 660000000 + i;
        entry->year = static_cast<uint16_t>(2000 + i);
        entry->person = db::RECORD_FIELD::stored_position(i == 2 ? 9 : 0);
        playing.add_record(entry);
        db::NON_PLAYING_HISTORY* job = db::NON_PLAYING_HISTORY::create();
        job->unique_id = 670000000 + i;
        job->person = db::RECORD_FIELD::stored_position(1);
        staff.add_record(job);
    }
    BYTES_OUTPUT_STREAM out;
    db::write_people_content(out, persons, &playing, &staff);
    fuzzing::write_seed(folder + "/people.bin", out.data);
    BYTES_OUTPUT_STREAM empty;
    db::DATABASE_TABLE<db::PERSON> none(db::RECORD_TYPE_PERSON);
    db::write_people_content(empty, none, nullptr, nullptr);
    fuzzing::write_seed(folder + "/empty.bin", empty.data);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_database = fuzzing::make_quiet_database();
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    char path[] = "/tmp/people_db_fuzz_XXXXXX";
    if (!::mkdtemp(path)) std::abort();
    g_folder = vhcore::make_path_item(vhcore::system_path_from_posix(std::string(path) + "/"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    {
        const vhcore::OUTPUT_STREAM_REFERENCE file = vhcore::create_data_file_for_writing(
            g_folder.get(), vhcore::STRING("people_db"), vhcore::SYMBOL::intern(".dat"), db::CURRENT_DATA_VERSION,
            vhcore::OPEN_MODE_REPLACE);
        if (!file) return 0;
        const vhcore::OUTPUT_STREAM_REFERENCE packed = vhcompression::make_zstd_compression_stream(file);
        packed->write(data, static_cast<int64_t>(size));
        packed->flush();
        file->flush();
    }
    g_database->reset();
    fuzzing::populate(*g_database);
    db::start_people_load(0);
    uint8_t busy = 0;
    for (int call = 0; call < 100 && db::get_people_load_step() < db::PEOPLE_LOAD_FINISH; ++call)
        if (!db::load_people_database(*g_database, *g_folder, false, busy, false, {})) break;
    db::start_people_load(0);
    return 0;
}
