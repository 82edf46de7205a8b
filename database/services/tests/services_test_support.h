#pragma once
// Shared by the services tests: records with a name that searches match, a
// person that can be a virtual player, deleted or a human manager, and a
// database with every table.
#include <gtest/gtest.h>

#include "database/records/human_part.h"
#include "database/records/record_names.h"
#include "database/records/tests/records_test_support.h"

namespace db::testing {

// Searches match the name; 'DELE' answers the deleted flag.
template <class BASE>
class NAMED : public BASE {
public:
    bool matches_search_text(const NAME_PATTERN& pattern, uint32_t options) const override {
        return match_name_against_tokens(name, pattern.tokens, (options & NAME_MATCH_LOOSE) != 0);
    }
    bool get_property(FOUR_CHAR_CODE property, vhcore::TYPED_VALUE& out) const override {
        if (property == code("DELE") && has_deleted) {
            out = vhcore::TYPED_VALUE(deleted);
            return true;
        }
        return BASE::get_property(property, out);
    }
    bool is_usable() const override { return usable; }

    vhcore::STRING name;
    bool has_deleted = false;
    bool deleted = false;
    bool usable = true;
};

class TEST_PERSON final : public RECORD_CLASS<TEST_PERSON, NAMED<PERSON>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "TEST_PERSON", .first_page = 64, .later_pages = 64, .record_type = RECORD_TYPE_PERSON};
    bool is_virtual_player() const override { return virtual_player; }
    HUMAN_PART* get_human_part() const override { return human; }

    bool virtual_player = false;
    HUMAN_PART* human = nullptr;
};

class TEST_CLUB final : public RECORD_CLASS<TEST_CLUB, NAMED<CLUB>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "TEST_CLUB", .first_page = 64, .later_pages = 64, .record_type = RECORD_TYPE_CLUB};
};

// A human manager's part that keeps nothing.
class FAKE_HUMAN final : public HUMAN_PART {
public:
    const DATABASE_RECORD* get_person() const override { return nullptr; }
    vhcore::TYPED_VALUE get_note(const DATABASE_RECORD&) const override { return {}; }
    void set_note(const DATABASE_RECORD&, const vhcore::TYPED_VALUE&) override {}
    vhcore::TYPED_VALUE get_note_field(const DATABASE_RECORD&, FOUR_CHAR_CODE) const override { return {}; }
    void set_note_field(const DATABASE_RECORD&, FOUR_CHAR_CODE, const vhcore::TYPED_VALUE&) override {}
    bool is_marked(const DATABASE_RECORD&) const override { return false; }
    bool can_mark(const DATABASE_RECORD&) const override { return false; }
    void mark(const DATABASE_RECORD&) override {}
    void mark_with_entry(const DATABASE_RECORD&, const HUMAN_ENTRY&) override {}
    void remove_mark(const DATABASE_RECORD&) override {}
    bool find_entry(const DATABASE_RECORD&, HUMAN_ENTRY&) const override { return false; }
    bool write_entry(const HUMAN_ENTRY&, vhcore::OUTPUT_STREAM&) const override { return false; }
    bool read_entry(vhcore::INPUT_STREAM&, HUMAN_ENTRY&) const override { return false; }
};

class ServicesFixture : public DatabaseFixture {
protected:
    template <class T>
    T* add(int32_t type, int32_t unique_id, const char* name = "") {
        T* record = T::create();
        static_cast<DATABASE_RECORD&>(*record).unique_id = unique_id;
        if constexpr (requires { record->name; }) record->name = vhcore::STRING(name);
        database->get_table(type)->add_record(record);
        return record;
    }
    TEST_PERSON* add_person(int32_t unique_id, const char* name = "") {
        return add<TEST_PERSON>(RECORD_TYPE_PERSON, unique_id, name);
    }
    TEST_CLUB* add_club(int32_t unique_id, const char* name = "") {
        return add<TEST_CLUB>(RECORD_TYPE_CLUB, unique_id, name);
    }
};

}  // namespace db::testing
