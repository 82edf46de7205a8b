#pragma once
// Person records: the person table's class and the person classes that exist
// so far. Scaffolds: each streams only the record header until the person
// classes get their full form.
#include <array>
#include <cstdint>
#include <memory>

#include "database/records/database_record.h"
#include "database/records/record_field.h"
#include "database/records/record_pool.h"
#include "generic/core/string.h"

namespace db {

class ACTUAL_PLAYER;
class HUMAN_PART;
class PERSON;
struct PERSON_NAME;

// The roles a person may play, each answered by a part of the person.
enum PERSON_PART_KIND : uint8_t {
    PERSON_PART_ACTUAL_PERSON = 0,
    PERSON_PART_PLAYER,
    PERSON_PART_NON_PLAYER,
    PERSON_PART_JOURNALIST,
    PERSON_PART_OFFICIAL,
    PERSON_PART_SUPPORT_STAFF,
    PERSON_PART_AGENT,
    PERSON_PART_KIND_COUNT
};

// A role part of a person; records refer to it where they mean the role.
class PERSON_PART {
public:
    virtual ~PERSON_PART();
    virtual PERSON* get_person() = 0;
};

// Bits of a person's flags word.
// A change file added to the person's playing history: his entries are the
// database's history records, no longer only those of the history file.
inline constexpr uint64_t PERSON_FLAG_CHANGED_PLAYING_HISTORY = uint64_t{1} << 3;
// Set on every person a stored reference resolved to: a person to keep.
inline constexpr uint64_t PERSON_FLAG_REFERENCED = uint64_t{1} << 22;
// A person of a substitute person table that a reference may take.
inline constexpr uint64_t PERSON_FLAG_SUBSTITUTE_TAKEN = uint64_t{1} << 26;
// The person's playing (non-playing) history index came from a test save:
// his history of that kind is in the working copy rebuilt from the save.
inline constexpr uint64_t PERSON_FLAG_SAVED_PLAYING_HISTORY = uint64_t{1} << 19;
inline constexpr uint64_t PERSON_FLAG_SAVED_NON_PLAYING_HISTORY = uint64_t{1} << 20;
// A retired person whose history pairs the database keeps in its pair lists.
inline constexpr uint64_t PERSON_FLAG_RETIRED_HISTORY = uint64_t{1} << 27;
// Bits 29-31: the kind of a generated common name (1, 2 or 3; 0 none).
inline constexpr int PERSON_COMMON_NAME_KIND_SHIFT = 29;
inline constexpr uint64_t PERSON_FLAG_COMMON_NAME_KINDS = uint64_t{7} << PERSON_COMMON_NAME_KIND_SHIFT;

// What a real person has beyond his record: where his histories start in
// the history list files, and where he was born.
struct ACTUAL_PERSON_BASE {
    int32_t playing_history_index = -1;      // -1: not known
    int32_t non_playing_history_index = -1;  // -1: not known
    DATABASE_RECORD* birth_place = nullptr;  // a city
};

// The class of the person table. Its record part is a virtual base, shared
// by the parts a player is made of.
class PERSON : public virtual DATABASE_RECORD {
public:
    bool is_person() const override { return true; }
    int32_t get_record_type() const override { return RECORD_TYPE_PERSON; }

    // The part for a role; none when the person does not play it.
    virtual PERSON_PART* get_part(PERSON_PART_KIND kind) {
        (void)kind;
        return nullptr;
    }
    // Whether the person stands in for a player whose full record is not
    // complete (a player without attributes is never put in a table slot).
    virtual bool lacks_player_attributes() const { return false; }
    // The club of the person's contract and the team he plays for; none in
    // the scaffolds.
    virtual DATABASE_RECORD* get_contract_club() const { return nullptr; }
    virtual DATABASE_RECORD* get_current_team() const { return nullptr; }

    // The human part of a human manager; none for everyone else.
    virtual HUMAN_PART* get_human_part() const { return nullptr; }
    virtual const ACTUAL_PLAYER* get_player_part() const { return nullptr; }
    // Only virtual players answer true; filtered searches leave them out.
    virtual bool is_virtual_player() const { return false; }
    // The current reputation of the staff part ('Pcrp'); false without one.
    virtual bool get_staff_reputation(int32_t& reputation) const {
        (void)reputation;
        return false;
    }

    // The real-person part; none for basic, client and retired persons.
    virtual ACTUAL_PERSON_BASE* get_actual_person_base() { return nullptr; }
    const ACTUAL_PERSON_BASE* get_actual_person_base() const {
        return const_cast<PERSON*>(this)->get_actual_person_base();
    }
    virtual bool is_retired_person() const { return false; }
    // The person's job code; 0 in the scaffolds.
    virtual uint8_t get_job_code() const { return 0; }
    // The description of the person's picture; none in the scaffolds.
    virtual bool get_picture_description(vhcore::STRING& out) const {
        (void)out;
        return false;
    }
    // A generated common name and its kind (0-3, kept in flag bits 29-31);
    // only real persons keep one.
    void set_generated_common_name(PERSON_NAME* entry, uint8_t kind);

