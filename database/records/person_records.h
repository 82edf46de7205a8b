#pragma once
// Person records: the person table's class and the person classes that exist
// so far. Scaffolds: each streams only the record header until the person
// classes get their full form.
#include <cstdint>

#include "database/records/database_record.h"
#include "database/records/record_pool.h"

namespace db {

class ACTUAL_PLAYER;
class HUMAN_PART;

// The class of the person table. Its record part is a virtual base, shared
// by the parts a player is made of.
class PERSON : public virtual DATABASE_RECORD {
public:
    bool is_person() const override { return true; }
    int32_t get_record_type() const override { return RECORD_TYPE_PERSON; }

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

    uint8_t flags = 0;
};

class ACTUAL_PLAYER final : public RECORD_CLASS<ACTUAL_PLAYER, PERSON> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.record_type = RECORD_TYPE_PERSON, .class_byte = 2};

    const ACTUAL_PLAYER* get_player_part() const override { return this; }
    uint16_t get_current_reputation() const { return current_reputation; }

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
