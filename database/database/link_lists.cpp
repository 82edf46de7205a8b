#include "database/database/link_lists.h"

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <utility>

#include "database/database/database.h"
#include "database/records/record_resolution.h"
#include "database/records/stream_counts.h"
#include "database/services/sorted_record_lists.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

constexpr int64_t COMMON_NAME_LINK_BYTES = 10;
constexpr int64_t POTENTIAL_TARGET_BYTES = 22;
constexpr int64_t MANAGER_PLAYER_PREFERENCE_BYTES = 22;
constexpr int64_t CLUB_LINK_BYTES = 43;

RECORD_FIELD read_position(vhcore::INPUT_STREAM& stream) {
    int32_t position = -1;
    vhcore::read_int32(stream, position);
    return RECORD_FIELD::stored_position(position);
}

// What a field stores: its position while unresolved, else the table index
// of its record (-1 for none).
template <class FIELD>
int32_t stored_position_of(const FIELD& field) {
    if (field.holds_position()) return field.get_position();
    const auto* record = field.get();
    return record ? record->table_index : -1;
}

template <>
int32_t stored_position_of(const REFERENCE_FIELD<PERSON_NAME>& field) {
    if (field.holds_position()) return field.get_position();
    const PERSON_NAME* name = field.get();
    return name ? name->position : -1;
}

void write_position(vhcore::OUTPUT_STREAM& stream, const RECORD_FIELD& field) {
    vhcore::write_int32(stream, stored_position_of(field));
}

// Reads the count and the entries; `keep` decides whether a read entry
// goes into the list (a dropped one is released by it).
template <class T, class READ, class KEEP>
bool read_link_list(LINK_LIST<T>& list, vhcore::INPUT_STREAM& stream, int64_t entry_bytes, READ read, KEEP keep) {
    uint32_t count = 0;
    if (vhcore::read_uint32(stream, count) != 0 || count >= LINK_LIST_COUNT_LIMIT) return false;
    list.entries.reserve(list.entries.size() + static_cast<size_t>(bounded_reserve(stream, count, entry_bytes)));
    for (uint32_t i = 0; i < count; ++i) {
        T* entry = allocate_record<T>();
        if (!read(*entry, stream)) {
            free_to_pool(entry);
            return false;
        }
        if (keep(entry)) list.entries.push_back(entry);
    }
    return true;
}

template <class T, class WRITE>
bool write_link_list(const LINK_LIST<T>& list, vhcore::OUTPUT_STREAM& stream, WRITE write) {
    if (vhcore::write_uint32(stream, static_cast<uint32_t>(list.entries.size())) != 0) return false;
    for (const T* entry : list.entries)
        if (!write(*entry, stream)) return false;
    return stream.is_good();
}

bool read_common_name_link(COMMON_NAME_LINK& link, vhcore::INPUT_STREAM& stream) {
    int32_t name = -1;
    int32_t common = -1;
    vhcore::read_int32(stream, name);
    vhcore::read_uint8(stream, link.is_first_name);
    vhcore::read_int32(stream, common);
    vhcore::read_uint8(stream, link.weight);
    link.name = REFERENCE_FIELD<PERSON_NAME>::stored_position(name);
    link.common_name = REFERENCE_FIELD<PERSON_NAME>::stored_position(common);
    return stream.is_good();
}

bool write_common_name_link(const COMMON_NAME_LINK& link, vhcore::OUTPUT_STREAM& stream) {
    vhcore::write_int32(stream, stored_position_of(link.name));
    vhcore::write_uint8(stream, link.is_first_name);
    vhcore::write_int32(stream, stored_position_of(link.common_name));
    vhcore::write_uint8(stream, link.weight);
    return stream.is_good();
}

// The name entry at a position of a list; none when out of range.
PERSON_NAME* name_at(const PERSON_NAME_LIST& list, int32_t position) {
    return position >= 0 && static_cast<size_t>(position) < list.entries.size()
               ? list.entries[static_cast<size_t>(position)]
               : nullptr;
}

void resolve_name(REFERENCE_FIELD<PERSON_NAME>& field, const PERSON_NAME_LIST& list) {
    if (field.holds_position()) field.set(name_at(list, field.get_position()));
}

bool resolve_club(const DATABASE_BASE& database, RECORD_FIELD& field, uint8_t status) {
    return resolve_record_pointer(&database, field, database.get_table(RECORD_TYPE_CLUB), status,
                                  RESOLVED_KIND_OTHER, 0);
}

bool has_nation(const DATABASE_RECORD* record) {
    const auto* club = dynamic_cast<const CLUB*>(record);
    return club && club->nation;
}

// The text a common-name link is sorted by; none without a name entry.
const vhcore::STRING* name_text_of(const COMMON_NAME_LINK* link) {
    const PERSON_NAME* name = link->name.get();
    return name ? &name->text : nullptr;
}

