#pragma once
// db::TRANSFER_INFO: the small typed state records that clubs and nations
// keep in their in-game data (loan counters, buy-back clauses, sanctions...).
// Each class answers a one-byte info type code; the factory that makes them
// by code and the classes themselves live with the database services. The
// base sits here so that an owner can hold and destroy its infos.
#include <cstdint>

#include "generic/dates/game/game_date.h"
#include "generic/object/propertied_object.h"
#include "generic/streams/stream.h"

namespace db {

class CLUB;
class DATABASE_RECORD;
class PERSON;
class TEAM_CONTAINER;
// A transfer-rule window or rule of the competition engine.
struct TRANSFER_RULE;

class TRANSFER_INFO : public vhcore::PROPERTIED {
public:
    // Runs the class's clean-up and, with a non-zero flag, gives the memory
    // back (its pool or the heap). Answers the info.
    virtual TRANSFER_INFO* destroy(int32_t free_flag) = 0;
    bool get_property(vhcore::FOUR_CHAR_CODE, vhcore::TYPED_VALUE&) const override { return false; }
    bool set_property(vhcore::FOUR_CHAR_CODE, const vhcore::TYPED_VALUE&) override { return false; }
    virtual void initialise_for_owner(DATABASE_RECORD* owner) { (void)owner; }
    // Both answer whether the stream is still good; a read stops at the
    // first failed field and leaves the rest unchanged.
    virtual bool read(vhcore::INPUT_STREAM& stream) = 0;
    // Turns stored table indexes into records after loading.
    virtual bool resolve_references(uint32_t flags) {
        (void)flags;
        return true;
    }
    virtual bool write(vhcore::OUTPUT_STREAM& stream) const = 0;
    virtual uint8_t get_info_type() const = 0;
    // The two keys tell infos of one type in an owner's list apart; -1 for
    // infos that need none.
    virtual int32_t get_first_key() const { return -1; }
    virtual int32_t get_second_key() const { return -1; }
    virtual bool applies_to_owner(const TEAM_CONTAINER* owner) const = 0;
    virtual bool is_movement_limit() const { return false; }
    virtual bool matches_value(int32_t value) const {
        (void)value;
        return false;
    }
    virtual bool matches_rule(const TRANSFER_RULE* rule) const {
        (void)rule;
        return false;
    }
    // `club` may be null.
    virtual bool is_obsolete_for(const CLUB* club) const {
        (void)club;
        return false;
    }
    virtual bool is_buy_back() const { return false; }
    virtual bool refers_to_removed_club() const { return false; }
    virtual bool is_valid() const { return true; }
    // The date an owner's reader checks against the game date (a scouted
    // team's first date); none for most infos.
    virtual const cvdate::VH_DATE* get_load_date() const { return nullptr; }
    virtual void set_first_key(int32_t key) { (void)key; }
    virtual void set_second_key(int32_t key) { (void)key; }
    virtual bool matches_person(const PERSON* person) const {
        (void)person;
        return false;
    }

protected:
    ~TRANSFER_INFO() override = default;
};

}  // namespace db
