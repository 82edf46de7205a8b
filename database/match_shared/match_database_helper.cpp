#include "database/match_shared/match_database_helper.h"

#include <algorithm>
#include <atomic>
#include <type_traits>

#include "database/match_shared/entity_keys.h"
#include "database/match_shared/match_texts.h"
#include "generic/object/typed_traits.h"
#include "generic/translation/translation_manager.h"

namespace vhmatchshared {

using vhcore::FOUR_CHAR_CODE;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;

namespace {

std::atomic<I_DATABASE_HELPERS*> g_helper{nullptr};

// The keys set on a team after it is made: a team keeps its handle however
// its kits and name change.
constexpr FOUR_CHAR_CODE TEAM_IGNORED_KEYS[] = {keys::NAME,       keys::KIT_ID,         keys::KIT_NAME_2,
                                                keys::KIT_NAME_3, keys::KIT_NAME_1,     keys::KIT_KTLO,
                                                keys::KIT_BACKGROUND, keys::KIT_FOREGROUND, keys::KIT_OUTLINE,
                                                keys::KITS};

const TYPED_LIST& team_ignore_list() {
    static const TYPED_LIST* list = [] {
        TYPED_LIST* made = new TYPED_LIST();
        for (const FOUR_CHAR_CODE code : TEAM_IGNORED_KEYS) made->push_back(TYPED_VALUE(static_cast<unsigned>(code)));
        return made;
    }();
    return *list;
}

bool is_team_ignored(FOUR_CHAR_CODE code) {
    return std::find(std::begin(TEAM_IGNORED_KEYS), std::end(TEAM_IGNORED_KEYS), code) != std::end(TEAM_IGNORED_KEYS);
}

// The kind every maker stores under a key; 0 for keys no maker uses.
uint8_t expected_kind(FOUR_CHAR_CODE code) {
    using namespace keys;
    switch (code) {
    case TYPE: case INDEX: case UNIQUE_ID: case TEAM_INDEX: case ETHNICITY: case RANDOM_ID: case FIRST_NAME_ID:
    case SECOND_NAME_ID: case COMMON_NAME_ID: case NAME_TYPE: case LEVEL: case CONTINENT_UNIQUE_ID:
    case NATION_UNIQUE_ID: case NATION_INDEX: case TEAM_TYPE: case CONTAINER_INDEX: case CONTAINER_UNIQUE_ID:
    case KITS: case KIT_ID:
        return vhcore::TYPED_KIND_INT;
    case FIRST_NAME: case SECOND_NAME: case COMMON_NAME: case NAME: case SHORT_NAME: case KIT_NAME_1:
    case KIT_NAME_2: case KIT_NAME_3: case KIT_KTLO:
        return vhcore::TYPED_KIND_STRING;
    case PERSON_FLAGS:
        return vhcore::TYPED_KIND_UINT64;
    case KIT_BACKGROUND: case KIT_FOREGROUND: case KIT_OUTLINE:
        return vhcore::TYPED_KIND_UNSIGNED;
    case DATE_OF_BIRTH:
        return vhcore::TYPED_KIND_DATE_TIME;
    case IS_HUMAN: case IS_FEMALE: case IS_CLUB_TEAM: case CCDG:
        return vhcore::TYPED_KIND_BOOL;
    case FIXTURE_COMP: case FIXTURE_MAIN: case FIXTURE_SUBS: case FIXTURE_EXTR: case FIXTURE_JOCO:
        return vhcore::TYPED_KIND_POINTER;
    default:
        return 0;
    }
}

uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

uint64_t payload_hash(const TYPED_VALUE& value, uint8_t kind) {
    switch (kind) {
    case vhcore::TYPED_KIND_STRING: return value.payload_string().hash64();
    case vhcore::TYPED_KIND_BOOL: return value.get_bool() ? 1 : 0;
    case vhcore::TYPED_KIND_INT: return static_cast<uint64_t>(value.get_int());
    case vhcore::TYPED_KIND_DATE_TIME: return static_cast<uint64_t>(value.get_date_time());
    case vhcore::TYPED_KIND_UNSIGNED:
    case vhcore::TYPED_KIND_UINT64: return value.get_unsigned();
    default: return value.payload;
    }
}

// The hash of the keys a maker compares, or false when the value holds a key
// twice, a key no maker stores or a key of another kind than makers store:
// such values may equal a made value under a cross-kind comparison, so they
// are compared with every new value instead. Made values always hash.
bool compared_keys_hash(const RECORD& value, uint64_t& out) {
    const TYPED_VALUE* type = value.find_value(keys::TYPE);
    if (!type || type->get_kind() != vhcore::TYPED_KIND_INT) return false;
    const bool team = type->get_int() == ENTITY_TEAM;
    uint64_t sum = 0;
    for (const RECORD::ENTRY* e = value.begin(); e != value.end(); ++e) {
        if (team && is_team_ignored(e->code)) continue;
        if (!e->value) return false;
        const uint8_t kind = expected_kind(e->code);
        if (kind == 0 || e->value->get_kind() != kind) return false;
        for (const RECORD::ENTRY* before = value.begin(); before != e; ++before) {
            if (before->code == e->code) return false;
        }
        sum += mix(mix(e->code) ^ payload_hash(*e->value, kind));
    }
    out = sum;
    return true;
}

const RECORD* as_record(const void* handle) { return static_cast<const RECORD*>(handle); }

template <class HANDLE>
HANDLE as_handle(RECORD* value) {
    return reinterpret_cast<HANDLE>(value);
}

int32_t int_of(const void* handle, FOUR_CHAR_CODE code, int32_t null_default) {
    const RECORD* r = as_record(handle);
    return r ? static_cast<int32_t>(r->get(code).get_int()) : null_default;
}

STRING text_of(const void* handle, FOUR_CHAR_CODE code) {
    const RECORD* r = as_record(handle);
    return r ? r->get(code).get_string() : STRING();
}

bool bool_of(const void* handle, FOUR_CHAR_CODE code, bool null_default) {
    const RECORD* r = as_record(handle);
    return r ? r->get(code).get_bool() : null_default;
}

uint64_t id_of(const void* handle, FOUR_CHAR_CODE code) {
    const RECORD* r = as_record(handle);
    return r ? widen_entity_id(static_cast<int32_t>(r->get(code).get_int())) : ~uint64_t{0};
}

void* pointer_of(const void* handle, FOUR_CHAR_CODE code) {
    const RECORD* r = as_record(handle);
    if (!r) return nullptr;
    const TYPED_VALUE* value = r->find_value(code);
    return value && value->is_pointer() ? value->payload_pointer<void>() : nullptr;
}

KIT_COLOUR_FLAGS colour_of(const void* handle, FOUR_CHAR_CODE code) {
    const RECORD* r = as_record(handle);
    return kit_colour_value_to_flags(r ? static_cast<uint32_t>(r->get(code).get_unsigned()) : 0);
}

std::unique_ptr<RECORD> new_value(ENTITY_KIND kind, uint32_t capacity) {
    auto value = std::make_unique<RECORD>();
    value->reserve(capacity);
    value->add_moved(keys::TYPE, TYPED_VALUE(static_cast<int>(kind)));
    return value;
}

void add_int(RECORD& r, FOUR_CHAR_CODE code, int32_t value) { r.add_moved(code, TYPED_VALUE(static_cast<int>(value))); }
void add_text(RECORD& r, FOUR_CHAR_CODE code, const STRING& text) { r.add_moved(code, TYPED_VALUE(text)); }
void add_pointer(RECORD& r, FOUR_CHAR_CODE code, const void* p) {
    r.add_moved(code, vhcore::POINTER_TYPED_TRAITS::make_value(p));
}

FOUR_CHAR_CODE kit_name_key(int32_t kit_kind) {
    return kit_kind == 1 ? keys::KIT_NAME_2 : kit_kind == 2 ? keys::KIT_NAME_3 : keys::KIT_NAME_1;
}

}  // namespace

uint32_t kit_colour_flags_to_value(const KIT_COLOUR_FLAGS& flags) {
    auto byte = [&](int i) { return flags.flags[i] ? 0xFFu : 0u; };
    return byte(2) << 24 | byte(1) << 16 | byte(0) << 8 | byte(3);
}

KIT_COLOUR_FLAGS kit_colour_value_to_flags(uint32_t value) {
    KIT_COLOUR_FLAGS flags;
    flags.flags[2] = ((value >> 24) & 0xFF) == 0xFF;
    flags.flags[1] = ((value >> 16) & 0xFF) == 0xFF;
    flags.flags[0] = ((value >> 8) & 0xFF) == 0xFF;
    flags.flags[3] = (value & 0xFF) == 0xFF;
    return flags;
}

uint64_t widen_entity_id(int32_t id) { return id == -1 ? ~uint64_t{0} : static_cast<uint32_t>(id); }

I_DATABASE_HELPERS* get_match_database_helper() { return g_helper.load(std::memory_order_acquire); }

I_DATABASE_HELPERS* exchange_match_database_helper(I_DATABASE_HELPERS* helper) {
    return g_helper.exchange(helper, std::memory_order_acq_rel);
}

// ---------------------------------------------------------------- the index

template <class KEY>
size_t MATCH_DATABASE_HELPER::FLAT_INDEX<KEY>::home(KEY key) const {
    uint64_t bits;
    if constexpr (std::is_pointer_v<KEY>)
        bits = reinterpret_cast<uintptr_t>(key);
    else
        bits = key;
    return static_cast<size_t>(mix(bits)) & (entries_.size() - 1);
}

template <class KEY>
int32_t* MATCH_DATABASE_HELPER::FLAT_INDEX<KEY>::find(KEY key) {
    if (entries_.empty()) return nullptr;
    for (size_t i = home(key);; i = (i + 1) & (entries_.size() - 1)) {
        ENTRY& entry = entries_[i];
        if (!entry.used) return nullptr;
        if (entry.key == key) return &entry.value;
    }
}

template <class KEY>
void MATCH_DATABASE_HELPER::FLAT_INDEX<KEY>::grow() {
    std::vector<ENTRY> old(entries_.empty() ? 64 : entries_.size() * 2);
    old.swap(entries_);
    count_ = 0;
    for (const ENTRY& entry : old) {
        if (entry.used) insert(entry.key, entry.value);
    }
}

template <class KEY>
int32_t& MATCH_DATABASE_HELPER::FLAT_INDEX<KEY>::insert(KEY key, int32_t value) {
    if ((count_ + 1) * 2 > entries_.size()) grow();
    for (size_t i = home(key);; i = (i + 1) & (entries_.size() - 1)) {
        ENTRY& entry = entries_[i];
        if (entry.used && entry.key == key) return entry.value;
        if (!entry.used) {
            entry = {key, value, true};
            ++count_;
            return entry.value;
        }
    }
}

template <class KEY>
void MATCH_DATABASE_HELPER::FLAT_INDEX<KEY>::erase(KEY key) {
    if (entries_.empty()) return;
    const size_t mask = entries_.size() - 1;
    size_t i = home(key);
    while (entries_[i].used && !(entries_[i].key == key)) i = (i + 1) & mask;
    if (!entries_[i].used) return;
    // Shift back every later entry of the run that may sit at i.
    for (size_t j = (i + 1) & mask; entries_[j].used; j = (j + 1) & mask) {
        const size_t wanted = home(entries_[j].key);
        const bool movable = i <= j ? (wanted <= i || wanted > j) : (wanted <= i && wanted > j);
        if (movable) {
            entries_[i] = entries_[j];
            i = j;
        }
    }
    entries_[i] = ENTRY();
    --count_;
}

template <class KEY>
void MATCH_DATABASE_HELPER::FLAT_INDEX<KEY>::clear() {
    entries_.clear();
    count_ = 0;
}

// ---------------------------------------------------------------- the cache

MATCH_DATABASE_HELPER::MATCH_DATABASE_HELPER() { cache_.reserve(256); }

MATCH_DATABASE_HELPER::~MATCH_DATABASE_HELPER() = default;

size_t MATCH_DATABASE_HELPER::get_cache_size() const {
    std::lock_guard<std::mutex> hold(lock_);
    return cache_.size();
}

void MATCH_DATABASE_HELPER::clear_value_cache() {
    std::lock_guard<std::mutex> hold(lock_);
    cache_.clear();
    chains_.clear();
    unhashed_.clear();
    positions_.clear();
}

void MATCH_DATABASE_HELPER::index_slot(size_t position) {
    SLOT& slot = cache_[position];
    const int32_t p = static_cast<int32_t>(position);
    slot.next = -1;
    slot.hashed = compared_keys_hash(*slot.value, slot.hash);
    if (!slot.hashed) {
        unhashed_.insert(std::lower_bound(unhashed_.begin(), unhashed_.end(), p), p);
        return;
    }
    int32_t& head = chains_.insert(slot.hash, p);
    if (head == p) return;
    // Keep the chain in cache order.
    int32_t* link = &head;
    while (*link != -1 && *link < p) link = &cache_[static_cast<size_t>(*link)].next;
    slot.next = *link;
    *link = p;
}

void MATCH_DATABASE_HELPER::unindex_slot(size_t position) {
    SLOT& slot = cache_[position];
    const int32_t p = static_cast<int32_t>(position);
    if (!slot.hashed) {
        unhashed_.erase(std::lower_bound(unhashed_.begin(), unhashed_.end(), p));
        return;
    }
    int32_t* head = chains_.find(slot.hash);
    if (!head) return;
    int32_t* link = head;
    while (*link != -1 && *link != p) link = &cache_[static_cast<size_t>(*link)].next;
    if (*link == p) *link = slot.next;
    if (*head == -1) chains_.erase(slot.hash);
}

void MATCH_DATABASE_HELPER::rehash(size_t position) {
    unindex_slot(position);
    index_slot(position);
}

int32_t MATCH_DATABASE_HELPER::position_of(const RECORD* value) {
    const int32_t* position = positions_.find(value);
    return position ? *position : -1;
}

RECORD* MATCH_DATABASE_HELPER::intern(std::unique_ptr<RECORD> made) {
    const bool team = made->get(keys::TYPE).get_int() == ENTITY_TEAM;
    const TYPED_LIST& ignored = team ? team_ignore_list() : TYPED_LIST::empty_list();
    uint64_t hash = 0;
    const bool hashed = compared_keys_hash(*made, hash);

    std::lock_guard<std::mutex> hold(lock_);
    if (!hashed) {
        // Cannot happen for a made value; compare with everything.
        for (SLOT& slot : cache_) {
            if (slot.value->equals_ignoring(*made, ignored, false)) return slot.value.get();
        }
    } else {
        // Walk the chain and the unhashed values together in cache order.
        const int32_t* head = chains_.find(hash);
        int32_t chained = head ? *head : -1;
        auto u = unhashed_.begin();
        while (chained != -1 || u != unhashed_.end()) {
            int32_t position;
            if (u == unhashed_.end() || (chained != -1 && chained < *u)) {
                position = chained;
                chained = cache_[static_cast<size_t>(chained)].next;
            } else {
                position = *u++;
            }
            RECORD* cached = cache_[static_cast<size_t>(position)].value.get();
            if (cached->equals_ignoring(*made, ignored, false)) return cached;
        }
    }
    RECORD* kept = made.get();
    cache_.push_back({std::move(made), 0, -1, false});
    positions_.insert(kept, static_cast<int32_t>(cache_.size() - 1));
    index_slot(cache_.size() - 1);
    return kept;
}

PERSON_HANDLE MATCH_DATABASE_HELPER::get_value_by_index(int64_t index) {
    const int64_t wanted = static_cast<int32_t>(index);
    std::lock_guard<std::mutex> hold(lock_);
    for (const SLOT& slot : cache_) {
        const std::optional<int64_t> at = slot.value->get(keys::INDEX).try_get_int();
        if (at && *at == wanted && slot.value->get(keys::TYPE).get_int() == ENTITY_PERSON)
            return as_handle<PERSON_HANDLE>(slot.value.get());
    }
    return nullptr;
}

TEAM_HANDLE MATCH_DATABASE_HELPER::find_cached_value_by_id(int32_t index) {
    std::lock_guard<std::mutex> hold(lock_);
    for (const SLOT& slot : cache_) {
        const std::optional<int64_t> at = slot.value->get(keys::INDEX).try_get_int();
        if (at && *at == index && slot.value->get(keys::TYPE).get_int() == ENTITY_TEAM)
            return as_handle<TEAM_HANDLE>(slot.value.get());
    }
    return nullptr;
}

void MATCH_DATABASE_HELPER::collect_cached_values(std::vector<CACHED_VALUE_REFERENCE>* list, int32_t kind) {
    if (!list) return;
    list->clear();
    std::lock_guard<std::mutex> hold(lock_);
    for (size_t i = 0; i < cache_.size(); ++i) {
        if (cache_[i].value->get(keys::TYPE).get_int() == kind)
            list->push_back({cache_[i].value.get(), static_cast<int32_t>(i)});
    }
}

void MATCH_DATABASE_HELPER::replace_cached_value(const CACHED_VALUE_REFERENCE& reference) {
    if (!reference.value || reference.position < 0) return;
    std::lock_guard<std::mutex> hold(lock_);
    const size_t position = static_cast<size_t>(reference.position);
    if (position >= cache_.size()) return;
    RECORD* cached = cache_[position].value.get();
    if (cached == reference.value) return;
    cached->assign(*reference.value);
    rehash(position);
}

void MATCH_DATABASE_HELPER::set_value_name(void* value, const STRING& text) {
    if (!value) return;
    RECORD* r = static_cast<RECORD*>(value);
    std::lock_guard<std::mutex> hold(lock_);
    r->set(keys::NAME, TYPED_VALUE(text));
    const int32_t position = position_of(r);
    if (position >= 0) rehash(static_cast<size_t>(position));
}

void MATCH_DATABASE_HELPER::set_kit_id(void* value, int8_t id) {
    if (!value) return;
    RECORD* r = static_cast<RECORD*>(value);
    std::lock_guard<std::mutex> hold(lock_);
    r->set(keys::KIT_ID, TYPED_VALUE(static_cast<int>(id)));
    const int32_t position = position_of(r);
    if (position >= 0) rehash(static_cast<size_t>(position));
}

bool MATCH_DATABASE_HELPER::set_team_kit(STRING kit_name, int32_t kit_kind, STRING ktlo,
                                         const KIT_COLOUR_FLAGS& background, const KIT_COLOUR_FLAGS& foreground,
                                         const KIT_COLOUR_FLAGS& outline, uint8_t kits, TEAM_HANDLE team) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!team) return false;
    RECORD* r = reinterpret_cast<RECORD*>(team);
    r->set(kit_name_key(kit_kind), TYPED_VALUE(kit_name));
    r->set(keys::KIT_KTLO, TYPED_VALUE(ktlo));
    r->set(keys::KIT_BACKGROUND, TYPED_VALUE(kit_colour_flags_to_value(background)));
    r->set(keys::KIT_FOREGROUND, TYPED_VALUE(kit_colour_flags_to_value(foreground)));
    r->set(keys::KIT_OUTLINE, TYPED_VALUE(kit_colour_flags_to_value(outline)));
    r->set(keys::KITS, TYPED_VALUE(static_cast<int>(kits)));
    const int32_t position = position_of(r);
    if (position >= 0) rehash(static_cast<size_t>(position));
    return true;
}

