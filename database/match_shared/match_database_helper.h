#pragma once
// The match side's only way to the database. Everything it needs to know
// about a person, team, competition, stage name, stadium, city, language,
// injury, kit or fixture name it asks through I_DATABASE_HELPERS, naming each
// thing by an opaque handle. MATCH_DATABASE_HELPER works without a database:
// each entity is a detached value (a record of four-character keys), and
// equal values are interned so that one entity always has one handle. The
// database's own helper overrides most getters and makers with live records
// and keeps the stream formats, kit operations and cache operations of this
// one. One helper serves the process (get_match_database_helper).
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "database/match_shared/entity_handles.h"
#include "database/match_shared/person_details.h"
#include "database/match_shared/tactical_roles.h"
#include "generic/core/string.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_value.h"

namespace vhcore {
class INPUT_STREAM;
class OUTPUT_STREAM;
}  // namespace vhcore

namespace vhmatchshared {

// The kind of an entity value ('type').
enum ENTITY_KIND : int32_t {
    ENTITY_PERSON = 0,
    ENTITY_COMP = 1,
    ENTITY_STAGE_NAME = 2,
    ENTITY_TEAM = 3,
    ENTITY_STADIUM = 4,
    ENTITY_CITY = 5,
    ENTITY_LANGUAGE = 6,
    ENTITY_INJURY = 7,
    ENTITY_FIXTURE_NAME = 8,
};

// Four on/off flags of a kit colour (non-zero = on). As one 32-bit value
// flag 2 fills bits 24-31, flag 1 bits 16-23, flag 0 bits 8-15 and flag 3
// bits 0-7, each byte 0xFF when on; a byte reads back on only when it is 0xFF.
struct KIT_COLOUR_FLAGS {
    uint8_t flags[4] = {0, 0, 0, 0};
};
uint32_t kit_colour_flags_to_value(const KIT_COLOUR_FLAGS& flags);
KIT_COLOUR_FLAGS kit_colour_value_to_flags(uint32_t value);

// A cached value and its place in the cache.
struct CACHED_VALUE_REFERENCE {
    vhcore::RECORD* value = nullptr;
    int32_t position = -1;
};

// All-bits-set for -1, else the 32-bit id widened without its sign.
uint64_t widen_entity_id(int32_t id);

class I_DATABASE_HELPERS {
public:
    virtual ~I_DATABASE_HELPERS() = default;

