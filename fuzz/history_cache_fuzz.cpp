// Any bytes as the content of a history list cache file (what follows its
// data-file header). The first byte picks the entry type (even: playing,
// odd: non-playing) and whether a keep filter leaves every other list out;
// the cache is loaded twice, so a load over a filled cache is fuzzed too,
// then written back.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by our writers and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "database/records/database.h"
#include "database/records/record_classes.h"
#include "database/services/history_lists.h"
#include "generic/logging/log_manager.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

void write_file(const std::string& path, char selector, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.put(selector);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <class T, class FILL>
std::vector<uint8_t> cache_bytes(uint32_t version, FILL fill) {
    db::HISTORY_LIST_CACHE<T> cache(vhcore::STRING("pl_hist"));
    cache.data_version = version;
    for (int32_t index = 0; index < 4; ++index) {
        if (index == 2) continue;  // a list that is not in the file
        auto list = std::make_unique<db::HISTORY_LIST<T>>();
        for (int32_t n = 0; n <= index; ++n) {
            T* entry = T::create();
            fill(*entry, index * 10 + n);
            list->emplace_back(entry);
        }
        cache.set_list(std::move(list), index);
    }
    BYTES_OUTPUT_STREAM out;
    cache.write_to_stream(out);
    return out.data;
}

void write_seeds(const std::string& folder) {
    const auto playing = [](db::PLAYING_HISTORY& entry, int32_t n) {
        entry.year = static_cast<uint16_t>(1990 + n);
        entry.fee = n * 1000;
        entry.team_key = {600000000 + n, 0};
        entry.join_date = cvdate::VH_DATE::from_parts(static_cast<uint16_t>(1 + n), entry.year);
    };
    const auto staff = [](db::NON_PLAYING_HISTORY& entry, int32_t n) {
        entry.team_id = 600000000 + n;
        entry.job = static_cast<uint16_t>(n);
    };
    write_file(folder + "/playing.bin", 0, cache_bytes<db::PLAYING_HISTORY>(3, playing));
    write_file(folder + "/staff.bin", 1, cache_bytes<db::NON_PLAYING_HISTORY>(3, staff));
    write_file(folder + "/staff_filtered.bin", 3, cache_bytes<db::NON_PLAYING_HISTORY>(3, staff));
}

template <class T>
void load(const uint8_t* data, size_t size, bool filtered) {
    db::HISTORY_LIST_CACHE<T> cache(vhcore::STRING("pl_hist"));
    if (filtered) cache.set_keep_filter({true, false, true, false, true});
    for (int round = 0; round < 2; ++round) {
        BYTES_INPUT_STREAM stream(std::vector<uint8_t>(data, data + size));
        cache.load_from_stream(stream);
    }
    BYTES_OUTPUT_STREAM out;
    cache.write_to_stream(out);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
    // Entries look their teams up in the loaded database.
    db::register_record_classes();
    (new db::DATABASE_BASE())->create_tables();
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const bool filtered = (data[0] & 2) != 0;
    if (data[0] % 2 == 0) {
        load<db::PLAYING_HISTORY>(data + 1, size - 1, filtered);
    } else {
        load<db::NON_PLAYING_HISTORY>(data + 1, size - 1, filtered);
    }
    return 0;
}