// ---------------------------------------------------------------- makers

bool MATCH_DATABASE_HELPER::get_comp(int32_t index, int32_t unique_id, uint8_t name_type, int32_t nation_index,
                                     int32_t nation_unique_id, int32_t continent_unique_id, uint8_t level,
                                     const STRING& name, const STRING& short_name, COMP_HANDLE& out) {
    std::unique_ptr<RECORD> value = new_value(ENTITY_COMP, 10);
    add_int(*value, keys::INDEX, index);
    add_int(*value, keys::UNIQUE_ID, unique_id);
    add_int(*value, keys::NAME_TYPE, name_type);
    add_text(*value, keys::NAME, name);
    add_int(*value, keys::LEVEL, level);
    add_text(*value, keys::SHORT_NAME, short_name);
    add_int(*value, keys::CONTINENT_UNIQUE_ID, continent_unique_id);
    add_int(*value, keys::NATION_UNIQUE_ID, nation_unique_id);
    add_int(*value, keys::NATION_INDEX, nation_index);
    out = as_handle<COMP_HANDLE>(intern(std::move(value)));
    return true;
}

bool MATCH_DATABASE_HELPER::get_injury(int16_t index, int32_t unique_id, const STRING& name, uint8_t ccdg,
                                       INJURY_HANDLE& out) {
    std::unique_ptr<RECORD> value = new_value(ENTITY_INJURY, 5);
    add_int(*value, keys::INDEX, index);
    add_int(*value, keys::UNIQUE_ID, unique_id);
    add_text(*value, keys::NAME, name);
    value->add_moved(keys::CCDG, TYPED_VALUE(ccdg != 0));
    out = as_handle<INJURY_HANDLE>(intern(std::move(value)));
    return true;
}