    virtual void clear_value_cache() = 0;
    virtual bool get_comp(int32_t index, int32_t unique_id, uint8_t name_type, int32_t nation_index,
                          int32_t nation_unique_id, int32_t continent_unique_id, uint8_t level,
                          const vhcore::STRING& name, const vhcore::STRING& short_name, COMP_HANDLE& out) = 0;
    virtual bool read_comp_reference(COMP_HANDLE& out, vhcore::INPUT_STREAM& stream) = 0;
    virtual bool get_injury(int16_t index, int32_t unique_id, const vhcore::STRING& name, uint8_t ccdg,
                            INJURY_HANDLE& out) = 0;
    virtual bool read_injury_reference(INJURY_HANDLE& out, vhcore::INPUT_STREAM& stream) = 0;
    virtual bool get_stage_name(int32_t index, int32_t unique_id, STAGE_NAME_HANDLE& out,
                                const vhcore::STRING& name) = 0;
    virtual bool read_stage_name_reference(STAGE_NAME_HANDLE& out, vhcore::INPUT_STREAM& stream) = 0;
    virtual bool get_default_stage_name(STAGE_NAME_HANDLE& out) = 0;
    // A person reference that leaves `out` alone unless it is read whole.
    virtual bool read_optional_value(PERSON_HANDLE& out, vhcore::INPUT_STREAM& stream) = 0;
    // Of the 64-bit ids the low 32 bits are kept.
    virtual bool get_person(int64_t index, int64_t team_index, int64_t unique_id,
                            const MATCH_PERSON_DETAILS& details, PERSON_HANDLE& out) = 0;
    virtual bool read_person_reference(PERSON_HANDLE& out, vhcore::INPUT_STREAM& stream) = 0;
    virtual bool get_stadium(int32_t index, int32_t unique_id, STADIUM_HANDLE& out, const vhcore::STRING& name) = 0;
    virtual bool read_stadium_reference(STADIUM_HANDLE& out, vhcore::INPUT_STREAM& stream) = 0;
    virtual bool get_city(int32_t index, int32_t unique_id, CITY_HANDLE& out) = 0;
    virtual bool read_city_reference(CITY_HANDLE& out, vhcore::INPUT_STREAM& stream) = 0;
    virtual bool get_language(int32_t index, int32_t unique_id, LANGUAGE_HANDLE& out) = 0;
    virtual bool read_language_reference(LANGUAGE_HANDLE& out, vhcore::INPUT_STREAM& stream) = 0;
    virtual bool get_team(int64_t index, int64_t unique_id, int8_t team_type, uint8_t is_club,
                          int32_t container_index, int32_t container_unique_id, TEAM_HANDLE& out) = 0;
    virtual bool read_team_reference(TEAM_HANDLE& out, vhcore::INPUT_STREAM& stream) = 0;
    virtual bool set_team_kit(vhcore::STRING kit_name, int32_t kit_kind, vhcore::STRING ktlo,
                              const KIT_COLOUR_FLAGS& background, const KIT_COLOUR_FLAGS& foreground,
                              const KIT_COLOUR_FLAGS& outline, uint8_t kits, TEAM_HANDLE team) = 0;
    virtual bool read_kits_reference(TEAM_HANDLE team, int32_t kit_kind, vhcore::INPUT_STREAM& stream) = 0;
    virtual bool write_comp_reference(COMP_HANDLE comp, vhcore::OUTPUT_STREAM& stream) = 0;
    virtual bool write_injury_reference(INJURY_HANDLE injury, vhcore::OUTPUT_STREAM& stream) = 0;
    virtual bool write_stage_name_reference(STAGE_NAME_HANDLE stage_name, vhcore::OUTPUT_STREAM& stream) = 0;
    virtual bool write_person_reference(PERSON_HANDLE person, vhcore::OUTPUT_STREAM& stream) = 0;
    virtual bool write_stadium_reference(STADIUM_HANDLE stadium, vhcore::OUTPUT_STREAM& stream) = 0;
    virtual bool write_team_reference(TEAM_HANDLE team, vhcore::OUTPUT_STREAM& stream) = 0;
    virtual bool write_city_reference(CITY_HANDLE city, vhcore::OUTPUT_STREAM& stream) = 0;
    virtual bool write_language_reference(LANGUAGE_HANDLE language, vhcore::OUTPUT_STREAM& stream) = 0;
    virtual bool write_kits_reference(TEAM_HANDLE team, int32_t kit_kind, vhcore::OUTPUT_STREAM& stream) = 0;
    virtual PERSON_HANDLE get_value_by_index(int64_t index) = 0;
    // Set a value's 'name' or 'ktid' (any kind of handle).
    virtual void set_value_name(void* value, const vhcore::STRING& text) = 0;
    virtual void set_kit_id(void* value, int8_t id) = 0;

