#include "database/database/language_name_set.h"

#include <algorithm>
#include <new>

#include "database/database/database.h"
#include "database/database/database_summary.h"
#include "database/host/database_host.h"
#include "database/records/database.h"
#include "database/records/record_pool.h"
#include "database/records/stream_counts.h"
#include "generic/core/string_cache.h"
#include "generic/dates/game/calendar_texts.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/file_item_typed_traits.h"
#include "generic/streams/stream_values.h"

namespace db {

using vhcore::STRING;

namespace {

// Fields present from these data versions.
constexpr uint16_t CLUB_DROPPED_TEXT_FIRST = 3019;
constexpr uint16_t CLUB_DROPPED_TEXT_LAST = 3030;
constexpr uint16_t CLUB_THREE_LETTER_NAMES = 3019;
constexpr uint16_t STADIUM_SECOND_NAME = 3044;

constexpr int32_t CHINESE = 1000002;
constexpr int32_t KOREAN = 17;

struct KIND_INFO {
    int32_t record_type;
    const char* pool_name;  // none: entries come from the heap
    uint32_t page_count;
};

const KIND_INFO& kind_info(uint8_t kind) {
    static const KIND_INFO kinds[LANGUAGE_KIND_COUNT + 1] = {
        {-1, nullptr, 0},
        {RECORD_TYPE_AGREEMENT, "AGREEMENT_LANG", 64},
        {RECORD_TYPE_AWARD, "AWARD_LANG", 1024},
        {RECORD_TYPE_DERBY, "DERBY_LANG", 1024},
        {RECORD_TYPE_CITY, "CITY_LANG", 2048},
        {RECORD_TYPE_CLUB, "CLUB_LANG", 2048},
        {RECORD_TYPE_COMP, "COMP_LANG", 1280},
        {RECORD_TYPE_CONTINENT, "CONTINENT_LANG", 16},
        {RECORD_TYPE_INJURY, "INJURY_LANG", 128},
        {RECORD_TYPE_LOCAL_REGION, nullptr, 0},
        {RECORD_TYPE_MEDIA_SOURCE, "MEDIA_SOURCE_LANG", 128},
        {RECORD_TYPE_NATION, "NATION_LANG", 1024},
        {-1, nullptr, 0},
        {RECORD_TYPE_PLAYER_TYPE, "PLAYER_TYPE_LANG", 512},
        {RECORD_TYPE_STADIUM, "STADIUM_LANG", 2048},
        {RECORD_TYPE_STAGE_NAME, "STAGE_NAME_LANG", 256},
        {RECORD_TYPE_REGION, nullptr, 0},
    };
    return kinds[kind <= LANGUAGE_KIND_COUNT ? kind : 0];
}

// Pools are made on first use and live until the program ends.
vhcore::SINGLE_THREADED_POOL* kind_pool(uint8_t kind) {
    static std::array<vhcore::SINGLE_THREADED_POOL*, LANGUAGE_KIND_COUNT + 1> pools{};
    const KIND_INFO& info = kind_info(kind);
    if (!info.pool_name) return nullptr;
    if (!pools[kind]) {
        pools[kind] = new vhcore::SINGLE_THREADED_POOL(info.pool_name, info.page_count, sizeof(LANGUAGE_NAME_ENTRY),
                                                       false, true, info.page_count, record_pool_alignment_flags());
    }
    return pools[kind];
}

LANGUAGE_NAME_ENTRY* new_entry(uint8_t kind) {
    if (vhcore::SINGLE_THREADED_POOL* pool = kind_pool(kind)) return new (pool->allocate()) LANGUAGE_NAME_ENTRY();
    return new LANGUAGE_NAME_ENTRY();
}

void free_entry(uint8_t kind, LANGUAGE_NAME_ENTRY* entry) {
    if (!entry) return;
    if (vhcore::SINGLE_THREADED_POOL* pool = kind_pool(kind)) {
        entry->~LANGUAGE_NAME_ENTRY();
        pool->free(entry);
    } else {
        delete entry;
    }
}

// Reads fields one after another; the first failure sticks.
struct FIELD_READER {
    explicit FIELD_READER(vhcore::INPUT_STREAM& s) : stream(s) {}
    void text(STRING& out) {
        if (ok) ok = vhcore::read_string(stream, out) == vhcore::STREAM_STATUS_GOOD;
    }
    void byte(uint8_t& out) {
        if (ok) ok = vhcore::read_uint8(stream, out) == vhcore::STREAM_STATUS_GOOD;
    }
    void i16(int16_t& out) {
        if (ok) ok = vhcore::read_int16(stream, out) == vhcore::STREAM_STATUS_GOOD;
    }
    void i32(int32_t& out) {
        if (ok) ok = vhcore::read_int32(stream, out) == vhcore::STREAM_STATUS_GOOD;
    }
    void alternative_names(ALTERNATIVE_NAME_LIST*& out) {
        release_alternative_names(out);
        uint8_t count = 0;
        byte(count);
        for (uint8_t i = 0; ok && i < count; ++i) {
            STRING name;
            int16_t type = 0;
            uint8_t number = 0;
            text(name);
            i16(type);
            byte(number);
            if (ok) make_alternative_name_entry(out, name, type, number == 255 ? 0 : number);
        }
    }
    vhcore::INPUT_STREAM& stream;
    bool ok = true;
};

struct FIELD_WRITER {
    explicit FIELD_WRITER(vhcore::OUTPUT_STREAM& s) : stream(s) {}
    void text(const STRING& value) { vhcore::write_string(stream, value); }
    void byte(uint8_t value) { vhcore::write_uint8(stream, value); }
    void i16(int16_t value) { vhcore::write_int16(stream, value); }
    void i32(int32_t value) { vhcore::write_int32(stream, value); }
    void alternative_names(const ALTERNATIVE_NAME_LIST* list) {
        const size_t count = list ? std::min<size_t>(list->size(), 255) : 0;
        byte(static_cast<uint8_t>(count));
        for (size_t i = 0; i < count; ++i) {
            const ALTERNATIVE_NAME_ENTRY& name = *(*list)[i];
            text(name.name);
            i16(name.type);
            byte(static_cast<uint8_t>(name.number));
        }
    }
    vhcore::OUTPUT_STREAM& stream;
};

// The layout of every kind, for reading and writing alike.
template <class IO, class ENTRY>
void transfer_entry(IO& io, uint8_t kind, ENTRY& e, uint16_t version) {
    io.i32(e.unique_id);
    switch (kind) {
        case LANGUAGE_KIND_NATIONS:
            io.text(e.texts[0]), io.byte(e.forms[0]), io.text(e.texts[1]), io.byte(e.forms[1]);
            io.text(e.texts[2]), io.text(e.texts[3]);
            io.alternative_names(e.alternative_names);
            break;
        case LANGUAGE_KIND_CLUBS:
            io.text(e.texts[0]), io.byte(e.forms[0]), io.text(e.texts[1]), io.byte(e.forms[1]);
            io.text(e.texts[2]);
            if (version >= CLUB_DROPPED_TEXT_FIRST && version <= CLUB_DROPPED_TEXT_LAST) {
                STRING dropped;
                io.text(dropped);
            }
            if (version >= CLUB_THREE_LETTER_NAMES) io.text(e.texts[3]), io.text(e.texts[4]);
            io.byte(e.forms[2]), io.text(e.texts[5]);
            io.alternative_names(e.alternative_names);
            io.i16(e.removed_club_value);
            break;
        case LANGUAGE_KIND_COMPS:
            io.text(e.texts[0]), io.byte(e.forms[0]), io.text(e.texts[1]), io.byte(e.forms[1]), io.text(e.texts[2]);
            io.alternative_names(e.alternative_names);
            break;
        case LANGUAGE_KIND_CONTINENTS:
            io.text(e.texts[0]), io.byte(e.forms[0]), io.text(e.texts[1]), io.text(e.texts[2]);
            io.text(e.texts[3]), io.byte(e.forms[1]), io.text(e.texts[4]), io.byte(e.forms[2]);
            io.alternative_names(e.alternative_names);
            break;
        case LANGUAGE_KIND_DERBIES:
            for (size_t i = 0; i < 4; ++i) io.text(e.texts[i]);
            for (size_t i = 0; i < 4; ++i) io.byte(e.forms[i]);
            io.alternative_names(e.alternative_names);
            break;
        case LANGUAGE_KIND_STAGE_NAMES:
            for (size_t i = 0; i < 3; ++i) io.text(e.texts[i]), io.byte(e.forms[i]);
            io.alternative_names(e.alternative_names);
            break;
        case LANGUAGE_KIND_STADIUMS:
            io.text(e.texts[0]);
            if (version >= STADIUM_SECOND_NAME) io.text(e.texts[1]);
            io.byte(e.forms[0]);
            if (version >= STADIUM_SECOND_NAME) io.byte(e.forms[1]);
            io.alternative_names(e.alternative_names);
            break;
        case LANGUAGE_KIND_AWARDS:
        case LANGUAGE_KIND_INJURIES:
        case LANGUAGE_KIND_LOCAL_REGIONS:
            io.text(e.texts[0]), io.byte(e.forms[0]), io.text(e.texts[1]), io.byte(e.forms[1]);
            io.alternative_names(e.alternative_names);
            break;
        case LANGUAGE_KIND_CITIES:
        case LANGUAGE_KIND_AGREEMENTS:
            io.text(e.texts[0]), io.byte(e.forms[0]);
            io.alternative_names(e.alternative_names);
            break;
        case LANGUAGE_KIND_MEDIA_SOURCES:
            io.text(e.texts[0]), io.byte(e.forms[0]);
            break;
        case LANGUAGE_KIND_PLAYER_TYPES:
            io.byte(e.forms[0]), io.byte(e.forms[1]);
            io.alternative_names(e.alternative_names);
            break;
        case LANGUAGE_KIND_REGIONS:
            io.text(e.texts[0]);
            io.alternative_names(e.alternative_names);
            break;
        default:
            break;
    }
}

STRING shared(const STRING& text) { return vhcore::GLOBAL_STRING_CACHE::get_instance().find_or_add(text); }

// The record's list becomes a copy of the entry's (none removes it).
void replace_alternative_names(DATABASE_RECORD& record, const ALTERNATIVE_NAME_LIST* names) {
    ALTERNATIVE_NAME_LIST** holder = record.get_alternative_names();
    if (!holder) return;
    release_alternative_names(*holder);
    if (!names) return;
    for (const ALTERNATIVE_NAME_ENTRY* name : *names)
        make_alternative_name_entry(*holder, name->name, name->type, name->number);
}

template <class T>
T* record_of(DATABASE& database, int32_t type, int32_t unique_id) {
    DATABASE_TABLE_BASE* table = database.get_table(type);
    return table ? dynamic_cast<T*>(table->find_by_id(unique_id)) : nullptr;
}

constexpr int32_t NATION_SHARING_NATIONALITY = 219003;
constexpr int32_t NATION_GIVING_NATIONALITY = 145174;

void apply_nation(DATABASE& database, const LANGUAGE_NAME_ENTRY& e) {
    if (NATION* nation = record_of<NATION>(database, RECORD_TYPE_NATION, e.unique_id)) {
        nation->name = e.texts[0];
        nation->long_name_form = e.forms[0];
        nation->short_name = e.texts[1];
        nation->short_name_form = e.forms[1];
        nation->three_letter_name = e.texts[2];
        if (e.unique_id != NATION_SHARING_NATIONALITY) nation->nationality = e.texts[3];
        replace_alternative_names(*nation, e.alternative_names);
    }
    if (e.unique_id == NATION_GIVING_NATIONALITY) {
        if (NATION* other = record_of<NATION>(database, RECORD_TYPE_NATION, NATION_SHARING_NATIONALITY))
            other->nationality = e.texts[3];
    }
    DATABASE_SUMMARY::get_instance().set_nation_name(e.unique_id, e.texts[0], false);
    DATABASE_SUMMARY::get_instance().set_nation_name(e.unique_id, e.texts[2], true);
}

void apply_club(DATABASE& database, const LANGUAGE_NAME_ENTRY& e) {
    CLUB* club = record_of<CLUB>(database, RECORD_TYPE_CLUB, e.unique_id);
    if (!club) {
        const DATABASE_TABLE_BASE* clubs = database.get_table(RECORD_TYPE_CLUB);
        if (!clubs || clubs->get_count() == 0) return;
        const STRING& name = !e.texts[1].is_empty() ? e.texts[1] : e.texts[0];
        if (name.is_empty()) return;
        if (REMOVED_RECORD* marker = database.set_removed_record_name(e.unique_id, name))
            marker->removed_record_value = e.removed_club_value;
        return;
    }
    club->name = shared(e.texts[0]);
    club->long_name_form = e.forms[0];
    club->short_name = shared(e.texts[1]);
    club->short_name_form = e.forms[1];
    // The short names and the nickname live in the club's in-game parts.
    if (CLUB_IN_GAME_DATA* in_game = club->club_in_game_data.get()) {
        in_game->six_letter_name = shared(e.texts[2]);
        in_game->three_letter_name = shared(e.texts[3]);
    }
    club->nickname_form = e.forms[2];
    if (club->in_game_data) club->in_game_data->nickname = shared(e.texts[5]);
    replace_alternative_names(*club, e.alternative_names);
    DATABASE_SUMMARY::get_instance().set_club_name(e.unique_id, e.texts[1]);
}

template <class T, size_t N>
void apply_texts(T& record, const LANGUAGE_NAME_ENTRY& e, std::array<uint8_t, N>& forms) {
    for (size_t i = 0; i < record.texts.size() && i < e.texts.size(); ++i) record.texts[i] = e.texts[i];
    for (size_t i = 0; i < N; ++i) forms[i] = e.forms[i];
}

}  // namespace

bool language_selector_picks(uint8_t selector, uint8_t kind) {
    if (selector == 0 || selector == 18) return true;
    return selector >= 1 && selector <= LANGUAGE_KIND_COUNT && selector == kind;
}

int32_t language_kind_record_type(uint8_t kind) { return kind_info(kind).record_type; }

bool read_language_entry(uint8_t kind, LANGUAGE_NAME_ENTRY& entry, vhcore::INPUT_STREAM& stream, int32_t language_id,
                         uint16_t data_version) {
    FIELD_READER reader(stream);
    transfer_entry(reader, kind, entry, data_version);
    if (!reader.ok) return false;
    if (kind == LANGUAGE_KIND_NATIONS && language_id == CHINESE &&
        (entry.unique_id == 111 || entry.unique_id == 124 || entry.unique_id == 138) &&
        entry.texts[1].character_count() <= 6)
        entry.texts[2] = entry.texts[1];
    if (kind == LANGUAGE_KIND_STAGE_NAMES && language_id == KOREAN) entry.texts[1] = entry.texts[0];
    if (kind == LANGUAGE_KIND_PLAYER_TYPES && entry.unique_id >= 2000 && entry.unique_id <= 2006) {
        const uint8_t form = entry.forms[0] & 0x80 ? 127 : entry.forms[0];
        cvdate::set_weekday_grammar_form(static_cast<uint8_t>(entry.unique_id - 1999), static_cast<int8_t>(form));
    }
    return true;
}

bool write_language_entry(uint8_t kind, const LANGUAGE_NAME_ENTRY& entry, vhcore::OUTPUT_STREAM& stream,
                          uint16_t data_version) {
    FIELD_WRITER writer(stream);
    transfer_entry(writer, kind, entry, data_version);
    return stream.is_good();
}

void apply_language_entry(DATABASE& database, uint8_t kind, const LANGUAGE_NAME_ENTRY& e) {
    const int32_t id = e.unique_id;
    switch (kind) {
        case LANGUAGE_KIND_NATIONS:
            apply_nation(database, e);
            break;
        case LANGUAGE_KIND_CLUBS:
            apply_club(database, e);
            break;
        case LANGUAGE_KIND_COMPS:
            if (COMP* comp = record_of<COMP>(database, RECORD_TYPE_COMP, id)) {
                comp->name = e.texts[0];
                comp->name_gender = e.forms[0];
                comp->short_name = e.texts[1];
                comp->short_name_gender = e.forms[1];
                comp->three_letter_name = e.texts[2];
                replace_alternative_names(*comp, e.alternative_names);
            }
            break;
        case LANGUAGE_KIND_CONTINENTS:
            if (CONTINENT* continent = record_of<CONTINENT>(database, RECORD_TYPE_CONTINENT, id)) {
                apply_texts(*continent, e, continent->forms);
                replace_alternative_names(*continent, e.alternative_names);
            }
            break;
        case LANGUAGE_KIND_DERBIES:
            if (DERBY* derby = record_of<DERBY>(database, RECORD_TYPE_DERBY, id)) {
                apply_texts(*derby, e, derby->forms);
                replace_alternative_names(*derby, e.alternative_names);
            }
            break;
        case LANGUAGE_KIND_STAGE_NAMES:
            if (STAGE_NAME* stage = record_of<STAGE_NAME>(database, RECORD_TYPE_STAGE_NAME, id))
                apply_texts(*stage, e, stage->forms);
            break;
        case LANGUAGE_KIND_STADIUMS:
            if (STADIUM* stadium = record_of<STADIUM>(database, RECORD_TYPE_STADIUM, id)) {
                stadium->texts[0] = shared(e.texts[0]);
                stadium->texts[1] = shared(e.texts[1]);
                stadium->name_gender = e.forms[0];
            }
            break;
        case LANGUAGE_KIND_AWARDS:
            if (AWARD* award = record_of<AWARD>(database, RECORD_TYPE_AWARD, id)) {
                award->texts[0] = e.texts[0];
                award->name_gender = e.forms[0];
                award->texts[1] = e.texts[1];
                award->short_name_gender = e.forms[1];
            }
            break;
        case LANGUAGE_KIND_INJURIES:
            if (INJURY* injury = record_of<INJURY>(database, RECORD_TYPE_INJURY, id))
                apply_texts(*injury, e, injury->forms);
            break;
        case LANGUAGE_KIND_LOCAL_REGIONS:
            if (LOCAL_REGION* region = record_of<LOCAL_REGION>(database, RECORD_TYPE_LOCAL_REGION, id)) {
                apply_texts(*region, e, region->forms);
                replace_alternative_names(*region, e.alternative_names);
            }
            break;
        case LANGUAGE_KIND_CITIES:
            if (CITY* city = record_of<CITY>(database, RECORD_TYPE_CITY, id)) {
                city->texts[0] = shared(e.texts[0]);
                city->name_form = e.forms[0];
                replace_alternative_names(*city, e.alternative_names);
            }
            break;
        case LANGUAGE_KIND_MEDIA_SOURCES:
            if (MEDIA_SOURCE* source = record_of<MEDIA_SOURCE>(database, RECORD_TYPE_MEDIA_SOURCE, id)) {
                source->name = e.texts[0];
                source->name_form = e.forms[0];
            }
            break;
        case LANGUAGE_KIND_PLAYER_TYPES:
            if (PLAYER_TYPE* type = record_of<PLAYER_TYPE>(database, RECORD_TYPE_PLAYER_TYPE, id)) {
                type->forms[0] = e.forms[0] & 0x80 ? 127 : e.forms[0];
                type->forms[1] = e.forms[1];
                replace_alternative_names(*type, e.alternative_names);
            }
            break;
        case LANGUAGE_KIND_REGIONS:
            if (REGION* region = record_of<REGION>(database, RECORD_TYPE_REGION, id)) region->texts[0] = e.texts[0];
            break;
        case LANGUAGE_KIND_AGREEMENTS:
            if (AGREEMENT* agreement = record_of<AGREEMENT>(database, RECORD_TYPE_AGREEMENT, id)) {
                agreement->texts[0] = e.texts[0];
                agreement->name_form = e.forms[0];
            }
            break;
        default:
            break;
    }
}

STRING language_table_name(int32_t language_id, int32_t record_type) {
    return STRING::from_int32(language_id).concatenate_char('_').concatenate(STRING::from_int32(record_type));
}

bool write_language_table(vhapplication::ARCHIVE_ITEM& archive, int32_t language_id, uint8_t kind,
                          const std::vector<const LANGUAGE_NAME_ENTRY*>& entries, uint16_t data_version) {
    const vhcore::OUTPUT_STREAM_REFERENCE stream =
        create_table_file(archive, language_table_name(language_id, language_kind_record_type(kind)), data_version);
    if (!stream) return false;
    vhcore::write_int32(*stream, static_cast<int32_t>(entries.size()));
    for (const LANGUAGE_NAME_ENTRY* entry : entries)
        if (!write_language_entry(kind, *entry, *stream, data_version)) return false;
    return stream->flush() == 0 && stream->is_good();
}

// ---- the set

LANGUAGE_NAME_SET::LANGUAGE_NAME_SET(int32_t language_id)
    : person_names_(std::make_unique<PERSON_NAME_TABLE>()), language_id_(language_id) {}

const std::vector<LANGUAGE_NAME_ENTRY*>& LANGUAGE_NAME_SET::entries(uint8_t kind) const {
    return lists_[kind <= LANGUAGE_KIND_COUNT ? kind : 0];
}

bool LANGUAGE_NAME_SET::wanted(uint8_t selector, uint8_t kind, bool current) const {
    if (!language_selector_picks(selector, kind)) return false;
    return current || kind == LANGUAGE_KIND_COMPS || kind == LANGUAGE_KIND_STAGE_NAMES;
}

bool LANGUAGE_NAME_SET::read_table(const vhcore::FILE_ITEM& archive_root, uint8_t kind, bool apply) {
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    const vhcore::INPUT_STREAM_REFERENCE stream =
        vhcore::open_data_file_for_reading(header, &archive_root, language_table_name(language_id_, language_kind_record_type(kind)),
                                           vhcore::SYMBOL::intern(".dat"), 0);
    if (!stream) return false;
    return read_table_entries(*stream, kind, apply);
}

bool LANGUAGE_NAME_SET::read_table_entries(vhcore::INPUT_STREAM& stream_in, uint8_t kind, bool apply) {
    if (kind < 1 || kind > LANGUAGE_KIND_COUNT || kind == LANGUAGE_KIND_PERSON_NAMES) return false;
    DATABASE* database = DATABASE::get_instance_pointer();
    vhcore::INPUT_STREAM* stream = &stream_in;
    const uint16_t version = get_loaded_data_version();
    int32_t count = 0;
    if (vhcore::read_int32(*stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    if (count < 1) return true;
    std::vector<LANGUAGE_NAME_ENTRY*>& list = lists_[kind];
    if (apply) {
        LANGUAGE_NAME_ENTRY entry;
        for (int32_t i = 0; i < count; ++i) {
            if (!read_language_entry(kind, entry, *stream, language_id_, version)) return false;
            if (database) apply_language_entry(*database, kind, entry);
        }
        return true;
    }
    const bool merge = !list.empty();
    // The smallest entry is its id and a byte or two: bound the room by
    // what the stream can still hold.
    list.reserve(list.size() + bounded_reserve(*stream, static_cast<uint64_t>(count), 5));
    for (int32_t i = 0; i < count; ++i) {
        LANGUAGE_NAME_ENTRY* entry = new_entry(kind);
        if (!read_language_entry(kind, *entry, *stream, language_id_, version)) {
            free_entry(kind, entry);
            return false;
        }
        if (!merge) {
            list.push_back(entry);
            continue;
        }
        const auto at = std::lower_bound(list.begin(), list.end(), entry->unique_id,
                                         [](const LANGUAGE_NAME_ENTRY* held, int32_t id) { return held->unique_id < id; });
        if (at != list.end() && (*at)->unique_id == entry->unique_id) {
            free_entry(kind, *at);
            *at = entry;
        } else {
            list.insert(at, entry);
        }
    }
    return true;
}

bool LANGUAGE_NAME_SET::read_person_names(const vhcore::FILE_ITEM& archive_root, bool apply) {
    if (apply) {
        if (DATABASE* database = DATABASE::get_instance_pointer()) {
            if (!database->person_name_table) database->person_name_table = std::make_unique<PERSON_NAME_TABLE>();
            database->person_name_table->read(language_id_, archive_root);
        }
        return true;
    }
    return person_names_->read(language_id_, archive_root);
}

bool LANGUAGE_NAME_SET::read_stadium_table(int32_t language_id, const vhcore::FILE_ITEM& archive_root, bool apply) {
    const int32_t kept = language_id_;
    language_id_ = language_id;
    const bool read = read_table(archive_root, LANGUAGE_KIND_STADIUMS, apply);
    language_id_ = kept;
    return read;
}

bool LANGUAGE_NAME_SET::read_archive(const vhcore::FILE_ITEM& root, bool nation_table_empty, bool apply,
                                     bool first_group, bool second_group, uint8_t selector, bool current) {
    auto want = [&](uint8_t kind) { return wanted(selector, kind, current); };
    auto read = [&](uint8_t kind) { return !want(kind) || read_table(root, kind, apply); };
    if ((first_group || second_group) && (want(LANGUAGE_KIND_NATIONS) || want(LANGUAGE_KIND_CLUBS))) {
        bool nations_read = false;
        {
            const vhcore::STRING_STREAM_NOTIFY_SCOPE sharing;
            nations_read = read(LANGUAGE_KIND_NATIONS);
        }
        if (!nations_read || !read(LANGUAGE_KIND_CLUBS)) return false;
    }
    if (first_group) {
        for (const uint8_t kind :
             {LANGUAGE_KIND_COMPS, LANGUAGE_KIND_CITIES, LANGUAGE_KIND_LOCAL_REGIONS, LANGUAGE_KIND_CONTINENTS})
            if (!read(kind)) return false;
        if (nation_table_empty) return true;
        {
            const vhcore::STRING_STREAM_NOTIFY_SCOPE sharing;
            for (const uint8_t kind : {LANGUAGE_KIND_STAGE_NAMES, LANGUAGE_KIND_REGIONS, LANGUAGE_KIND_AGREEMENTS})
                if (!read(kind)) return false;
            if (want(LANGUAGE_KIND_PERSON_NAMES) && !read_person_names(root, apply)) return false;
        }
        if (want(LANGUAGE_KIND_STADIUMS) && !read_stadium_table(language_id_, root, apply)) return false;
    } else if (nation_table_empty) {
        return true;
    }
    if (second_group) {
        const vhcore::STRING_STREAM_NOTIFY_SCOPE sharing;
        for (const uint8_t kind : {LANGUAGE_KIND_AWARDS, LANGUAGE_KIND_MEDIA_SOURCES, LANGUAGE_KIND_PLAYER_TYPES,
                                   LANGUAGE_KIND_INJURIES, LANGUAGE_KIND_DERBIES})
            if (!read(kind)) return false;
    }
    return true;
}

void LANGUAGE_NAME_SET::apply_to_database() {
    DATABASE* database = DATABASE::get_instance_pointer();
    if (!database) return;
    for (const uint8_t kind :
         {LANGUAGE_KIND_CITIES, LANGUAGE_KIND_CLUBS, LANGUAGE_KIND_CONTINENTS, LANGUAGE_KIND_INJURIES,
          LANGUAGE_KIND_NATIONS, LANGUAGE_KIND_AWARDS, LANGUAGE_KIND_STADIUMS, LANGUAGE_KIND_STAGE_NAMES,
          LANGUAGE_KIND_COMPS, LANGUAGE_KIND_REGIONS, LANGUAGE_KIND_PLAYER_TYPES, LANGUAGE_KIND_MEDIA_SOURCES,
          LANGUAGE_KIND_LOCAL_REGIONS, LANGUAGE_KIND_DERBIES, LANGUAGE_KIND_AGREEMENTS})
        for (const LANGUAGE_NAME_ENTRY* entry : lists_[kind]) apply_language_entry(*database, kind, *entry);
    if (host().is_editor()) {
        auto copy = std::make_unique<PERSON_NAME_TABLE>();
        if (person_names_) copy->assign(*person_names_);
        database->person_name_table = std::move(copy);
    } else {
        database->person_name_table = std::move(person_names_);
    }
}

void LANGUAGE_NAME_SET::clear() {
    for (uint8_t kind = 1; kind <= LANGUAGE_KIND_COUNT; ++kind) {
        for (LANGUAGE_NAME_ENTRY* entry : lists_[kind]) free_entry(kind, entry);
        std::vector<LANGUAGE_NAME_ENTRY*>().swap(lists_[kind]);
    }
    person_names_.reset();
}

}  // namespace db