bool MATCH_DATABASE_HELPER::get_stage_name(int32_t index, int32_t unique_id, STAGE_NAME_HANDLE& out,
                                           const STRING& name) {
    std::unique_ptr<RECORD> value = new_value(ENTITY_STAGE_NAME, 4);
    add_int(*value, keys::INDEX, index);
    add_int(*value, keys::UNIQUE_ID, unique_id);
    add_text(*value, keys::NAME, name);
    out = as_handle<STAGE_NAME_HANDLE>(intern(std::move(value)));
    return true;
}

bool MATCH_DATABASE_HELPER::get_default_stage_name(STAGE_NAME_HANDLE& out) {
    return get_stage_name(1000, 20, out, STRING("Final"));
}

bool MATCH_DATABASE_HELPER::get_person(int64_t index, int64_t team_index, int64_t unique_id,
                                       const MATCH_PERSON_DETAILS& details, PERSON_HANDLE& out) {
    std::unique_ptr<RECORD> value = new_value(ENTITY_PERSON, 16);
    add_int(*value, keys::INDEX, static_cast<int32_t>(index));
    add_int(*value, keys::UNIQUE_ID, static_cast<int32_t>(unique_id));
    add_int(*value, keys::TEAM_INDEX, static_cast<int32_t>(team_index));
    person_details_to_record(details, value.get());
    out = as_handle<PERSON_HANDLE>(intern(std::move(value)));
    return true;
}