    virtual vhcore::STRING get_name(INJURY_HANDLE injury) = 0;
    virtual int32_t get_index(INJURY_HANDLE injury) = 0;
    virtual int32_t get_unique_id(INJURY_HANDLE injury) = 0;
    virtual bool get_ccdg_flag(INJURY_HANDLE injury) = 0;
    virtual int32_t get_index(STAGE_NAME_HANDLE stage_name) = 0;
    virtual int32_t get_unique_id(STAGE_NAME_HANDLE stage_name) = 0;
    virtual vhcore::STRING get_name(STAGE_NAME_HANDLE stage_name) = 0;
    virtual int32_t get_index(STADIUM_HANDLE stadium) = 0;
    virtual int32_t get_unique_id(STADIUM_HANDLE stadium) = 0;
    virtual vhcore::STRING get_name(STADIUM_HANDLE stadium) = 0;
    virtual int32_t get_index(CITY_HANDLE city) = 0;
    virtual int32_t get_unique_id(CITY_HANDLE city) = 0;
    virtual int32_t get_index(LANGUAGE_HANDLE language) = 0;
    virtual int32_t get_unique_id(LANGUAGE_HANDLE language) = 0;
    virtual int32_t get_index(COMP_HANDLE comp) = 0;
    virtual int32_t get_unique_id(COMP_HANDLE comp) = 0;
    virtual int32_t get_nation_index(COMP_HANDLE comp) = 0;
    virtual int32_t get_nation_unique_id(COMP_HANDLE comp) = 0;
    virtual int32_t get_continent_unique_id(COMP_HANDLE comp) = 0;
    virtual uint8_t get_level(COMP_HANDLE comp) = 0;
    virtual uint8_t get_name_type(COMP_HANDLE comp) = 0;
    virtual vhcore::STRING get_name(COMP_HANDLE comp) = 0;
    virtual vhcore::STRING get_short_name(COMP_HANDLE comp) = 0;
    virtual bool get_fixture_name(COMP_HANDLE comp, STAGE_NAME_HANDLE main, STAGE_NAME_HANDLE subs,
                                  STAGE_NAME_HANDLE extr, COMP_HANDLE joco, FIXTURE_NAME_HANDLE& out) = 0;
    virtual COMP_HANDLE get_fixture_name_comp(FIXTURE_NAME_HANDLE fixture_name) = 0;
    virtual COMP_HANDLE get_fixture_name_joco(FIXTURE_NAME_HANDLE fixture_name) = 0;
    virtual STAGE_NAME_HANDLE get_fixture_name_main(FIXTURE_NAME_HANDLE fixture_name) = 0;
    virtual STAGE_NAME_HANDLE get_fixture_name_subs(FIXTURE_NAME_HANDLE fixture_name) = 0;
    virtual STAGE_NAME_HANDLE get_fixture_name_extr(FIXTURE_NAME_HANDLE fixture_name) = 0;
    virtual uint64_t get_person_index(PERSON_HANDLE person) = 0;
    virtual uint64_t get_person_unique_id(PERSON_HANDLE person) = 0;
    virtual uint64_t get_person_team_index(PERSON_HANDLE person) = 0;
    // Name formats: "reversed_initial", "initial_surname", "surname" (also
    // "shirt", "short"); anything else (or null) the full name.
    virtual vhcore::STRING get_person_display_name(PERSON_HANDLE person, const char* name_format) = 0;
    virtual vhcore::STRING get_first_name(PERSON_HANDLE person) = 0;
    virtual vhcore::STRING get_second_name(PERSON_HANDLE person) = 0;
    virtual vhcore::STRING get_common_name(PERSON_HANDLE person) = 0;
    virtual int32_t get_first_name_id(PERSON_HANDLE person) = 0;
    virtual int32_t get_second_name_id(PERSON_HANDLE person) = 0;
    virtual int32_t get_common_name_id(PERSON_HANDLE person) = 0;
    virtual int32_t get_ethnicity(PERSON_HANDLE person) = 0;
    virtual uint64_t get_pfla(PERSON_HANDLE person) = 0;
    // Called before a person's details are collected.
    virtual void prepare_person_data(PERSON_HANDLE person, I_DATABASE_HELPERS* helper) = 0;
    virtual int32_t get_random_id(PERSON_HANDLE person) = 0;
    virtual int64_t get_date_of_birth(PERSON_HANDLE person) = 0;
    virtual bool is_human(PERSON_HANDLE person) = 0;
    virtual bool get_pife_flag(PERSON_HANDLE person) = 0;
    virtual vhcore::STRING get_tactical_role_text(ROLE_SET roles) = 0;
    virtual int32_t get_tactical_role_grammar_form(ROLE_SET roles) = 0;
    virtual uint64_t get_team_index(TEAM_HANDLE team) = 0;
    virtual uint64_t get_team_unique_id(TEAM_HANDLE team) = 0;
    virtual int8_t get_team_type(TEAM_HANDLE team) = 0;
    virtual int32_t get_team_container_index(TEAM_HANDLE team) = 0;
    virtual int32_t get_team_container_unique_id(TEAM_HANDLE team) = 0;
    virtual bool is_club_team(TEAM_HANDLE team) = 0;
    virtual vhcore::STRING get_name(TEAM_HANDLE team) = 0;
    virtual TEAM_HANDLE find_cached_value_by_id(int32_t index) = 0;
    virtual void collect_cached_values(std::vector<CACHED_VALUE_REFERENCE>* list, int32_t kind) = 0;
    virtual void replace_cached_value(const CACHED_VALUE_REFERENCE& reference) = 0;
    virtual vhcore::STRING get_kit_name(TEAM_HANDLE team, int32_t kit_kind) = 0;
    // A record with one entry 'ktLO'.
    virtual vhcore::RECORD get_kit_ktlo(TEAM_HANDLE team) = 0;
    virtual KIT_COLOUR_FLAGS get_kit_background(TEAM_HANDLE team, int32_t kit_kind, int32_t flag) = 0;
    virtual KIT_COLOUR_FLAGS get_kit_foreground(TEAM_HANDLE team, int32_t kit_kind, int32_t flag) = 0;
    virtual KIT_COLOUR_FLAGS get_kit_outline(TEAM_HANDLE team, int32_t kit_kind, int32_t flag) = 0;
    virtual uint8_t get_kits_entry(TEAM_HANDLE team, int32_t kit_kind, int32_t flag) = 0;
    virtual int8_t get_kit_id(TEAM_HANDLE team) = 0;
};

// Handles are cached values: owned by the cache, never moved, valid until
// clear_value_cache or the helper's end. Makers and the cache operations
// take the helper's lock; getters read without it. Single-writer rule: a
// value may be changed (the setters, set_team_kit, replace_cached_value) only
// while no other thread reads that value through the getters.
class MATCH_DATABASE_HELPER : public I_DATABASE_HELPERS {
public:
    MATCH_DATABASE_HELPER();
    ~MATCH_DATABASE_HELPER() override;
    MATCH_DATABASE_HELPER(const MATCH_DATABASE_HELPER&) = delete;
    MATCH_DATABASE_HELPER& operator=(const MATCH_DATABASE_HELPER&) = delete;

