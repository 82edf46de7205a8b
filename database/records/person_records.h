#pragma once
// Person records: the person table's class and the person classes that exist
// so far. Scaffolds: each streams only the record header until the person
// classes get their full form.
#include <cstdint>
#include <memory>

#include "database/records/database_record.h"
#include "database/records/record_field.h"
#include "database/records/record_pool.h"

namespace db {

class ACTUAL_PLAYER;
class HUMAN_PART;
class PERSON;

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
// Set on every person a stored reference resolved to: a person to keep.
inline constexpr uint64_t PERSON_FLAG_REFERENCED = uint64_t{1} << 22;
// A person of a substitute person table that a reference may take.
inline constexpr uint64_t PERSON_FLAG_SUBSTITUTE_TAKEN = uint64_t{1} << 26;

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

    uint64_t flags_word = 0;
    DATABASE_RECORD* nation = nullptr;  // 'Pnti'
};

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
};

// What a player has beyond his person: the attribute record.
struct PLAYER_ATTRIBUTES {};

// A player: his actual-person part and his player part are the record itself.
class ACTUAL_PLAYER final : public RECORD_CLASS<ACTUAL_PLAYER, PERSON>, public PERSON_PART {
public:
    static constexpr RECORD_CLASS_SPEC spec{.record_type = RECORD_TYPE_PERSON, .class_byte = 2};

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