bool MATCH_DATABASE_HELPER::get_stadium(int32_t index, int32_t unique_id, STADIUM_HANDLE& out, const STRING& name) {
    std::unique_ptr<RECORD> value = new_value(ENTITY_STADIUM, 4);
    add_int(*value, keys::INDEX, index);
    add_int(*value, keys::UNIQUE_ID, unique_id);
    add_text(*value, keys::NAME, name);
    out = as_handle<STADIUM_HANDLE>(intern(std::move(value)));
    return true;
}

bool MATCH_DATABASE_HELPER::get_city(int32_t index, int32_t unique_id, CITY_HANDLE& out) {
    std::unique_ptr<RECORD> value = new_value(ENTITY_CITY, 4);
    add_int(*value, keys::INDEX, index);
    add_int(*value, keys::UNIQUE_ID, unique_id);
    static const STRING unknown("Unknown City");
    add_text(*value, keys::NAME, unknown);
    out = as_handle<CITY_HANDLE>(intern(std::move(value)));
    return true;
}

bool MATCH_DATABASE_HELPER::get_language(int32_t index, int32_t unique_id, LANGUAGE_HANDLE& out) {
    std::unique_ptr<RECORD> value = new_value(ENTITY_LANGUAGE, 3);
    add_int(*value, keys::INDEX, index);
    add_int(*value, keys::UNIQUE_ID, unique_id);
    out = as_handle<LANGUAGE_HANDLE>(intern(std::move(value)));
    return true;
}

