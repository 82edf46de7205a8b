#pragma once
// The record names of one language from language archives. An archive's
// root holds one table per kind of named record ("<L>_<T>.dat": a data-file
// header, an i32 count, the entries) and the person names
// ("<L>person_names.dat"). A LANGUAGE_NAME_SET either writes each entry into
// its record as it reads it (apply mode) or keeps the entries, one list per
// kind in ascending id order, to be read later or applied at once (store
// mode). One thread at a time builds, reads and frees sets.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/records/alternative_names.h"
#include "database/records/person_name_table.h"
#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/streams/stream.h"

namespace vhapplication {
class ARCHIVE_ITEM;
}

namespace db {

class DATABASE;

// The kinds of name tables, numbered as the table selector picks them.
enum LANGUAGE_NAME_KIND : uint8_t {
    LANGUAGE_KIND_AGREEMENTS = 1,
    LANGUAGE_KIND_AWARDS,
    LANGUAGE_KIND_DERBIES,
    LANGUAGE_KIND_CITIES,
    LANGUAGE_KIND_CLUBS,
    LANGUAGE_KIND_COMPS,
    LANGUAGE_KIND_CONTINENTS,
    LANGUAGE_KIND_INJURIES,
    LANGUAGE_KIND_LOCAL_REGIONS,
    LANGUAGE_KIND_MEDIA_SOURCES,
    LANGUAGE_KIND_NATIONS,
    LANGUAGE_KIND_PERSON_NAMES,
    LANGUAGE_KIND_PLAYER_TYPES,
    LANGUAGE_KIND_STADIUMS,
    LANGUAGE_KIND_STAGE_NAMES,
    LANGUAGE_KIND_REGIONS,
};
inline constexpr uint8_t LANGUAGE_KIND_COUNT = 16;
// Selectors 0 and 18 pick every kind, 1-16 one kind, anything else none.
bool language_selector_picks(uint8_t selector, uint8_t kind);
// The record type whose table a kind renames; -1 for the person names.
int32_t language_kind_record_type(uint8_t kind);

// One entry of a name table. Its texts and form bytes lie in the order of
// the kind's layout:
//   nations      name, short name, three-letter name, nationality; forms of
//                the name and the short name
//   clubs        name, short name, six-letter name, three-letter name,
//                alternative three-letter name, nickname; forms of the name,
//                the short name and the nickname; the removed-club value
//   comps        name, short name, three-letter name; two forms
//   continents   name, three-letter name, third, fourth, fifth text; forms of
//                the name, the fourth and the fifth text
//   derbies      name, short name, alternative short name, alternative
//                name; four forms
//   stage names  name, short name, third name; three forms
//   stadiums     name, second name; the name's form, a second byte
//   awards, injuries, local regions: name, short name; two forms
//   cities, media sources, agreements: name; its form
//   player types two form bytes
//   regions      name
struct LANGUAGE_NAME_ENTRY {
    LANGUAGE_NAME_ENTRY() = default;
    LANGUAGE_NAME_ENTRY(const LANGUAGE_NAME_ENTRY&) = delete;
    LANGUAGE_NAME_ENTRY& operator=(const LANGUAGE_NAME_ENTRY&) = delete;
    ~LANGUAGE_NAME_ENTRY() { release_alternative_names(alternative_names); }

    int32_t unique_id = -1;
    std::array<vhcore::STRING, 6> texts;
    std::array<uint8_t, 4> forms{};
    // Owned; none when the entry's list was empty (the record's list goes).
    ALTERNATIVE_NAME_LIST* alternative_names = nullptr;
    int16_t removed_club_value = 0;
};

// Reads one entry of the kind in its file layout; `data_version` chooses the
// club and stadium fields, `language_id` the rules of some languages.
bool read_language_entry(uint8_t kind, LANGUAGE_NAME_ENTRY& entry, vhcore::INPUT_STREAM& stream, int32_t language_id,
                         uint16_t data_version);
// Writes one entry in the layout `read_language_entry` reads.
bool write_language_entry(uint8_t kind, const LANGUAGE_NAME_ENTRY& entry, vhcore::OUTPUT_STREAM& stream,
                          uint16_t data_version);
// Writes the entry into its record (found by unique id; a missing record
// changes nothing but the removed-club marker of a club).
void apply_language_entry(DATABASE& database, uint8_t kind, const LANGUAGE_NAME_ENTRY& entry);

// "<language id>_<record type>".
vhcore::STRING language_table_name(int32_t language_id, int32_t record_type);
// Writes a table file of the kind into an archive being made.
bool write_language_table(vhapplication::ARCHIVE_ITEM& archive, int32_t language_id, uint8_t kind,
                          const std::vector<const LANGUAGE_NAME_ENTRY*>& entries, uint16_t data_version);

class LANGUAGE_NAME_SET {
public:
    explicit LANGUAGE_NAME_SET(int32_t language_id);
    ~LANGUAGE_NAME_SET() { clear(); }
    LANGUAGE_NAME_SET(const LANGUAGE_NAME_SET&) = delete;
    LANGUAGE_NAME_SET& operator=(const LANGUAGE_NAME_SET&) = delete;

    // Reads the selected tables of one archive (see language_name_set.cpp
    // for the order and the groups); true when each was read.
    bool read_archive(const vhcore::FILE_ITEM& archive_root, bool nation_table_empty, bool apply, bool first_group,
                      bool second_group, uint8_t selector, bool current);
    bool read_stadium_table(int32_t language_id, const vhcore::FILE_ITEM& archive_root, bool apply);
    // Writes every stored entry into the database and hands it the person
    // names (a copy while the rule-group host says so, else the set's own).
    void apply_to_database();
    // Frees every entry and the person names.
    void clear();
    // The part of a table file after its header: the count and the entries,
    // read with the database's loaded data version.
    bool read_table_entries(vhcore::INPUT_STREAM& stream, uint8_t kind, bool apply);

    int32_t get_language_id() const { return language_id_; }
    // The stored entries of a kind, ascending by unique id.
    const std::vector<LANGUAGE_NAME_ENTRY*>& entries(uint8_t kind) const;
    const PERSON_NAME_TABLE* person_names() const { return person_names_.get(); }

private:
    bool read_table(const vhcore::FILE_ITEM& archive_root, uint8_t kind, bool apply);
    bool read_person_names(const vhcore::FILE_ITEM& archive_root, bool apply);
    bool wanted(uint8_t selector, uint8_t kind, bool current) const;

    std::array<std::vector<LANGUAGE_NAME_ENTRY*>, LANGUAGE_KIND_COUNT + 1> lists_;
    std::unique_ptr<PERSON_NAME_TABLE> person_names_;
    int32_t language_id_;
};

}  // namespace db
