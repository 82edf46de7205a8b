#pragma once
// What the database asks of the current human manager: notes, marks and the
// per-record entries the human keeps. The person classes provide it once
// human managers exist; until then there is no human.
#include <cstdint>
#include <vector>

#include "generic/dates/four_char_code.h"
#include "generic/object/persistent_class.h"
#include "generic/object/propertied_object.h"
#include "generic/object/typed_value.h"
#include "generic/streams/stream.h"

namespace db {

class DATABASE_RECORD;
struct RECORD_REFERENCE;

// A human's entry for one record: its 32-bit values.
struct HUMAN_ENTRY {
    std::vector<uint32_t> values;
};

class HUMAN_PART {
public:
    virtual ~HUMAN_PART();

    // The human's own person.
    virtual const DATABASE_RECORD* get_person() const = 0;

    virtual vhcore::TYPED_VALUE get_note(const DATABASE_RECORD& record) const = 0;
    virtual void set_note(const DATABASE_RECORD& record, const vhcore::TYPED_VALUE& note) = 0;
    // Fields 'ndet', 'noni', 'ntfl', 'ntgs'.
    virtual vhcore::TYPED_VALUE get_note_field(const DATABASE_RECORD& record, vhcore::FOUR_CHAR_CODE code) const = 0;
    virtual void set_note_field(const DATABASE_RECORD& record, vhcore::FOUR_CHAR_CODE code,
                                const vhcore::TYPED_VALUE& value) = 0;

    virtual bool is_marked(const DATABASE_RECORD& record) const = 0;
    virtual bool can_mark(const DATABASE_RECORD& record) const = 0;
    virtual void mark(const DATABASE_RECORD& record) = 0;
    virtual void mark_with_entry(const DATABASE_RECORD& record, const HUMAN_ENTRY& entry) = 0;
    virtual void remove_mark(const DATABASE_RECORD& record) = 0;

    virtual bool find_entry(const DATABASE_RECORD& record, HUMAN_ENTRY& entry) const = 0;
    // The entry's binary form; both answer whether the stream stayed good.
    virtual bool write_entry(const HUMAN_ENTRY& entry, vhcore::OUTPUT_STREAM& stream) const = 0;
    virtual bool read_entry(vhcore::INPUT_STREAM& stream, HUMAN_ENTRY& entry) const = 0;
};

// The human service ('ehnp', family 'dbhl'): flags a human keeps about a
// record. This one answers 0 to every query; another service may answer any
// flags.
class EXTERN_HUMAN_NON_PLAYER : public vhcore::PERSISTENT_PROPERTIED {
public:
    static const vhcore::PERSISTENT_CLASS_INFO& class_info();
    const vhcore::PERSISTENT_CLASS_INFO& get_class_info() const override { return class_info(); }
    bool get_property(vhcore::FOUR_CHAR_CODE, vhcore::TYPED_VALUE&) const override { return false; }
    bool set_property(vhcore::FOUR_CHAR_CODE, const vhcore::TYPED_VALUE&) override { return false; }

    virtual uint8_t get_flags(const HUMAN_PART* human, const RECORD_REFERENCE& reference, int32_t first,
                              int32_t second) const;
};

// The service made at database set-up; null before.
EXTERN_HUMAN_NON_PLAYER* human_service();
// Takes ownership; null removes it.
void set_human_service(EXTERN_HUMAN_NON_PLAYER* service);

}  // namespace db
