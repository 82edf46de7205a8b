#pragma once
// Playing and non-playing history records. Scaffolds: each streams only the
// record header until the history classes get their full form.
#include "database/records/database_record.h"
#include "database/records/record_pool.h"

namespace db {

class PLAYING_HISTORY final : public RECORD_CLASS<PLAYING_HISTORY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "PLAYING_HISTORY", .first_page = 128, .later_pages = 128};
};

class NON_PLAYING_HISTORY final : public RECORD_CLASS<NON_PLAYING_HISTORY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "NON_PLAYING_HISTORY", .first_page = 128, .later_pages = 128};
};

// The record's memory back to its pool (made on first use); null is ignored.
inline void free_playing_history(PLAYING_HISTORY* record) { free_to_pool(record); }
inline void free_non_playing_history(NON_PLAYING_HISTORY* record) { free_to_pool(record); }

}  // namespace db
