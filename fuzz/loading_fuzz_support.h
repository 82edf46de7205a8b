#pragma once
// Shared by the fuzz targets of the database loaders: a quiet log, the
// record classes and one database object, and seed files.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "database/database/database.h"
#include "database/records/record_classes.h"
#include "generic/logging/log_manager.h"

namespace fuzzing {

inline db::DATABASE* make_quiet_database() {
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
    db::register_record_classes();
    db::DATABASE* database = db::DATABASE::create_instance();
    database->initialise();
    return database;
}

inline void write_seed(const std::string& path, const std::vector<uint8_t>& bytes, int selector = -1) {
    std::ofstream out(path, std::ios::binary);
    if (selector >= 0) out.put(static_cast<char>(selector));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A few records in each table the references and blocks name.
inline void populate(db::DATABASE& database) {
    auto fill = [&database](int32_t type, int32_t count, uint8_t kind) {
        for (int32_t i = 0; i < count; ++i) {
            db::DATABASE_RECORD* record = db::create_record(type, kind);
            if (!record) return;
            record->unique_id = 600000000 + type * 4000000 + i;
            database.get_table(static_cast<uint32_t>(type))->add_record(record);
        }
    };
    for (const int32_t type : {db::RECORD_TYPE_CITY, db::RECORD_TYPE_CLUB, db::RECORD_TYPE_CONTINENT,
                               db::RECORD_TYPE_NATION, db::RECORD_TYPE_TEAM, db::RECORD_TYPE_COMP,
                               db::RECORD_TYPE_STADIUM, db::RECORD_TYPE_MEDIA_SOURCE, db::RECORD_TYPE_STAGE_NAME,
                               db::RECORD_TYPE_AWARD, db::RECORD_TYPE_LANGUAGE})
        fill(type, 4, 0);
    fill(db::RECORD_TYPE_PERSON, 4, 17);
}

}  // namespace fuzzing