bool MATCH_DATABASE_HELPER::get_team(int64_t index, int64_t unique_id, int8_t team_type, uint8_t is_club,
                                     int32_t container_index, int32_t container_unique_id, TEAM_HANDLE& out) {
    std::unique_ptr<RECORD> value = new_value(ENTITY_TEAM, 16);
    add_int(*value, keys::INDEX, static_cast<int32_t>(index));
    add_int(*value, keys::UNIQUE_ID, static_cast<int32_t>(unique_id));
    add_int(*value, keys::TEAM_TYPE, team_type);
    value->add_moved(keys::IS_CLUB_TEAM, TYPED_VALUE(is_club != 0));
    add_int(*value, keys::CONTAINER_INDEX, container_index);
    add_int(*value, keys::CONTAINER_UNIQUE_ID, container_unique_id);
    out = as_handle<TEAM_HANDLE>(intern(std::move(value)));
    return true;
}

bool MATCH_DATABASE_HELPER::get_fixture_name(COMP_HANDLE comp, STAGE_NAME_HANDLE main, STAGE_NAME_HANDLE subs,
                                             STAGE_NAME_HANDLE extr, COMP_HANDLE joco, FIXTURE_NAME_HANDLE& out) {
    std::unique_ptr<RECORD> value = new_value(ENTITY_FIXTURE_NAME, 6);
    add_pointer(*value, keys::FIXTURE_COMP, comp);
    add_pointer(*value, keys::FIXTURE_MAIN, main);
    add_pointer(*value, keys::FIXTURE_SUBS, subs);
    add_pointer(*value, keys::FIXTURE_EXTR, extr);
    add_pointer(*value, keys::FIXTURE_JOCO, joco);
    out = as_handle<FIXTURE_NAME_HANDLE>(intern(std::move(value)));
    return true;
}

