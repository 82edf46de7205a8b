// Any bytes through the readers of teams, clubs and nations. The first byte
// picks the reader and the data version:
//   low two bits 0, 1, 2: a team, club or nation table block, then the
//   reference passes over what was read;
//   3: an in-game section of a team, club or nation (by bits 2-3);
// bits 4-6 choose the data version the readers see (3013, 3015, 3024,
// 3035, 3036 or the current one).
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
#include "database/records/team_records.h"
#include "generic/logging/log_manager.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

db::DATABASE_BASE* g_database = nullptr;

constexpr uint16_t VERSIONS[] = {3013, 3015, 3024, 3035, 3036, db::CURRENT_DATA_VERSION};
constexpr int32_t TABLES[] = {db::RECORD_TYPE_TEAM, db::RECORD_TYPE_CLUB, db::RECORD_TYPE_NATION};

class QUIET_HOST final : public db::DATABASE_HOST {
public:
    bool suppresses_load_errors() const override { return true; }
};

QUIET_HOST g_host;

db::DATABASE_TABLE_BASE& table_of(int32_t type) { return *g_database->get_table(type); }

void fill_tables() {
    db::NATION* nation = db::NATION::create();
    nation->unique_id = 600000900;
    nation->name = vhcore::STRING("Valdoria");
    nation->create_in_game_data();
    nation->in_game_data->nickname = vhcore::STRING("The Herons");
    table_of(db::RECORD_TYPE_NATION).add_record(nation);
    db::CLUB* club = db::CLUB::create();
    club->unique_id = 600000100;
    club->name = vhcore::STRING("Harrow Vale");
    db::RELATIONSHIP value;
    value.data[2] = 51;
    value.value = 77;
    club->relationships.push_back(value);
    db::RELATIONSHIP rival;
    rival.data[2] = db::RELATIONSHIP::TARGET_NATION;
    rival.record = nation;
    club->relationships.push_back(rival);
    club->alternative_stadiums = std::make_unique<std::vector<db::ALTERNATIVE_STADIUM*>>();
    club->alternative_stadiums->push_back(db::allocate_record<db::ALTERNATIVE_STADIUM>());
    club->create_in_game_data();
    db::TEAM_KIT_FOR_YEAR kit;
    kit.kit.background = 0xFF208040;
    kit.kit.foreground = 0xFFF8F8F8;
    club->in_game_data->add_kit_copy(kit);
    db::FAN_BAN* ban = db::allocate_record<db::FAN_BAN>();
    club->in_game_data->fan_bans.push_back(ban);
    table_of(db::RECORD_TYPE_CLUB).add_record(club);
    for (const uint8_t marker : {db::TEAM::spec.class_byte, db::NATIONAL_TEAM::spec.class_byte,
                                 db::TEAM_BASE::spec.class_byte}) {
        db::DATABASE_RECORD* record = db::make_registered_record(db::RECORD_TYPE_TEAM, marker);
        auto* team = dynamic_cast<db::TEAM_BASE*>(record);
        team->unique_id = 600000200 + marker;
        team->long_name = vhcore::STRING("Harrow Vale Reserves");
        team->container_kind = marker == db::NATIONAL_TEAM::spec.class_byte ? 1 : 0;
        team->container = team->container_kind ? static_cast<db::TEAM_CONTAINER*>(nation) : club;
        if (auto* club_team = dynamic_cast<db::TEAM*>(team)) {
            club_team->reputation = 4000;
            club_team->stored_players = std::make_unique<std::vector<int32_t>>(std::vector<int32_t>{0, 1});
            club_team->create_in_game_data();
        }
        team->get_container()->teams.push_back(team);
        table_of(db::RECORD_TYPE_TEAM).add_record(team);
    }
}

void write_seeds(const std::string& folder) {
    fill_tables();
    for (uint8_t version = 0; version < std::size(VERSIONS); ++version) {
        g_database->loaded_data_version = VERSIONS[version];
        for (uint8_t kind = 0; kind < 3; ++kind) {
            BYTES_OUTPUT_STREAM out;
            g_database->write_table(out, table_of(TABLES[kind]));
            std::ofstream(folder + "/table_" + std::to_string(kind) + "_" + std::to_string(VERSIONS[version]) + ".bin",
                          std::ios::binary)
                << static_cast<char>(kind | (version << 4)) << std::string(out.data.begin(), out.data.end());
            BYTES_OUTPUT_STREAM section;
            const db::DATABASE_RECORD* record = table_of(TABLES[kind]).get_record(0);
            if (const auto* team = dynamic_cast<const db::TEAM*>(record)) team->write_in_game_data(section, true);
            if (const auto* container = dynamic_cast<const db::TEAM_CONTAINER*>(record))
                container->write_in_game_data(section, true);
            std::ofstream(folder + "/in_game_" + std::to_string(kind) + "_" + std::to_string(VERSIONS[version]) +
                              ".bin",
                          std::ios::binary)
                << static_cast<char>(3 | (kind << 2) | (version << 4))
                << std::string(section.data.begin(), section.data.end());
        }
    }
}

void read_in_game(uint8_t kind, const uint8_t* data, size_t size) {
    BYTES_INPUT_STREAM in(std::vector<uint8_t>(data, data + size));
    switch (kind) {
        case 0: {
            db::TEAM team;
            db::TEAM::read_in_game_data(&team, in, true);
            BYTES_OUTPUT_STREAM out;
            team.write_in_game_data(out, true);
            break;
        }
        case 1: {
            db::CLUB club;
            db::CLUB::read_in_game_data(&club, in, true);
            club.resolve_in_game_references(*g_database, false, 0);
            BYTES_OUTPUT_STREAM out;
            club.write_in_game_data(out, true);
            break;
        }
        default: {
            db::NATION nation;
            db::TEAM_CONTAINER::read_in_game_data(kind == 2 ? &nation : nullptr, in, true,
                                                  db::TEAM_CONTAINER::KIND_NATION);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
    db::install_host(&g_host);
    db::register_record_classes();
    g_database = new db::DATABASE_BASE();
    g_database->create_tables();
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const uint8_t selector = data[0];
    g_database->loaded_data_version = VERSIONS[((selector >> 4) & 7) % std::size(VERSIONS)];
    if ((selector & 3) == 3) {
        read_in_game(static_cast<uint8_t>((selector >> 2) & 3), data + 1, size - 1);
        return 0;
    }
    db::DATABASE_TABLE_BASE& table = table_of(TABLES[selector & 3]);
    table.reset();
    BYTES_INPUT_STREAM in(std::vector<uint8_t>(data + 1, data + size));
    if (g_database->read_table(in, table)) {
        // Twice: the second pass takes what the first left pending.
        for (int pass = 0; pass < 2; ++pass) {
            for (uint64_t slot = 0; slot < table.get_count(); ++slot) {
                db::DATABASE_RECORD* record = table.get_record(static_cast<int32_t>(slot));
                if (!record) continue;
                record->resolve_record_references(*g_database, false, 0);
                record->resolve_in_game_references(*g_database, false, 0);
            }
        }
        BYTES_OUTPUT_STREAM out;
        g_database->write_table(out, table);
    }
    table.reset();
    return 0;
}