    void clear_value_cache() override;
    bool get_comp(int32_t index, int32_t unique_id, uint8_t name_type, int32_t nation_index, int32_t nation_unique_id,
                  int32_t continent_unique_id, uint8_t level, const vhcore::STRING& name,
                  const vhcore::STRING& short_name, COMP_HANDLE& out) override;
    bool read_comp_reference(COMP_HANDLE& out, vhcore::INPUT_STREAM& stream) override;
    bool get_injury(int16_t index, int32_t unique_id, const vhcore::STRING& name, uint8_t ccdg,
                    INJURY_HANDLE& out) override;
    bool read_injury_reference(INJURY_HANDLE& out, vhcore::INPUT_STREAM& stream) override;
    bool get_stage_name(int32_t index, int32_t unique_id, STAGE_NAME_HANDLE& out, const vhcore::STRING& name) override;
    bool read_stage_name_reference(STAGE_NAME_HANDLE& out, vhcore::INPUT_STREAM& stream) override;
    bool get_default_stage_name(STAGE_NAME_HANDLE& out) override;
    bool read_optional_value(PERSON_HANDLE& out, vhcore::INPUT_STREAM& stream) override;
    bool get_person(int64_t index, int64_t team_index, int64_t unique_id, const MATCH_PERSON_DETAILS& details,
                    PERSON_HANDLE& out) override;
    bool read_person_reference(PERSON_HANDLE& out, vhcore::INPUT_STREAM& stream) override;
    bool get_stadium(int32_t index, int32_t unique_id, STADIUM_HANDLE& out, const vhcore::STRING& name) override;
    bool read_stadium_reference(STADIUM_HANDLE& out, vhcore::INPUT_STREAM& stream) override;
    bool get_city(int32_t index, int32_t unique_id, CITY_HANDLE& out) override;
    bool read_city_reference(CITY_HANDLE& out, vhcore::INPUT_STREAM& stream) override;
    bool get_language(int32_t index, int32_t unique_id, LANGUAGE_HANDLE& out) override;
    bool read_language_reference(LANGUAGE_HANDLE& out, vhcore::INPUT_STREAM& stream) override;
    bool get_team(int64_t index, int64_t unique_id, int8_t team_type, uint8_t is_club, int32_t container_index,
                  int32_t container_unique_id, TEAM_HANDLE& out) override;
    bool read_team_reference(TEAM_HANDLE& out, vhcore::INPUT_STREAM& stream) override;
    bool set_team_kit(vhcore::STRING kit_name, int32_t kit_kind, vhcore::STRING ktlo,
                      const KIT_COLOUR_FLAGS& background, const KIT_COLOUR_FLAGS& foreground,
                      const KIT_COLOUR_FLAGS& outline, uint8_t kits, TEAM_HANDLE team) override;
    bool read_kits_reference(TEAM_HANDLE team, int32_t kit_kind, vhcore::INPUT_STREAM& stream) override;
    bool write_comp_reference(COMP_HANDLE comp, vhcore::OUTPUT_STREAM& stream) override;
    bool write_injury_reference(INJURY_HANDLE injury, vhcore::OUTPUT_STREAM& stream) override;
    bool write_stage_name_reference(STAGE_NAME_HANDLE stage_name, vhcore::OUTPUT_STREAM& stream) override;
    bool write_person_reference(PERSON_HANDLE person, vhcore::OUTPUT_STREAM& stream) override;
    bool write_stadium_reference(STADIUM_HANDLE stadium, vhcore::OUTPUT_STREAM& stream) override;
    bool write_team_reference(TEAM_HANDLE team, vhcore::OUTPUT_STREAM& stream) override;
    bool write_city_reference(CITY_HANDLE city, vhcore::OUTPUT_STREAM& stream) override;
    bool write_language_reference(LANGUAGE_HANDLE language, vhcore::OUTPUT_STREAM& stream) override;
    bool write_kits_reference(TEAM_HANDLE team, int32_t kit_kind, vhcore::OUTPUT_STREAM& stream) override;
    PERSON_HANDLE get_value_by_index(int64_t index) override;
    void set_value_name(void* value, const vhcore::STRING& text) override;
    void set_kit_id(void* value, int8_t id) override;

