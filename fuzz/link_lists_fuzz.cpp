// Any bytes through the four link-list readers, then the resolution of what
// they read against a small database. The first byte picks the reader:
//   0 common-name links, 1 potential targets, 2 manager player
//   preferences, 3 club links.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by our writers and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "database/database/database.h"
#include "database/database/link_lists.h"
#include "generic/logging/log_manager.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

db::DATABASE* g_database = nullptr;

template <class T>
T* add(int32_t type, int32_t unique_id) {
    T* record = T::create();
    static_cast<db::DATABASE_RECORD&>(*record).unique_id = unique_id;
    g_database->get_table(static_cast<uint32_t>(type))->add_record(record);
    return record;
}

void build_database() {
    db::NATION* nation = add<db::NATION>(db::RECORD_TYPE_NATION, 600000001);
    for (int32_t id = 0; id < 3; ++id) add<db::CLUB>(db::RECORD_TYPE_CLUB, 600000010 + id)->nation = id < 2 ? nation : nullptr;
    add<db::ACTUAL_PLAYER>(db::RECORD_TYPE_PERSON, 600000020);
    add<db::BASIC_PERSON>(db::RECORD_TYPE_PERSON, 600000021);
    for (const char* name : {"Ada", "Bo", "Cy"}) {
        for (int32_t kind = 0; kind < 3; ++kind) g_database->add_person_name(kind, vhcore::STRING(name), 0, -1, 0, 0);
    }
}

void write_file(const std::string& path, char selector, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.put(selector);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_seeds(const std::string& folder) {
    db::LINK_LIST<db::COMMON_NAME_LINK> names;
    for (int32_t i = 0; i < 3; ++i) {
        auto* link = db::allocate_record<db::COMMON_NAME_LINK>();
        link->name = db::REFERENCE_FIELD<db::PERSON_NAME>::stored_position(i);
        link->common_name = db::REFERENCE_FIELD<db::PERSON_NAME>::stored_position(2 - i);
        link->is_first_name = static_cast<uint8_t>(i % 2);
        names.entries.push_back(link);
    }
    BYTES_OUTPUT_STREAM name_bytes;
    db::write_common_name_link_list(names, name_bytes);
    write_file(folder + "/common_name_links.bin", 0, name_bytes.data);

    db::LINK_LIST<db::POTENTIAL_TARGET> targets;
    auto* target = db::allocate_record<db::POTENTIAL_TARGET>();
    target->club = db::RECORD_FIELD::stored_position(0);
    target->second_club = db::RECORD_FIELD::stored_position(-1);
    target->person = db::RECORD_FIELD::stored_position(0);
    target->first_date = cvdate::VH_DATE::from_parts(20, 2030);
    targets.entries.push_back(target);
    BYTES_OUTPUT_STREAM target_bytes;
    db::write_potential_targets(targets, target_bytes);
    write_file(folder + "/potential_targets.bin", 1, target_bytes.data);

    db::LINK_LIST<db::MANAGER_PLAYER_PREFERENCE> preferences;
    auto* preference = db::allocate_record<db::MANAGER_PLAYER_PREFERENCE>();
    preference->club = db::RECORD_FIELD::stored_position(1);
    preference->manager = db::RECORD_FIELD::stored_position(1);
    preference->player = db::RECORD_FIELD::stored_position(0);
    preference->value = 3;
    preferences.entries.push_back(preference);
    BYTES_OUTPUT_STREAM preference_bytes;
    db::write_manager_player_preferences(preferences, preference_bytes);
    write_file(folder + "/manager_player_preferences.bin", 2, preference_bytes.data);

    db::LINK_LIST<db::CLUB_LINK> links;
    for (const int32_t second : {1, 2}) {
        db::CLUB_LINK* link = db::CLUB_LINK::create();
        link->first_club = db::RECORD_FIELD::stored_position(0);
        link->second_club = db::RECORD_FIELD::stored_position(second);
        link->kind = static_cast<uint8_t>(second == 2 ? 24 : 5);
        links.entries.push_back(link);
    }
    BYTES_OUTPUT_STREAM link_bytes;
    db::write_club_links(links, link_bytes);
    for (db::CLUB_LINK* link : links.entries) link->destroy();
    links.entries.clear();
    write_file(folder + "/club_links.bin", 3, link_bytes.data);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
    db::register_record_classes();
    g_database = db::DATABASE::create_instance();
    g_database->create_tables();
    build_database();
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    BYTES_INPUT_STREAM stream(std::vector<uint8_t>(data + 1, data + size));
    switch (data[0] % 4) {
        case 0:
            g_database->read_common_name_links(stream);
            break;
        case 1:
            db::read_potential_targets(g_database->potential_targets, stream);
            break;
        case 2:
            db::read_manager_player_preferences(g_database->manager_player_preferences, stream);
            break;
        default:
            db::read_club_links(g_database->club_links, stream);
            break;
    }
    g_database->resolve_link_lists(0);
    // What the clubs kept of the links goes with the links.
    for (db::CLUB* club : g_database->club_table()->records())
        if (club) club->links.clear();
    for (db::CLUB_LINK* link : g_database->club_links.entries) link->destroy();
    g_database->club_links.entries.clear();
    g_database->common_name_links.clear();
    g_database->potential_targets.clear();
    g_database->manager_player_preferences.clear();
    for (auto* list : {&g_database->common_name_links.status, &g_database->potential_targets.status,
                       &g_database->manager_player_preferences.status, &g_database->club_links.status})
        *list = 0;
    return 0;
}