// ---------------------------------------------------------------- getters

STRING MATCH_DATABASE_HELPER::get_name(INJURY_HANDLE injury) { return text_of(injury, keys::NAME); }
int32_t MATCH_DATABASE_HELPER::get_index(INJURY_HANDLE injury) { return int_of(injury, keys::INDEX, -1); }
int32_t MATCH_DATABASE_HELPER::get_unique_id(INJURY_HANDLE injury) { return int_of(injury, keys::UNIQUE_ID, -1); }
bool MATCH_DATABASE_HELPER::get_ccdg_flag(INJURY_HANDLE injury) { return bool_of(injury, keys::CCDG, true); }
int32_t MATCH_DATABASE_HELPER::get_index(STAGE_NAME_HANDLE stage_name) { return int_of(stage_name, keys::INDEX, -1); }
int32_t MATCH_DATABASE_HELPER::get_unique_id(STAGE_NAME_HANDLE stage_name) {
    return int_of(stage_name, keys::UNIQUE_ID, -1);
}
STRING MATCH_DATABASE_HELPER::get_name(STAGE_NAME_HANDLE stage_name) { return text_of(stage_name, keys::NAME); }
int32_t MATCH_DATABASE_HELPER::get_index(STADIUM_HANDLE stadium) { return int_of(stadium, keys::INDEX, -1); }
int32_t MATCH_DATABASE_HELPER::get_unique_id(STADIUM_HANDLE stadium) { return int_of(stadium, keys::UNIQUE_ID, -1); }
STRING MATCH_DATABASE_HELPER::get_name(STADIUM_HANDLE stadium) { return text_of(stadium, keys::NAME); }
int32_t MATCH_DATABASE_HELPER::get_index(CITY_HANDLE city) { return int_of(city, keys::INDEX, -1); }
int32_t MATCH_DATABASE_HELPER::get_unique_id(CITY_HANDLE city) { return int_of(city, keys::UNIQUE_ID, -1); }
int32_t MATCH_DATABASE_HELPER::get_index(LANGUAGE_HANDLE language) { return int_of(language, keys::INDEX, -1); }
int32_t MATCH_DATABASE_HELPER::get_unique_id(LANGUAGE_HANDLE language) {
    return int_of(language, keys::UNIQUE_ID, -1);
}
int32_t MATCH_DATABASE_HELPER::get_index(COMP_HANDLE comp) { return int_of(comp, keys::INDEX, -1); }
int32_t MATCH_DATABASE_HELPER::get_unique_id(COMP_HANDLE comp) { return int_of(comp, keys::UNIQUE_ID, -1); }
int32_t MATCH_DATABASE_HELPER::get_nation_index(COMP_HANDLE comp) { return int_of(comp, keys::NATION_INDEX, -1); }
int32_t MATCH_DATABASE_HELPER::get_nation_unique_id(COMP_HANDLE comp) {
    return int_of(comp, keys::NATION_UNIQUE_ID, -1);
}
int32_t MATCH_DATABASE_HELPER::get_continent_unique_id(COMP_HANDLE comp) {
    return int_of(comp, keys::CONTINENT_UNIQUE_ID, -1);
}
uint8_t MATCH_DATABASE_HELPER::get_level(COMP_HANDLE comp) {
    return static_cast<uint8_t>(int_of(comp, keys::LEVEL, -1));
}
uint8_t MATCH_DATABASE_HELPER::get_name_type(COMP_HANDLE comp) {
    return static_cast<uint8_t>(int_of(comp, keys::NAME_TYPE, -1));
}
STRING MATCH_DATABASE_HELPER::get_name(COMP_HANDLE comp) { return text_of(comp, keys::NAME); }
STRING MATCH_DATABASE_HELPER::get_short_name(COMP_HANDLE comp) { return text_of(comp, keys::SHORT_NAME); }