    vhcore::STRING get_name(INJURY_HANDLE injury) override;
    int32_t get_index(INJURY_HANDLE injury) override;
    int32_t get_unique_id(INJURY_HANDLE injury) override;
    bool get_ccdg_flag(INJURY_HANDLE injury) override;
    int32_t get_index(STAGE_NAME_HANDLE stage_name) override;
    int32_t get_unique_id(STAGE_NAME_HANDLE stage_name) override;
    vhcore::STRING get_name(STAGE_NAME_HANDLE stage_name) override;
    int32_t get_index(STADIUM_HANDLE stadium) override;
    int32_t get_unique_id(STADIUM_HANDLE stadium) override;
    vhcore::STRING get_name(STADIUM_HANDLE stadium) override;
    int32_t get_index(CITY_HANDLE city) override;
    int32_t get_unique_id(CITY_HANDLE city) override;
    int32_t get_index(LANGUAGE_HANDLE language) override;
    int32_t get_unique_id(LANGUAGE_HANDLE language) override;
    int32_t get_index(COMP_HANDLE comp) override;
    int32_t get_unique_id(COMP_HANDLE comp) override;
    int32_t get_nation_index(COMP_HANDLE comp) override;
    int32_t get_nation_unique_id(COMP_HANDLE comp) override;
    int32_t get_continent_unique_id(COMP_HANDLE comp) override;
    uint8_t get_level(COMP_HANDLE comp) override;
    uint8_t get_name_type(COMP_HANDLE comp) override;
    vhcore::STRING get_name(COMP_HANDLE comp) override;
    vhcore::STRING get_short_name(COMP_HANDLE comp) override;
    bool get_fixture_name(COMP_HANDLE comp, STAGE_NAME_HANDLE main, STAGE_NAME_HANDLE subs, STAGE_NAME_HANDLE extr,
                          COMP_HANDLE joco, FIXTURE_NAME_HANDLE& out) override;
    COMP_HANDLE get_fixture_name_comp(FIXTURE_NAME_HANDLE fixture_name) override;
    COMP_HANDLE get_fixture_name_joco(FIXTURE_NAME_HANDLE fixture_name) override;
    STAGE_NAME_HANDLE get_fixture_name_main(FIXTURE_NAME_HANDLE fixture_name) override;
    STAGE_NAME_HANDLE get_fixture_name_subs(FIXTURE_NAME_HANDLE fixture_name) override;
    STAGE_NAME_HANDLE get_fixture_name_extr(FIXTURE_NAME_HANDLE fixture_name) override;
    uint64_t get_person_index(PERSON_HANDLE person) override;
    uint64_t get_person_unique_id(PERSON_HANDLE person) override;
    uint64_t get_person_team_index(PERSON_HANDLE person) override;
    vhcore::STRING get_person_display_name(PERSON_HANDLE person, const char* name_format) override;
    vhcore::STRING get_first_name(PERSON_HANDLE person) override;
    vhcore::STRING get_second_name(PERSON_HANDLE person) override;
    vhcore::STRING get_common_name(PERSON_HANDLE person) override;
    int32_t get_first_name_id(PERSON_HANDLE person) override;
    int32_t get_second_name_id(PERSON_HANDLE person) override;
    int32_t get_common_name_id(PERSON_HANDLE person) override;
    int32_t get_ethnicity(PERSON_HANDLE person) override;
    uint64_t get_pfla(PERSON_HANDLE person) override;
    void prepare_person_data(PERSON_HANDLE person, I_DATABASE_HELPERS* helper) override;
    int32_t get_random_id(PERSON_HANDLE person) override;
    int64_t get_date_of_birth(PERSON_HANDLE person) override;
    bool is_human(PERSON_HANDLE person) override;
    bool get_pife_flag(PERSON_HANDLE person) override;
    vhcore::STRING get_tactical_role_text(ROLE_SET roles) override;
    int32_t get_tactical_role_grammar_form(ROLE_SET roles) override;
    uint64_t get_team_index(TEAM_HANDLE team) override;
    uint64_t get_team_unique_id(TEAM_HANDLE team) override;
    int8_t get_team_type(TEAM_HANDLE team) override;
    int32_t get_team_container_index(TEAM_HANDLE team) override;
    int32_t get_team_container_unique_id(TEAM_HANDLE team) override;
    bool is_club_team(TEAM_HANDLE team) override;
    vhcore::STRING get_name(TEAM_HANDLE team) override;
    TEAM_HANDLE find_cached_value_by_id(int32_t index) override;
    void collect_cached_values(std::vector<CACHED_VALUE_REFERENCE>* list, int32_t kind) override;
    void replace_cached_value(const CACHED_VALUE_REFERENCE& reference) override;
    vhcore::STRING get_kit_name(TEAM_HANDLE team, int32_t kit_kind) override;
    vhcore::RECORD get_kit_ktlo(TEAM_HANDLE team) override;
    KIT_COLOUR_FLAGS get_kit_background(TEAM_HANDLE team, int32_t kit_kind, int32_t flag) override;
    KIT_COLOUR_FLAGS get_kit_foreground(TEAM_HANDLE team, int32_t kit_kind, int32_t flag) override;
    KIT_COLOUR_FLAGS get_kit_outline(TEAM_HANDLE team, int32_t kit_kind, int32_t flag) override;
    uint8_t get_kits_entry(TEAM_HANDLE team, int32_t kit_kind, int32_t flag) override;
    int8_t get_kit_id(TEAM_HANDLE team) override;

