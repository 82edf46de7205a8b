// Any bytes as the info list of a club's or nation's in-game data: a u16
// count, then per info its code byte and its own form. The first byte picks
// the version of the database stream being read (failed negotiations keep
// their flags in other bytes before 3049); what was read is written back.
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
#include "database/services/service_hooks.h"
#include "database/services/transfer_infos.h"
#include "generic/logging/log_manager.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

constexpr uint16_t VERSIONS[] = {3047, 3048, 3049, db::CURRENT_DATA_VERSION};

void write_seeds(const std::string& folder) {
    std::vector<db::TRANSFER_INFO*> infos;
    for (const uint8_t code : {3, 4, 7, 23, 24, 26, 27, 29, 36, 41}) infos.push_back(db::create_transfer_info(code));
    auto* bonus = static_cast<db::COMPETITION_BONUS_INFO*>(infos[1]);
    bonus->person = {600000001, 600000002};
    bonus->bonus.amount = 25000;
    bonus->bonus.date = cvdate::VH_DATE::from_parts(120, 2024);
    static_cast<db::PLAYER_BUY_BACK_INFO*>(infos[2])->amount = 900000;
    static_cast<db::RELEASED_PLAYER_WAGES*>(infos[3])->wages = 12;
    BYTES_OUTPUT_STREAM out;
    db::write_info_list(out, infos);
    for (db::TRANSFER_INFO* info : infos) info->destroy(1);
    std::ofstream file(folder + "/infos.bin", std::ios::binary);
    file.put(static_cast<char>(3));
    file.write(reinterpret_cast<const char*>(out.data.data()), static_cast<std::streamsize>(out.data.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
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
    db::set_loading_database_version(VERSIONS[data[0] % 4]);
    BYTES_INPUT_STREAM stream(std::vector<uint8_t>(data + 1, data + size));
    std::vector<db::TRANSFER_INFO*> infos;
    db::read_info_list(stream, infos);
    BYTES_OUTPUT_STREAM out;
    db::write_info_list(out, infos);
    for (db::TRANSFER_INFO* info : infos) {
        info->resolve_references(0);
        info->is_valid();
        info->destroy(1);
    }
    return 0;
}