struct NAME_PAIR_HASH {
    size_t operator()(const std::pair<const PERSON_NAME*, const PERSON_NAME*>& names) const {
        const size_t first = std::hash<const PERSON_NAME*>()(names.first);
        return first ^ (std::hash<const PERSON_NAME*>()(names.second) + 0x9e3779b97f4a7c15ULL + (first << 6) +
                        (first >> 2));
    }
};

}  // namespace

bool POTENTIAL_TARGET::read(vhcore::INPUT_STREAM& stream) {
    club = read_position(stream);
    second_club = read_position(stream);
    person = read_position(stream);
    first_date.read(stream);
    second_date.read(stream);
    vhcore::read_uint16(stream, value);
    return stream.is_good();
}

bool POTENTIAL_TARGET::write(vhcore::OUTPUT_STREAM& stream) const {
    write_position(stream, club);
    write_position(stream, second_club);
    write_position(stream, person);
    first_date.write(stream);
    second_date.write(stream);
    vhcore::write_uint16(stream, value);
    return stream.is_good();
}

bool POTENTIAL_TARGET::resolve(const DATABASE_BASE& database, uint8_t status) {
    // Every field is tried, whatever the others gave.
    const bool first = resolve_club(database, club, status);
    const bool second = resolve_club(database, second_club, status);
    const bool found_person = database.resolve_person_pointer(person, status);
    return first && second && found_person;
}

bool MANAGER_PLAYER_PREFERENCE::read(vhcore::INPUT_STREAM& stream) {
    club = read_position(stream);
    manager = read_position(stream);
    player = read_position(stream);
    vhcore::read_int32(stream, value);
    date.read(stream);
    vhcore::read_uint16(stream, extra);
    return stream.is_good();
}

bool MANAGER_PLAYER_PREFERENCE::write(vhcore::OUTPUT_STREAM& stream) const {
    write_position(stream, club);
    write_position(stream, manager);
    write_position(stream, player);
    vhcore::write_int32(stream, value);
    date.write(stream);
    vhcore::write_uint16(stream, extra);
    return stream.is_good();
}

bool MANAGER_PLAYER_PREFERENCE::resolve(const DATABASE_BASE& database, uint8_t status) {
    const bool found_club = resolve_club(database, club, status);
    const bool found_manager = database.resolve_person_pointer(manager, status);
    const bool found_player = database.resolve_person_pointer(player, status);
    return found_club && found_manager && found_player;
}

bool CLUB_LINK::read(vhcore::INPUT_STREAM& stream) {
    first_club = read_position(stream);
    second_club = read_position(stream);
    vhcore::read_int32(stream, value);
    vhcore::read_uint32(stream, flags);
    for (int32_t& entry : values) vhcore::read_int32(stream, entry);
    for (cvdate::VH_DATE& date : dates) date.read(stream);
    vhcore::read_uint8(stream, kind);
    for (uint8_t& entry : bytes) vhcore::read_uint8(stream, entry);
    for (int8_t& entry : small_values) vhcore::read_int8(stream, entry);
    return stream.is_good();
}

bool CLUB_LINK::write(vhcore::OUTPUT_STREAM& stream) const {
    write_position(stream, first_club);
    write_position(stream, second_club);
    vhcore::write_int32(stream, value);
    vhcore::write_uint32(stream, flags);
    for (const int32_t entry : values) vhcore::write_int32(stream, entry);
    for (const cvdate::VH_DATE& date : dates) date.write(stream);
    vhcore::write_uint8(stream, kind);
    for (const uint8_t entry : bytes) vhcore::write_uint8(stream, entry);
    for (const int8_t entry : small_values) vhcore::write_int8(stream, entry);
    return stream.is_good();
}

bool CLUB_LINK::resolve(const DATABASE_BASE& database, uint8_t status) {
    const bool first = resolve_club(database, first_club, status);
    return resolve_club(database, second_club, status) && first;
}

bool read_common_name_link_list(LINK_LIST<COMMON_NAME_LINK>& list, vhcore::INPUT_STREAM& stream) {
    return read_link_list(list, stream, COMMON_NAME_LINK_BYTES, read_common_name_link, [](COMMON_NAME_LINK* link) {
        if (link->common_name.get_position() != -1) return true;
        free_to_pool(link);
        return false;
    });
}

bool read_potential_targets(LINK_LIST<POTENTIAL_TARGET>& list, vhcore::INPUT_STREAM& stream) {
    return read_link_list(
        list, stream, POTENTIAL_TARGET_BYTES,
        [](POTENTIAL_TARGET& entry, vhcore::INPUT_STREAM& in) { return entry.read(in); },
        [](POTENTIAL_TARGET*) { return true; });
}

