// BM_StoreModeAgainstReadingBytes: the second language's archive of the full
// sample world read into a name set in store mode (every table, both
// groups), against reading the same table files' bytes out of the archive.
// "ratio" is the store-mode read over the byte read; the goal is below 3.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/paired.h"
#include "database/database/language_name_set.h"
#include "database/records/record_classes.h"
#include "database/sample_world/sample_world.h"
#include "database/sample_world/world_languages.h"
#include "generic/files/archive_item.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/file_manager.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/logging/log_manager.h"

namespace {

constexpr int32_t LANGUAGE = 11;

vhapplication::ARCHIVE_ITEM_REFERENCE open_language_archive(vhcore::FILE_ITEM& folder) {
    const vhcore::STRING name("lang_db_11");
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    const vhcore::INPUT_STREAM_REFERENCE stream =
        vhcore::open_data_file_for_reading(header, &folder, name, vhcore::SYMBOL::intern(".dat"), 0);
    return stream ? vhapplication::ARCHIVE_ITEM::open_archive(stream, &folder, name) : nullptr;
}

void BM_StoreModeAgainstReadingBytes(benchmark::State& state) {
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
    db::register_record_classes();
    vhcore::FILE_MANAGER::create_instance();
    db::DATABASE* database = db::DATABASE::create_instance();
    database->initialise();
    db::sample::WORLD_OPTIONS options;
    options.scale = db::sample::full_world();
    db::sample::build_world(*database, options);
    vhcore::testing::TEMP_TREE tree;
    const vhcore::FILE_ITEM_REFERENCE folder = tree.item("");
    if (!db::sample::write_language_archive(*database, *folder, LANGUAGE, "DE ", database->loaded_data_version)) {
        state.SkipWithError("the archive was not written");
        return;
    }
    const vhapplication::ARCHIVE_ITEM_REFERENCE archive = open_language_archive(*folder);
    std::vector<vhcore::STRING> table_names;
    for (uint8_t kind = 1; kind <= db::LANGUAGE_KIND_COUNT; ++kind)
        table_names.push_back(kind == db::LANGUAGE_KIND_PERSON_NAMES
                                  ? db::PERSON_NAME_TABLE::file_name(LANGUAGE)
                                  : db::language_table_name(LANGUAGE, db::language_kind_record_type(kind)));
    std::vector<uint8_t> buffer(1 << 16);
    int64_t bytes = 0;
    size_t entries = 0;

    corvane_bench::run_paired(
        state,
        [&] {
            for (const vhcore::STRING& name : table_names) {
                vhcore::DATA_FILE_HEADER header;
                vhcore::default_data_file_header(header);
                const vhcore::INPUT_STREAM_REFERENCE stream = vhcore::open_data_file_for_reading(
                    header, archive.get(), name, vhcore::SYMBOL::intern(".dat"), 0);
                if (!stream) continue;
                for (int64_t read = 1; read > 0;) {
                    read = stream->read(buffer.data(), static_cast<int64_t>(buffer.size()));
                    bytes += read;
                }
            }
        },
        [&] {
            db::LANGUAGE_NAME_SET set(LANGUAGE);
            set.read_archive(*archive, false, false, true, true, 0, true);
            entries += set.entries(db::LANGUAGE_KIND_CLUBS).size();
        });
    benchmark::DoNotOptimize(bytes);
    benchmark::DoNotOptimize(entries);
    db::DATABASE::destroy_instance();
    vhcore::FILE_MANAGER::destroy_instance();
}

BENCHMARK(BM_StoreModeAgainstReadingBytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
