#include "database/match_shared/team_talks.h"

#include <algorithm>

#include "database/match_shared/person_details.h"
#include "database/match_shared/stream_fields.h"

namespace vhmatchshared {

VHMATCHSHARED_POOLED_DEFINITIONS(PLAYER_TEAM_TALK_ENTRY, "PLAYER_TEAM_TALK_ENTRY", 2048)
VHMATCHSHARED_POOLED_DEFINITIONS(TEAM_TALK_CONTEXTS, "TEAM_TALK", 256)

TEAM_TALK_CONTEXTS::TEAM_TALK_CONTEXTS(const TEAM_TALK_CONTEXTS& other)
    : context_first(other.context_first),
      context_second(other.context_second),
      context_value(other.context_value),
      context_flag(other.context_flag),
      groups(other.groups),
      kind(other.kind),
      talk_time(other.talk_time),
      value_a(other.value_a),
      value_b(other.value_b),
      legacy_code(other.legacy_code),
      code(other.code),
      flag(other.flag),
      version(other.version) {
    std::copy(std::begin(other.ids_a), std::end(other.ids_a), ids_a);
    std::copy(std::begin(other.ids_b), std::end(other.ids_b), ids_b);
    entries.reserve(other.entries.size());
    for (const PLAYER_TEAM_TALK_ENTRY* entry : other.entries)
        entries.push_back(entry ? new PLAYER_TEAM_TALK_ENTRY(*entry) : nullptr);
}

TEAM_TALK_CONTEXTS::~TEAM_TALK_CONTEXTS() {
    for (PLAYER_TEAM_TALK_ENTRY* entry : entries) free_player_team_talk_entry(entry);
}

void free_team_talk(TEAM_TALK_CONTEXTS* talk) { delete talk; }

void free_player_team_talk_entry(PLAYER_TEAM_TALK_ENTRY* entry) { delete entry; }

void destroy_team_talks(TEAM_TALK_LIST& list) {
    for (TEAM_TALK_CONTEXTS* talk : list) free_team_talk(talk);
    list.clear();
}

void copy_team_talks(TEAM_TALK_LIST& target, const TEAM_TALK_LIST& source, size_t count) {
    destroy_team_talks(target);
    const size_t n = std::min(count, source.size());
    for (size_t i = 0; i < n; ++i) {
        if (source[i]) target.push_back(new TEAM_TALK_CONTEXTS(*source[i]));
    }
}

}  // namespace vhmatchshared