bool read_manager_player_preferences(LINK_LIST<MANAGER_PLAYER_PREFERENCE>& list, vhcore::INPUT_STREAM& stream) {
    return read_link_list(
        list, stream, MANAGER_PLAYER_PREFERENCE_BYTES,
        [](MANAGER_PLAYER_PREFERENCE& entry, vhcore::INPUT_STREAM& in) { return entry.read(in); },
        [](MANAGER_PLAYER_PREFERENCE*) { return true; });
}

bool read_club_links(LINK_LIST<CLUB_LINK>& list, vhcore::INPUT_STREAM& stream) {
    return read_link_list(
        list, stream, CLUB_LINK_BYTES, [](CLUB_LINK& link, vhcore::INPUT_STREAM& in) { return link.read(in); },
        [](CLUB_LINK* link) {
            if (!(link->first_club == link->second_club)) return true;
            link->destroy();
            return false;
        });
}

bool write_common_name_link_list(const LINK_LIST<COMMON_NAME_LINK>& list, vhcore::OUTPUT_STREAM& stream) {
    return write_link_list(list, stream, write_common_name_link);
}

bool write_potential_targets(const LINK_LIST<POTENTIAL_TARGET>& list, vhcore::OUTPUT_STREAM& stream) {
    return write_link_list(list, stream,
                           [](const POTENTIAL_TARGET& entry, vhcore::OUTPUT_STREAM& out) { return entry.write(out); });
}

bool write_manager_player_preferences(const LINK_LIST<MANAGER_PLAYER_PREFERENCE>& list,
                                      vhcore::OUTPUT_STREAM& stream) {
    return write_link_list(list, stream, [](const MANAGER_PLAYER_PREFERENCE& entry, vhcore::OUTPUT_STREAM& out) {
        return entry.write(out);
    });
}

bool write_club_links(const LINK_LIST<CLUB_LINK>& list, vhcore::OUTPUT_STREAM& stream) {
    return write_link_list(list, stream,
                           [](const CLUB_LINK& link, vhcore::OUTPUT_STREAM& out) { return link.write(out); });
}

bool DATABASE::read_common_name_links(vhcore::INPUT_STREAM& stream) {
    return read_common_name_link_list(common_name_links, stream);
}

void DATABASE::resolve_link_lists(uint8_t mode) {
    const uint8_t finished = get_load_resolve_flags();
    potential_targets.status |= mode;
    for (POTENTIAL_TARGET* entry : potential_targets.entries) entry->resolve(*this, potential_targets.status);
    potential_targets.status = finished;
    manager_player_preferences.status |= mode;
    for (MANAGER_PLAYER_PREFERENCE* entry : manager_player_preferences.entries)
        entry->resolve(*this, manager_player_preferences.status);
    manager_player_preferences.status = finished;

    if (!(mode & RESOLVE_POINTER_MODE)) {
        common_name_links.status |= mode;
        std::vector<COMMON_NAME_LINK*>& links = common_name_links.entries;
        if (!(common_name_links.status & RESOLVED_KIND_OTHER)) {
            for (COMMON_NAME_LINK* link : links) {
                resolve_name(link->name, person_name_lists[link->is_first_name ? 0 : 1]);
                resolve_name(link->common_name, person_name_lists[2]);
            }
        }
        // In collation order, the order in which common names are later
        // looked up by their name's text.
        sort_common_name_links(links.begin(), links.end(), name_text_of);
        // Of links with the same two names only the first stays. They share
        // their name's text, so they lie in one run of equal texts, but not
        // always side by side: another entry of that text (a first name that
        // is also a second name) may sort between them.
        std::unordered_set<std::pair<const PERSON_NAME*, const PERSON_NAME*>, NAME_PAIR_HASH> seen;
        const vhcore::STRING* run_text = nullptr;
        size_t kept = 0;
        for (size_t i = 0; i < links.size(); ++i) {
            COMMON_NAME_LINK* link = links[i];
            const vhcore::STRING* text = name_text_of(link);
            if (i == 0 || common_name_text_before(run_text, text)) {
                seen.clear();
                run_text = text;
            }
            if (!seen.emplace(link->name.get(), link->common_name.get()).second) {
                free_to_pool(link);
                continue;
            }
            links[kept++] = link;
        }
        links.resize(kept);
        common_name_links.status = finished;
    }

    club_links.status |= mode;
    std::vector<CLUB_LINK*>& links = club_links.entries;
    size_t kept = 0;
    for (CLUB_LINK* link : links) {
        if (!link->resolve(*this, club_links.status)) {
            links[kept++] = link;  // stays as it was
            continue;
        }
        CLUB* first = link->first_club.as<CLUB>();
        CLUB* second = link->second_club.as<CLUB>();
        if (first && second && ((has_nation(first) && has_nation(second)) || link->kind == 24)) {
            first->links.push_back(link);
            second->links.push_back(link);
            links[kept++] = link;
        } else {
            link->destroy();
        }
    }
    links.resize(kept);
    club_links.status = finished;
}

}  // namespace db