    // Number of cached values.
    size_t get_cache_size() const;

private:
    // Open addressing over a power-of-two table, linear probing; erasing
    // shifts later entries back, so finds never meet tombstones.
    template <class KEY>
    class FLAT_INDEX {
    public:
        int32_t* find(KEY key);
        // The value of the key, inserted with `value` when missing.
        int32_t& insert(KEY key, int32_t value);
        void erase(KEY key);
        void clear();

    private:
        struct ENTRY {
            KEY key{};
            int32_t value = 0;
            bool used = false;
        };
        size_t home(KEY key) const;
        void grow();
        std::vector<ENTRY> entries_;
        size_t count_ = 0;
    };

    struct SLOT {
        std::unique_ptr<vhcore::RECORD> value;
        uint64_t hash;
        int32_t next;  // the next position with the same hash, -1 for none
        bool hashed;
    };

    // Finds the first cached value equal to `made` or appends it; answers the
    // cached value. `made` is consumed.
    vhcore::RECORD* intern(std::unique_ptr<vhcore::RECORD> made);
    // After a change to the value at `position` (caller holds the lock).
    void rehash(size_t position);
    void index_slot(size_t position);
    void unindex_slot(size_t position);
    int32_t position_of(const vhcore::RECORD* value);

    mutable std::mutex lock_;
    std::vector<SLOT> cache_;
    // Hash of the compared keys -> first position of the chain of values
    // with that hash; chains run in cache order, so the first equal value in
    // cache order wins.
    FLAT_INDEX<uint64_t> chains_;
    // Values holding keys of unexpected kinds: always compared.
    std::vector<int32_t> unhashed_;
    FLAT_INDEX<const vhcore::RECORD*> positions_;
};

// The process-wide helper, null until the match hooks install one.
I_DATABASE_HELPERS* get_match_database_helper();
// Takes ownership; answers the helper it replaces, which the caller deletes.
I_DATABASE_HELPERS* exchange_match_database_helper(I_DATABASE_HELPERS* helper);

// Short byte list: seven one-byte entries and a count (0 to 7). In a stream
// an unsigned 32-bit count followed by that many bytes.
struct SHORT_BYTE_LIST {
    uint8_t entries[7] = {};
    uint8_t count = 0;
};
// Bytes beyond the seventh are read and dropped; a count at or above 2^27
// sets `status` 1 and changes nothing. `status` 0 is success.
void read_short_byte_list(int32_t& status, vhcore::INPUT_STREAM& stream, SHORT_BYTE_LIST& list);
// A list value of one unsigned value per entry.
void short_byte_list_to_typed_list(const SHORT_BYTE_LIST& list, vhcore::TYPED_VALUE& out);

}  // namespace vhmatchshared
