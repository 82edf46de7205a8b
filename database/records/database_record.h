#pragma once
// db::DATABASE_RECORD: the base of every record of the game database. It
// holds the header that places a record in its table and identifies it across
// database files (table index, unique id, random id), streams that header,
// answers the property codes that mean the same for every record, and gives
// the defaults of the virtual operations that record classes override.
#include <cstdint>

#include "database/records/alternative_names.h"
#include "database/records/record_names.h"
#include "database/records/record_reference.h"
#include "generic/object/propertied_object.h"
#include "generic/object/property_record.h"
#include "generic/streams/stream.h"
#include "generic/translation/translatable.h"

namespace db {

class DATABASE_BASE;
class DATABASE_TABLE_BASE;

// What a table reader hands each record it reads.
struct RECORD_READ_ARGUMENTS {
    bool flag = true;
    DATABASE_BASE* database = nullptr;
    int32_t table_type = -1;
    // The slot the reader is at: the table index of a record that stored
    // none (an index above 10,000,000).
    int32_t slot_index = 0;
    uint8_t option = 0;
    // When given, the record is stored at its table index.
    DATABASE_TABLE_BASE* table = nullptr;
    // The number of records the reader announced: a record is not stored at
    // an index at or past it.
    uint32_t slot_count = 0;
};

class DATABASE_RECORD : public vhcore::PROPERTIED {
public:
    // A stored table index above this (compared unsigned, so also -1) means
    // that the record takes its slot index.
    static constexpr uint32_t STORED_INDEX_LIMIT = 10000000;

    DATABASE_RECORD() = default;
    DATABASE_RECORD(const DATABASE_RECORD&) = delete;
    DATABASE_RECORD& operator=(const DATABASE_RECORD&) = delete;
    ~DATABASE_RECORD() override;

    // Runs the class's clean-up and, with a non-zero flag, gives the memory
    // back (to the class's pool). Answers the record.
    virtual DATABASE_RECORD* destroy(int32_t free_flag);
    bool has_property(FOUR_CHAR_CODE code) const override;
    // Picture kinds, base codes, extended codes, the hook, then the record
    // get_property_record names. An unknown code answers false.
    bool get_property(FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const override;
    // The hook (unless it skips sets), base codes, then delegation.
    bool set_property(FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) override;
    virtual void create_in_game_data() {}
    // Called once the database has put a new record into its table.
    virtual void inserted() {}
    // The codes 'COPY' copies, as unsigned values; false when the class has none.
    virtual bool get_copyable_property_codes(vhcore::TYPED_LIST& out) const;
    virtual uint8_t get_record_subtype() const { return 0; }
    virtual int32_t get_record_type() const { return RECORD_TYPE_NONE; }
    virtual RECORD_KEY get_key(int32_t kind = 0) const;
    virtual vhcore::SYMBOL get_picture_type_override() const { return vhcore::SYMBOL(); }
    // The record a code is delegated to; null for none.
    virtual DATABASE_RECORD* get_property_record(FOUR_CHAR_CODE code) const;
    virtual bool matches_search_text(const NAME_PATTERN& pattern, uint32_t options) const;
    // The address of the record's alternative-name list holder; null when the
    // class keeps none.
    virtual ALTERNATIVE_NAME_LIST** get_alternative_names() { return nullptr; }
    virtual bool is_person() const { return false; }
    // Whether write_to_stream writes the class byte a table reader reads
    // before the record (the table writer then leaves it out).
    virtual bool writes_own_class_byte() const { return false; }
    virtual bool is_usable() const { return true; }
    virtual void collect_sibling_references(vhcore::TYPED_LIST& out) const;
    virtual void collect_related_objects(vhcore::TYPED_LIST& out) const;
    // With a current human: this record's reference value, then the human's
    // own person's when it differs.
    virtual void add_reference_to_value_list(vhcore::TYPED_LIST& out) const;
    virtual RECORD_REFERENCE get_reference() const;
    // The header as stored; class fields come first in a class's own read.
    // Answers whether the stream is good (and the record could be placed).
    virtual bool read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments);
    virtual bool resolve_references() { return true; }
    // The record's own step of the reference pass: its stored positions
    // become records, with the referring table's resolved status (see
    // record_resolution.h). The scaffolds have no references of their own.
    virtual bool resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) {
        (void)database;
        (void)server;
        (void)status;
        return resolve_references();
    }
    // The step of the second pass over clubs and teams (their in-game data).
    virtual bool resolve_in_game_references(DATABASE_BASE& database, bool server, uint8_t status) {
        (void)database;
        (void)server;
        (void)status;
        return true;
    }
    // The header: table index, unique id, random id (the unique id for 0).
    virtual bool write_to_stream(vhcore::OUTPUT_STREAM& stream) const;
    virtual bool load(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments);
    virtual bool save(vhcore::OUTPUT_STREAM& stream) const;
    virtual int32_t get_property_kind(FOUR_CHAR_CODE code) const;
    // The record's name; the base's is "Broken db record variable".
    virtual vhtranslation::TRANSLATABLE_REFERENCE get_translatable() const;
    virtual bool is_active_in_game() const { return is_active_in_game_or_flagged(); }
    virtual bool is_active_in_game_or_flagged() const { return false; }
    virtual bool is_active_in_game_alternative() const { return is_active_in_game_or_flagged(); }
    // Appends the record's picture candidates for the kind, best first.
    virtual void get_picture_paths(vhcore::TYPED_LIST& out, FOUR_CHAR_CODE kind, const vhcore::RECORD& context,
                                   bool default_only) const;
    // Whether the record has pictures of the kind; fills what default
    // pictures of the kind are recoloured with.
    virtual bool is_picture_property(vhcore::RECORD& values, FOUR_CHAR_CODE kind) const;
    virtual bool collect_child_references(vhcore::TYPED_LIST& out) const;
    virtual void collect_linked_objects(vhcore::TYPED_LIST& out) const;
    virtual bool export_to_value(vhcore::TYPED_VALUE& out) const;
    virtual bool export_detail_value(vhcore::TYPED_VALUE& out) const;
    virtual bool collect_xsub_values(vhcore::TYPED_LIST& out) const;
    virtual bool collect_hsub_values(vhcore::TYPED_LIST& out) const;
    virtual bool add_export_property_codes(vhcore::TYPED_LIST& out) const;
    virtual FOUR_CHAR_CODE map_property_code(FOUR_CHAR_CODE code) const { return code; }
    virtual FOUR_CHAR_CODE map_property_code_through_hook(FOUR_CHAR_CODE code) const;

    // What the class's destroy releases before the memory goes back; classes
    // with owned parts hide it with their own.
    void clean_up() {}

    // The alternative-name list, when the class keeps one and it exists.
    const ALTERNATIVE_NAME_LIST* alternative_name_list() const;

    int32_t table_index = -1;
    int32_t unique_id = -1;
    int32_t random_id = 0;  // 0: the same as the unique id
};

}  // namespace db