COMP_HANDLE MATCH_DATABASE_HELPER::get_fixture_name_comp(FIXTURE_NAME_HANDLE fixture_name) {
    return static_cast<COMP_HANDLE>(pointer_of(fixture_name, keys::FIXTURE_COMP));
}
COMP_HANDLE MATCH_DATABASE_HELPER::get_fixture_name_joco(FIXTURE_NAME_HANDLE fixture_name) {
    return static_cast<COMP_HANDLE>(pointer_of(fixture_name, keys::FIXTURE_JOCO));
}
STAGE_NAME_HANDLE MATCH_DATABASE_HELPER::get_fixture_name_main(FIXTURE_NAME_HANDLE fixture_name) {
    return static_cast<STAGE_NAME_HANDLE>(pointer_of(fixture_name, keys::FIXTURE_MAIN));
}
STAGE_NAME_HANDLE MATCH_DATABASE_HELPER::get_fixture_name_subs(FIXTURE_NAME_HANDLE fixture_name) {
    return static_cast<STAGE_NAME_HANDLE>(pointer_of(fixture_name, keys::FIXTURE_SUBS));
}
STAGE_NAME_HANDLE MATCH_DATABASE_HELPER::get_fixture_name_extr(FIXTURE_NAME_HANDLE fixture_name) {
    return static_cast<STAGE_NAME_HANDLE>(pointer_of(fixture_name, keys::FIXTURE_EXTR));
}

uint64_t MATCH_DATABASE_HELPER::get_person_index(PERSON_HANDLE person) { return id_of(person, keys::INDEX); }
uint64_t MATCH_DATABASE_HELPER::get_person_unique_id(PERSON_HANDLE person) { return id_of(person, keys::UNIQUE_ID); }
uint64_t MATCH_DATABASE_HELPER::get_person_team_index(PERSON_HANDLE person) {
    return id_of(person, keys::TEAM_INDEX);
}

STRING MATCH_DATABASE_HELPER::get_person_display_name(PERSON_HANDLE person, const char* name_format) {
    const STRING first = get_first_name(person);
    const STRING second = get_second_name(person);
    const STRING common = get_common_name(person);
    if (!common.is_empty()) return common;

    const STRING format(name_format);
    auto has = [&](const char* word) { return format.find_literal(vhcore::STRING_LITERAL(word), 0, 0) >= 0; };
    const STRING fallback = second.is_empty() ? first : second;
    const bool translated = vhtranslation::TRANSLATION_MANAGER::exists();
    auto render = [](const char* template_text, const STRING& one, const STRING& two) {
        vhtranslation::TRANSLATION translation =
            vhtranslation::TRANSLATION_MANAGER::make_translation(STRING(template_text));
        bind_string_argument(translation, 1, one);
        bind_string_argument(translation, 2, two);
        return translation.get_string(false);
    };

    if (has("reversed_initial") || has("initial_surname")) {
        if (first.is_empty() || second.is_empty()) return fallback;
        STRING initial;
        initial.assign_code_point(first.first_code_point());
        if (has("reversed_initial"))
            return translated ? render("[%string#1], [%string#2]", second, initial)
                              : second.concatenate_literal(", ").concatenate(initial);
        return translated ? render("[%string#1]. [%string#2]", initial, second)
                          : initial.concatenate_literal(". ").concatenate(second);
    }
    if (has("shirt") || has("surname") || has("short")) return fallback;
    if (first.is_empty() || second.is_empty()) return fallback;
    return translated ? render("[%string#1] [%string#2]", first, second)
                      : first.concatenate_literal(" ").concatenate(second);
}