    uint64_t flags_word = 0;
    DATABASE_RECORD* nation = nullptr;  // 'Pnti'
    DATABASE_RECORD* second_nation = nullptr;
    // Entries of the database's person-name lists (not owned).
    PERSON_NAME* first_name = nullptr;
    PERSON_NAME* second_name = nullptr;
    PERSON_NAME* common_name = nullptr;
};

// The person record of a class byte (1 non-player, 2 player, 5 retired
// person with name texts, 17 basic person ...); none for an unknown byte.
PERSON* create_person(uint8_t kind);

// A person known by name only. Flag byte bits 0-2: kept in the game; bit 3:
// removed.
class BASIC_PERSON final : public RECORD_CLASS<BASIC_PERSON, PERSON> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "BASIC_PERSON",
                                            .first_page = 25000,
                                            .later_pages = 10000,
                                            .frees_pages_when_empty = true,
                                            .record_type = RECORD_TYPE_PERSON,
                                            .class_byte = 17};
    static constexpr uint8_t KEPT_MASK = 0x07;
    static constexpr uint8_t REMOVED = 0x08;
    // Bit 1 of the state byte: a full person that replaces it may be taken
    // from a substitute table.
    static constexpr uint8_t STATE_SUBSTITUTE = 0x02;

    uint8_t flags = 0;
    uint8_t state = 0;
    uint8_t person_kind = 0;  // the kind byte it was made with
    uint16_t current_ability = 0;  // 'PCAB'
};

// What a player has beyond his person: the attribute record.
struct PLAYER_ATTRIBUTES {};

// A player: his actual-person part and his player part are the record itself.
class ACTUAL_PLAYER final : public RECORD_CLASS<ACTUAL_PLAYER, PERSON>,
                            public PERSON_PART,
                            public ACTUAL_PERSON_BASE {
public:
    static constexpr RECORD_CLASS_SPEC spec{.record_type = RECORD_TYPE_PERSON, .class_byte = 2};
    // Bit 0 of the national-team status: named a national-team player.
    static constexpr uint8_t NATIONAL_TEAM_PLAYER = 0x01;

    ACTUAL_PERSON_BASE* get_actual_person_base() override { return this; }
    const ACTUAL_PLAYER* get_player_part() const override { return this; }
    PERSON_PART* get_part(PERSON_PART_KIND kind) override {
        return kind == PERSON_PART_ACTUAL_PERSON || kind == PERSON_PART_PLAYER ? this : nullptr;
    }
    PERSON* get_person() override { return this; }
    bool lacks_player_attributes() const override { return !attributes; }
    uint16_t get_current_reputation() const { return current_reputation; }
    void clean_up() { attributes.reset(); }

    std::unique_ptr<PLAYER_ATTRIBUTES> attributes;
    uint16_t current_reputation = 0;
    uint16_t current_ability = 0;  // 1-200
    uint8_t potential_ability = 0;
    // Kept with the ability, each 0-10,000.
    std::array<uint16_t, 3> ratings{0, 0, 0};
    uint8_t national_team_status = 0;
};

// A member of staff: his actual-person part and his non-player part are
// the record itself.
class ACTUAL_NON_PLAYER final : public RECORD_CLASS<ACTUAL_NON_PLAYER, PERSON>,
                                public PERSON_PART,
                                public ACTUAL_PERSON_BASE {
public:
    static constexpr RECORD_CLASS_SPEC spec{.record_type = RECORD_TYPE_PERSON, .class_byte = 1};

    ACTUAL_PERSON_BASE* get_actual_person_base() override { return this; }
    PERSON_PART* get_part(PERSON_PART_KIND kind) override {
        return kind == PERSON_PART_ACTUAL_PERSON || kind == PERSON_PART_NON_PLAYER ? this : nullptr;
    }
    PERSON* get_person() override { return this; }
};

// A person who left the game, known only by his name texts.
class RETIRED_PERSON_NAME_STRINGS final : public RECORD_CLASS<RETIRED_PERSON_NAME_STRINGS, PERSON> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "RETIRED_PERSON_NAME_STRINGS",
                                            .first_page = 1024,
                                            .later_pages = 1024,
                                            .record_type = RECORD_TYPE_PERSON,
                                            .class_byte = 5};
    bool is_retired_person() const override { return true; }

    vhcore::STRING first_name_text;
    vhcore::STRING second_name_text;
};

// A person in a typed value: by record while the nation table's state bit 2
// is set, else by person-table index.
struct PERSON_LINK {
    DATABASE_RECORD* record = nullptr;
    int32_t index = -1;
};

// 'Pers': the person's key; none for a missing person or a removed basic
// person. True.
bool set_person_value(const PERSON_LINK& person, vhcore::TYPED_VALUE& out);
// The person a value names: the record (none for a basic person kept in no
// way) or its table index (-1). True.
bool get_person_from_value(const vhcore::TYPED_VALUE& value, PERSON_LINK& out);
// Whether persons travel by record in typed values.
bool persons_linked_by_record();

}  // namespace db
