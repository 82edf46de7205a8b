#pragma once
// A link between two clubs, as the database's club-link list owns it and the
// clubs list it. Its stream form and resolve step belong to the link list
// (database/database/link_lists.cpp); the team queries read its fields.
#include <array>
#include <cstdint>

#include "database/records/record_field.h"
#include "database/records/record_pool.h"
#include "generic/dates/game/game_date.h"
#include "generic/streams/stream.h"

namespace db {

class DATABASE_BASE;

// A link between two clubs. A link of kind 4-8 or 20 is a parent link: the
// team queries read its first club as the parent of its second
// (CLUB::get_parent_link). Stored as the two club positions (int32), the value,
// the flags, two int32, three dates, the kind, two bytes and four bytes.
class CLUB_LINK {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "CLUB_LINK", .first_page = 64, .later_pages = 64};
    static CLUB_LINK* create() { return allocate_record<CLUB_LINK>(); }
    void destroy() { free_to_pool(this); }
    bool read(vhcore::INPUT_STREAM& stream);
    bool write(vhcore::OUTPUT_STREAM& stream) const;
    bool resolve(const DATABASE_BASE& database, uint8_t status);
    bool is_parent_link() const { return (kind >= 4 && kind <= 8) || kind == 20; }

    RECORD_FIELD first_club;
    RECORD_FIELD second_club;
    int32_t value = 0;
    uint32_t flags = 0;
    std::array<int32_t, 2> values{0, 0};
    std::array<cvdate::VH_DATE, 3> dates{};
    uint8_t kind = 0;
    std::array<uint8_t, 2> bytes{50, 50};
    std::array<int8_t, 4> small_values{-1, -1, -1, -1};
};

}  // namespace db