STRING MATCH_DATABASE_HELPER::get_first_name(PERSON_HANDLE person) { return text_of(person, keys::FIRST_NAME); }
STRING MATCH_DATABASE_HELPER::get_second_name(PERSON_HANDLE person) { return text_of(person, keys::SECOND_NAME); }
STRING MATCH_DATABASE_HELPER::get_common_name(PERSON_HANDLE person) { return text_of(person, keys::COMMON_NAME); }
int32_t MATCH_DATABASE_HELPER::get_first_name_id(PERSON_HANDLE person) {
    return int_of(person, keys::FIRST_NAME_ID, -1);
}
int32_t MATCH_DATABASE_HELPER::get_second_name_id(PERSON_HANDLE person) {
    return int_of(person, keys::SECOND_NAME_ID, -1);
}
int32_t MATCH_DATABASE_HELPER::get_common_name_id(PERSON_HANDLE person) {
    return int_of(person, keys::COMMON_NAME_ID, -1);
}
int32_t MATCH_DATABASE_HELPER::get_ethnicity(PERSON_HANDLE person) { return int_of(person, keys::ETHNICITY, -1); }
uint64_t MATCH_DATABASE_HELPER::get_pfla(PERSON_HANDLE person) {
    const RECORD* r = as_record(person);
    return r ? r->get(keys::PERSON_FLAGS).get_unsigned() : 0;
}
void MATCH_DATABASE_HELPER::prepare_person_data(PERSON_HANDLE, I_DATABASE_HELPERS*) {}
int32_t MATCH_DATABASE_HELPER::get_random_id(PERSON_HANDLE person) { return int_of(person, keys::RANDOM_ID, -1); }
int64_t MATCH_DATABASE_HELPER::get_date_of_birth(PERSON_HANDLE person) {
    const RECORD* r = as_record(person);
    return r ? r->get(keys::DATE_OF_BIRTH).get_date_time() : 0;
}
bool MATCH_DATABASE_HELPER::is_human(PERSON_HANDLE person) { return bool_of(person, keys::IS_HUMAN, false); }
bool MATCH_DATABASE_HELPER::get_pife_flag(PERSON_HANDLE person) { return bool_of(person, keys::IS_FEMALE, false); }

STRING MATCH_DATABASE_HELPER::get_tactical_role_text(ROLE_SET roles) {
    STRING text;
    if (!get_tactical_role_name(roles, text, false)) get_tactical_duty_name(roles, text, STRING(), 0);
    return text;
}

int32_t MATCH_DATABASE_HELPER::get_tactical_role_grammar_form(ROLE_SET) { return 127; }

uint64_t MATCH_DATABASE_HELPER::get_team_index(TEAM_HANDLE team) { return id_of(team, keys::INDEX); }
uint64_t MATCH_DATABASE_HELPER::get_team_unique_id(TEAM_HANDLE team) { return id_of(team, keys::UNIQUE_ID); }
int8_t MATCH_DATABASE_HELPER::get_team_type(TEAM_HANDLE team) {
    return static_cast<int8_t>(int_of(team, keys::TEAM_TYPE, -1));
}
int32_t MATCH_DATABASE_HELPER::get_team_container_index(TEAM_HANDLE team) {
    return int_of(team, keys::CONTAINER_INDEX, -1);
}
int32_t MATCH_DATABASE_HELPER::get_team_container_unique_id(TEAM_HANDLE team) {
    return int_of(team, keys::CONTAINER_UNIQUE_ID, -1);
}

bool MATCH_DATABASE_HELPER::is_club_team(TEAM_HANDLE team) {
    const RECORD* r = as_record(team);
    if (!r) return true;
    // The null value of a missing key converts to a valid 0: false.
    const std::optional<int64_t> flag = r->get(keys::IS_CLUB_TEAM).try_get_int();
    return !flag || *flag != 0;
}

STRING MATCH_DATABASE_HELPER::get_name(TEAM_HANDLE team) { return text_of(team, keys::NAME); }

STRING MATCH_DATABASE_HELPER::get_kit_name(TEAM_HANDLE team, int32_t kit_kind) {
    return text_of(team, kit_name_key(kit_kind));
}

RECORD MATCH_DATABASE_HELPER::get_kit_ktlo(TEAM_HANDLE team) {
    return RECORD(keys::KIT_KTLO, TYPED_VALUE(text_of(team, keys::KIT_KTLO)));
}

KIT_COLOUR_FLAGS MATCH_DATABASE_HELPER::get_kit_background(TEAM_HANDLE team, int32_t, int32_t) {
    return colour_of(team, keys::KIT_BACKGROUND);
}
KIT_COLOUR_FLAGS MATCH_DATABASE_HELPER::get_kit_foreground(TEAM_HANDLE team, int32_t, int32_t) {
    return colour_of(team, keys::KIT_FOREGROUND);
}
KIT_COLOUR_FLAGS MATCH_DATABASE_HELPER::get_kit_outline(TEAM_HANDLE team, int32_t, int32_t) {
    return colour_of(team, keys::KIT_OUTLINE);
}
uint8_t MATCH_DATABASE_HELPER::get_kits_entry(TEAM_HANDLE team, int32_t, int32_t) {
    return static_cast<uint8_t>(int_of(team, keys::KITS, 1));
}
int8_t MATCH_DATABASE_HELPER::get_kit_id(TEAM_HANDLE team) { return static_cast<int8_t>(int_of(team, keys::KIT_ID, -3)); }

}  // namespace vhmatchshared
