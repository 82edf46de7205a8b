#include "database/loading/extractor_writer.h"

#include <iterator>

#include "database/database/link_lists.h"
#include "database/loading/extractor_load.h"
#include "database/loading/simple_vars.h"
#include "database/loading/table_blocks.h"
#include "database/match_shared/position_weightings.h"
#include "generic/compression/compression_stream.h"
#include "generic/files/data_file_streams.h"
#include "generic/streams/stream_values.h"

namespace db {

using vhcore::OUTPUT_STREAM_REFERENCE;
using vhcore::STRING;

const int32_t EXTRACTOR_BASE_TABLE_TYPES[18] = {2, 3, 25, 5, 41, 8, 9, 19, 47, 21, 22, 56, 23, 24, 27, 26, 29, 32};
const int32_t EXTRACTOR_START_TABLE_TYPES[36] = {0,  7,  35, 6,  18, 33, 12, 30, 36, 38, 42, 58,
                                                 49, 52, 64, 43, 46, 65, 67, 68, 69, 66, 31, 39,
                                                 45, 48, 50, 51, 60, 62, 61, 63, 59, 70, 34, 37};

namespace {

template <class WRITE>
bool write_entry(vhapplication::ARCHIVE_ITEM& archive, const char* name, uint16_t version, WRITE write) {
    const OUTPUT_STREAM_REFERENCE stream = create_table_file(archive, STRING(name), version);
    return stream && write(*stream) && stream->flush() == 0;
}

bool write_tables(const DATABASE& database, vhapplication::ARCHIVE_ITEM& archive, uint16_t version,
                  const int32_t* types, size_t count, int32_t skipped_type) {
    for (size_t i = 0; i < count; ++i) {
        if (types[i] == skipped_type) continue;
        const DATABASE_TABLE_BASE* table = database.get_table(static_cast<uint32_t>(types[i]));
        if (!table || !write_table_file(*table, archive, version)) return false;
    }
    return true;
}

}  // namespace

bool write_extractor_archive(const DATABASE& database, vhcore::FILE_ITEM& folder, uint16_t version,
                             int32_t skipped_type) {
    const vhapplication::ARCHIVE_ITEM_REFERENCE archive = create_data_archive(&folder, true, version);
    if (!archive) return false;
    bool written = write_entry(*archive, "simple_vars", version,
                               [&database](vhcore::OUTPUT_STREAM& out) { return write_simple_vars(database, out); });
    written = written && write_tables(database, *archive, version, EXTRACTOR_BASE_TABLE_TYPES,
                                      std::size(EXTRACTOR_BASE_TABLE_TYPES), skipped_type);
    if (written && skipped_type != RECORD_TYPE_PERSON) {
        const DATABASE_TABLE_BASE* players = database.get_actual_player_table();
        written = players && write_table_file(*players, *archive, version);
    }
    written = written && write_tables(database, *archive, version, EXTRACTOR_START_TABLE_TYPES,
                                      std::size(EXTRACTOR_START_TABLE_TYPES), skipped_type);
    for (const int32_t type : {RECORD_TYPE_CLUB, RECORD_TYPE_NATION, RECORD_TYPE_TEAM}) {
        const DATABASE_TABLE_BASE* table = database.get_table(static_cast<uint32_t>(type));
        written = written && table && write_in_game_data_file(*table, *archive, version);
    }
    for (size_t kind = 0; written && kind < database.person_name_lists.size(); ++kind) {
        const STRING name = STRING("name_table_").concatenate(STRING::from_int32(static_cast<int32_t>(kind)));
        written = write_entry(*archive, name.c_str(), version, [&database, kind](vhcore::OUTPUT_STREAM& out) {
            return write_person_name_list(database.person_name_lists[kind], out);
        });
    }
    written = written && write_entry(*archive, "common_name_links", version, [&database](vhcore::OUTPUT_STREAM& out) {
        return write_common_name_link_list(database.common_name_links, out);
    });
    written = written && write_entry(*archive, "club_links", version, [&database](vhcore::OUTPUT_STREAM& out) {
        return write_club_links(database.club_links, out);
    });
    written = written && write_entry(*archive, "non_player_bans", version,
                                     [](vhcore::OUTPUT_STREAM& out) { return vhcore::write_uint32(out, 0) == 0; });
    written = written && write_entry(*archive, "potential_targets", version, [&database](vhcore::OUTPUT_STREAM& out) {
        return write_potential_targets(database.potential_targets, out);
    });
    written = written && write_entry(*archive, "manager_player_preferences", version,
                                     [&database](vhcore::OUTPUT_STREAM& out) {
                                         return write_manager_player_preferences(database.manager_player_preferences,
                                                                                 out);
                                     });
    written = written && write_entry(*archive, "position_weightings", version, [](vhcore::OUTPUT_STREAM& out) {
        return vhmatchshared::position_weightings().write_position_weightings(out);
    });
    return archive->finish_archive() == 0 && written;
}

bool write_basic_people(const DATABASE& database, vhcore::FILE_ITEM& folder, uint16_t version) {
    const DATABASE_TABLE_BASE* persons = database.get_table(RECORD_TYPE_PERSON);
    if (!persons) return false;
    const OUTPUT_STREAM_REFERENCE file = vhcore::create_data_file_for_writing(
        &folder, STRING("basic_people_db"), vhcore::SYMBOL::intern(".dat"), version, vhcore::OPEN_MODE_REPLACE);
    if (!file) return false;
    bool written = false;
    {
        const OUTPUT_STREAM_REFERENCE packed = version < ZSTD_PEOPLE_DATA_VERSION
                                                   ? vhcompression::make_zip_compression_stream(file, 6)
                                                   : vhcompression::make_zstd_compression_stream(file);
        written = write_table_block(*persons, *packed) && packed->flush() == 0;
    }
    return written && file->flush() == 0;
}

bool write_empty_people_database(vhcore::FILE_ITEM& folder, uint16_t version) {
    const OUTPUT_STREAM_REFERENCE file = vhcore::create_data_file_for_writing(
        &folder, STRING("people_db"), vhcore::SYMBOL::intern(".dat"), version, vhcore::OPEN_MODE_REPLACE);
    if (!file) return false;
    bool written = false;
    {
        const OUTPUT_STREAM_REFERENCE packed = version < ZSTD_PEOPLE_DATA_VERSION
                                                   ? vhcompression::make_zip_compression_stream(file, 6)
                                                   : vhcompression::make_zstd_compression_stream(file);
        // No persons, no playing and no non-playing history entries.
        for (int part = 0; part < 3; ++part) vhcore::write_uint32(*packed, 0);
        written = packed->flush() == 0;
    }
    return written && file->flush() == 0;
}

}  // namespace db
