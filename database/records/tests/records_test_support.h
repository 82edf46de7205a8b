#pragma once
// Shared by the record tests: a database with every record class registered
// and its tables made, and a record class whose name, type and delegations a
// test sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/host/database_host.h"
#include "database/records/database.h"
#include "database/records/record_classes.h"
#include "database/records/record_hook.h"
#include "generic/streams/tests/test_streams.h"
#include "generic/translation/translatable.h"

namespace db::testing {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

inline constexpr FOUR_CHAR_CODE code(const char (&text)[5]) { return vhcore::make_four_char_code(text); }

// A translatable of a chosen type that prints a chosen text.
class NAME_TRANSLATABLE final : public vhtranslation::TRANSLATABLE {
public:
    NAME_TRANSLATABLE(vhcore::SYMBOL type, vhcore::STRING text) : type_(type), text_(std::move(text)) {}
    const vhcore::SYMBOL& get_type() const override { return type_; }
    const vhcore::STRING& text() const { return text_; }

private:
    vhcore::SYMBOL type_;
    vhcore::STRING text_;
};

// Prints a NAME_TRANSLATABLE's text under one formatter name of its type.
class NAME_FORMATTER final : public vhtranslation::FORMATTER {
public:
    NAME_FORMATTER(vhcore::SYMBOL type, vhcore::SYMBOL name) : type_(type), name_(name) {}
    const vhcore::SYMBOL& get_name() const override { return name_; }
    const vhcore::SYMBOL& get_type() const override { return type_; }
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE&,
                vhcore::STRING_BUILDER& out) const override {
        if (const auto* name = dynamic_cast<const NAME_TRANSLATABLE*>(target.get())) out.append_string(name->text());
    }

private:
    vhcore::SYMBOL type_;
    vhcore::SYMBOL name_;
};

// A record whose type, name and delegations a test sets.
class TEST_RECORD : public DATABASE_RECORD {
public:
    int32_t get_record_type() const override { return type; }
    DATABASE_RECORD* get_property_record(FOUR_CHAR_CODE property) const override {
        for (const auto& [delegated, record] : delegations)
            if (delegated == property) return record;
        return nullptr;
    }
    vhtranslation::TRANSLATABLE_REFERENCE get_translatable() const override {
        if (name_type.is_null()) return DATABASE_RECORD::get_translatable();
        return vhtranslation::TRANSLATABLE_REFERENCE(new NAME_TRANSLATABLE(name_type, name));
    }
    bool collect_child_references(vhcore::TYPED_LIST& out) const override {
        for (const DATABASE_RECORD* child : children) out.push_back_moved(record_reference_value(child->get_reference()));
        return true;
    }
    bool get_copyable_property_codes(vhcore::TYPED_LIST& out) const override {
        for (const FOUR_CHAR_CODE copied : copyable) out.push_back_moved(vhcore::TYPED_VALUE(copied));
        return !copyable.empty();
    }
    ALTERNATIVE_NAME_LIST** get_alternative_names() override { return keeps_names ? &names : nullptr; }
    bool is_active_in_game_or_flagged() const override { return active; }
    ~TEST_RECORD() override { release_alternative_names(names); }

    int32_t type = RECORD_TYPE_NONE;
    vhcore::SYMBOL name_type;
    vhcore::STRING name;
    std::vector<std::pair<FOUR_CHAR_CODE, DATABASE_RECORD*>> delegations;
    std::vector<const DATABASE_RECORD*> children;
    std::vector<FOUR_CHAR_CODE> copyable;
    ALTERNATIVE_NAME_LIST* names = nullptr;
    bool keeps_names = false;
    bool active = true;
};

// A fresh database with every class registered and every table made.
class DatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        register_record_classes();
        database = new DATABASE_BASE();
        database->create_tables();
        host().clear_comp_errors();
    }
    void TearDown() override {
        delete database;
        database = nullptr;
        host().clear_comp_errors();
    }

    template <class T>
    DATABASE_TABLE<T>& table(int32_t type) {
        auto* typed = dynamic_cast<DATABASE_TABLE<T>*>(database->get_table(type));
        EXPECT_NE(typed, nullptr) << "table " << type;
        return *typed;
    }

    DATABASE_BASE* database = nullptr;
};

// Little-endian words for hand-made streams.
inline void put32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace db::testing
