#pragma once
// Shared by the loading tests: a database with every record class, a
// temporary tree registered as the data folder, a spy on applied changes
// and a host whose answers the tests choose.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "database/database/database.h"
#include "database/host/database_host.h"
#include "database/loading/installed_databases.h"
#include "database/records/record_classes.h"
#include "database/records/record_hook.h"
#include "generic/files/file_manager.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/object/persistent_class.h"
#include "generic/streams/tests/test_streams.h"

namespace db::testing {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;
using vhcore::testing::TEMP_TREE;

inline constexpr vhcore::FOUR_CHAR_CODE code(const char (&text)[5]) { return vhcore::make_four_char_code(text); }

// Changes of the property 'tSpy' are noted instead of applied.
inline constexpr vhcore::FOUR_CHAR_CODE SPY_PROPERTY = vhcore::make_four_char_code("tSpy");

struct NOTED_CHANGE {
    int32_t unique_id;
    vhcore::FOUR_CHAR_CODE property;
    int64_t value;
};

class SPY_HOOK final : public EXTERN_DATABASE_RECORD {
public:
    const vhcore::PERSISTENT_CLASS_INFO& get_class_info() const override {
        static const vhcore::CLASS_INFO_TEMPLATE<SPY_HOOK> info(code("zzsp"), code("zzsp"), "SPY_HOOK");
        return info;
    }
    bool set_property_hook(DATABASE_RECORD& record, vhcore::FOUR_CHAR_CODE property,
                           const vhcore::TYPED_VALUE& value) override {
        if (on_set && on_set(record, property, value)) return true;
        if (property != SPY_PROPERTY) return false;
        noted.push_back({record.unique_id, property, value.get_int()});
        return true;
    }
    std::function<bool(DATABASE_RECORD&, vhcore::FOUR_CHAR_CODE, const vhcore::TYPED_VALUE&)> on_set;
    std::vector<NOTED_CHANGE> noted;
};

class TEST_HOST final : public DATABASE_HOST {
public:
    bool is_cvc_or_cvm_database() const override { return edition_database; }
    bool game_type_is_cv() const override { return main_edition; }
    bool is_season_check_exempt_club(int32_t club_unique_id) const override { return club_unique_id == exempt_club; }
    bool is_game_started() const override { return game_started; }
    vhcore::STRING get_language_name(int32_t language_unique_id, const vhcore::STRING& present) const override {
        const auto found = language_names.find(language_unique_id);
        return found == language_names.end() ? present : found->second;
    }
    std::map<int32_t, vhcore::STRING> language_names;
    bool edition_database = false;
    bool game_started = false;
    bool main_edition = true;
    int32_t exempt_club = -1;
};

class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_record_classes();
        files = vhcore::FILE_MANAGER::create_instance();
        database = DATABASE::create_instance();
        database->initialise();
        ASSERT_TRUE(tree.ok());
        set_data_folder(tree.item(""));
        spy = new SPY_HOOK();
        set_record_property_hook(spy);
        previous_host = install_host(&test_host);
        host().clear_comp_errors();
    }
    void TearDown() override {
        install_host(previous_host);
        DATABASE::destroy_instance();
        set_data_folder(vhcore::FILE_ITEM_REFERENCE());
        vhcore::FILE_MANAGER::destroy_instance();
    }

    void set_data_folder(vhcore::FILE_ITEM_REFERENCE folder) {
        files->set_special_item(vhcore::SYMBOL::intern("database_folder"), std::move(folder));
        forget_base_data_folder();
    }

    template <class T>
    T* add(int32_t type, int32_t unique_id, int32_t original_id = 0) {
        T* record = T::create();
        DATABASE_RECORD& header = *record;
        header.unique_id = unique_id;
        header.random_id = original_id;
        database->get_table(static_cast<uint32_t>(type))->add_record(record);
        return record;
    }

    TEMP_TREE tree;
    vhcore::FILE_MANAGER* files = nullptr;
    DATABASE* database = nullptr;
    SPY_HOOK* spy = nullptr;  // owned by the database's hook slot
    TEST_HOST test_host;
    DATABASE_HOST* previous_host = nullptr;
};

}  // namespace db::testing