namespace vhmatchshared {

using vhcore::INPUT_STREAM;
using vhcore::OUTPUT_STREAM;

bool TEAM_TALK_CONTEXTS::write_contexts(OUTPUT_STREAM& stream) const {
    vhcore::write_uint8(stream, 1);
    vhcore::write_uint64(stream, context_first);
    vhcore::write_uint64(stream, context_second);
    vhcore::write_uint32(stream, context_value);
    vhcore::write_uint8(stream, context_flag);
    return stream.is_good();
}

bool TEAM_TALK_CONTEXTS::read_contexts(INPUT_STREAM& stream) {
    uint8_t version = 0;
    vhcore::read_uint8(stream, version);
    vhcore::read_uint64(stream, context_first);
    vhcore::read_uint64(stream, context_second);
    vhcore::read_uint32(stream, context_value);
    vhcore::read_uint8(stream, context_flag);
    return stream.is_good();
}

bool write_team_talk(const TEAM_TALK_CONTEXTS& talk, OUTPUT_STREAM& stream, uint8_t given_version) {
    using namespace stream_fields;
    const uint8_t v = given_version ? given_version : talk.version;
    const size_t entries = static_cast<size_t>(
        std::count_if(talk.entries.begin(), talk.entries.end(), [](const PLAYER_TEAM_TALK_ENTRY* e) { return e; }));
    // The count is one byte: a longer list cannot be written truthfully.
    if (entries > 255) return false;
    put(stream, v);
    put(stream, static_cast<uint8_t>(entries));
    for (const PLAYER_TEAM_TALK_ENTRY* entry : talk.entries) {
        if (!entry) continue;
        put_id64(stream, entry->entry_id);
        put(stream, entry->value_1);
        put(stream, entry->value_2);
        put(stream, entry->value_3);
        if (v >= 7)
            put(stream, entry->value_e);
        else
            put(stream, static_cast<uint32_t>(entry->value_e));
        if (v >= 6) put(stream, entry->value_c);
        if (v >= 5) {
            put_id64(stream, entry->second_id);
            put(stream, entry->value_d);
        }
        put(stream, v >= 4 ? entry->new_byte : entry->old_byte);
        put<uint8_t>(stream, 2);
        put(stream, entry->third_id);
        put(stream, entry->byte_f);
        put(stream, entry->byte_g);
        if (!stream.is_good()) return false;
    }
    put(stream, milliseconds_to_minutes(talk.talk_time));
    if (!stream.is_good()) return false;
    for (const uint64_t id : talk.ids_b) {
        put_id64(stream, id);
        if (!stream.is_good()) return false;
    }
    put(stream, talk.flag);
    put(stream, talk.value_a);
    put<uint8_t>(stream, 1);
    for (const uint64_t id : talk.ids_a) {
        put_id64(stream, id);
        if (!stream.is_good()) return false;
    }
    put(stream, talk.kind);
    put(stream, static_cast<uint32_t>(talk.groups.size()));
    for (const auto& [key, values] : talk.groups) {
        put(stream, key);
        put(stream, static_cast<uint32_t>(values.size()));
        for (const uint32_t value : values) put(stream, value);
    }
    put(stream, v <= 3 ? talk.legacy_code : talk.code);
    put(stream, talk.value_b);
    if (v <= 2) {
        put(stream, talk.context_first);
        put(stream, talk.context_value);
        put(stream, talk.context_second);
        if (v == 2) put(stream, talk.context_flag);
    } else if (!talk.write_contexts(stream)) {
        return false;
    }
    return stream.is_good();
}

bool read_team_talk(TEAM_TALK_CONTEXTS& talk, INPUT_STREAM& stream) {
    using namespace stream_fields;
    uint8_t v = 0, entries = 0;
    get(stream, v);
    get(stream, entries);
    if (!stream.is_good()) return false;
    talk.version = v;
    for (uint32_t i = 0; i < entries; ++i) {
        auto* entry = new PLAYER_TEAM_TALK_ENTRY();
        talk.entries.push_back(entry);
        get_id64(stream, entry->entry_id);
        get(stream, entry->value_1);
        get(stream, entry->value_2);
        get(stream, entry->value_3);
        if (v >= 7) {
            get(stream, entry->value_e);
        } else {
            uint32_t low = 0;
            get(stream, low);
            entry->value_e = low;
        }
        if (v >= 6) get(stream, entry->value_c);
        if (v >= 5) {
            get_id64(stream, entry->second_id);
            get(stream, entry->value_d);
        }
        get(stream, v >= 4 ? entry->new_byte : entry->old_byte);
        uint8_t tag = 0;
        get(stream, tag);
        get(stream, entry->third_id);
        get(stream, entry->byte_f);
        get(stream, entry->byte_g);
        if (!stream.is_good()) return false;
    }
    int32_t minutes = 0;
    get(stream, minutes);
    if (!stream.is_good()) return false;
    talk.talk_time = int64_t{minutes} * 60'000;
    for (uint64_t& id : talk.ids_b) get_id64(stream, id);
    get(stream, talk.flag);
    get(stream, talk.value_a);
    uint8_t details_version = 0;
    get(stream, details_version);
    for (uint64_t& id : talk.ids_a) get_id64(stream, id);
    get(stream, talk.kind);
    uint32_t keys = 0;
    get(stream, keys);
    if (!stream.is_good()) return false;
    for (uint32_t k = 0; k < keys; ++k) {
        uint8_t key = 0;
        uint32_t count = 0;
        get(stream, key);
        get(stream, count);
        if (!stream.is_good()) return false;
        std::vector<uint32_t>& values = talk.groups[key];
        values.clear();
        for (uint32_t n = 0; n < count; ++n) {
            uint32_t value = 0;
            get(stream, value);
            if (!stream.is_good()) return false;
            values.push_back(value);
        }
    }
    get(stream, v <= 3 ? talk.legacy_code : talk.code);
    get(stream, talk.value_b);
    if (v <= 2) {
        get(stream, talk.context_first);
        get(stream, talk.context_value);
        get(stream, talk.context_second);
        if (v == 2) get(stream, talk.context_flag);
        return stream.is_good();
    }
    return talk.read_contexts(stream);
}

}  // namespace vhmatchshared
