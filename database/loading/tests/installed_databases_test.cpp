// Installed databases, their listing and filters, the default search, the
// preferences folder and the versions a data archive may have.
#include "database/loading/installed_databases.h"

#include "database/loading/default_database.h"
#include "database/loading/tests/loading_test_support.h"
#include "generic/files/file_item_typed_traits.h"
#include "generic/translation/translation_manager.h"
#include "generic/xml/record_xml_writer.h"

namespace db::testing {
namespace {

using vhapplication::VERSION_NUMBER;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_VALUE;

class InstalledDatabasesTest : public LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        tree.make_folder("db");
        tree.make_folder("prefs");
        files->set_special_item(vhcore::SYMBOL::intern("preferences_application"), tree.item("prefs/"));
    }
    void TearDown() override {
        set_listing_application_version(nullptr);
        files->set_special_item(vhcore::SYMBOL::intern("preferences_application"), vhcore::FILE_ITEM_REFERENCE());
        LoadingTest::TearDown();
    }

    // db/<name> with its description.
    void install(const std::string& name, const char* version, const char* required = "1.0.0",
                 std::initializer_list<std::pair<vhcore::FOUR_CHAR_CODE, bool>> flags = {}, const char* sku = nullptr) {
        tree.make_folder("db/" + name);
        RECORD description;
        description.add_moved(code("reqv"), TYPED_VALUE(STRING(required)));
        description.add_moved(code("vers"), TYPED_VALUE(STRING(version)));
        for (const auto& [flag, value] : flags) description.add_moved(flag, TYPED_VALUE(value));
        if (sku) description.add_moved(code("dsku"), TYPED_VALUE(STRING(sku)));
        const vhcore::FILE_ITEM_REFERENCE folder = tree.item("db/" + name + "/");
        ASSERT_TRUE(vhxml::write_record_to_file(description, folder.get(), STRING(name.c_str()), 0));
    }

    std::vector<std::string> listed(const DATABASE_LISTING_FILTER& filter) {
        vhcore::TYPED_LIST list;
        list_installed_databases(list, filter);
        std::vector<std::string> names;
        for (const TYPED_VALUE* entry : list) names.emplace_back(entry->get_record().get(code("file")).get_string().c_str());
        return names;
    }
};

TEST_F(InstalledDatabasesTest, TheRequiredVersionComparesMajorMinorAndPatch) {
    install("needs", "1.0.0", "1.2.3");
    const struct {
        VERSION_NUMBER program;
        bool listed;
    } cases[] = {{VERSION_NUMBER(1, 2, 3, 0, 5, 2), true},
                 {VERSION_NUMBER(1, 2, 4, 0, 5, 2), true},
                 {VERSION_NUMBER(1, 3, 0, 0, 5, 2), true},
                 {VERSION_NUMBER(1, 2, 3, 0, 0, 2), true},
                 {VERSION_NUMBER(1, 2, 2, 900, 5, 2), false},
                 {VERSION_NUMBER(0, 9, 9, 0, 5, 2), false}};
    for (const auto& c : cases) {
        set_listing_application_version(&c.program);
        EXPECT_EQ(listed({}).size(), c.listed ? 1u : 0u) << c.program.to_string(0).c_str();
    }
}

TEST_F(InstalledDatabasesTest, EditionFiltersAndTheSkuRetry) {
    install("main", "1.0.0");
    install("console", "1.0.0", "1.0.0", {{code("cvcd"), true}});
    install("mobile", "1.0.0", "1.0.0", {{code("cvmd"), true}});
    DATABASE_LISTING_FILTER editions_only;
    editions_only.include_main = false;
    std::vector<std::string> names = listed(editions_only);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"console", "mobile"}));
    DATABASE_LISTING_FILTER main_only;
    main_only.include_console = false;
    main_only.include_mobile = false;
    EXPECT_EQ(listed(main_only), std::vector<std::string>{"main"});
}

TEST_F(InstalledDatabasesTest, TranslatedNamesTakeTheVersionAndTheRootComesLast) {
    vhtranslation::TRANSLATION_MANAGER::create({});
    install("child", "3.1.0");
    RECORD description;
    description.add_moved(code("reqv"), TYPED_VALUE(STRING("1.0.0")));
    description.add_moved(code("vers"), TYPED_VALUE(STRING("2.0.0")));
    description.add_moved(code("name"), TYPED_VALUE(RECORD(code("main"), TYPED_VALUE(STRING("Root [%string#1]")))));
    description.add_moved(code("fold"), TYPED_VALUE(STRING("elsewhere")));
    ASSERT_TRUE(vhxml::write_record_to_file(description, tree.item("db/").get(), STRING("db"), 0));
    vhcore::TYPED_LIST list;
    ASSERT_EQ(list_installed_databases(list, {}), 2u);
    const RECORD& root = list.begin()[1]->get_record();
    EXPECT_EQ(root.get(code("file")).get_string(), STRING("db"));
    EXPECT_EQ(root.get(code("name")).get_string(), STRING("Root 2.0.0"));
    EXPECT_EQ(vhcore::FILE_ITEM_TYPED_TRAITS::get_file_item(root.get(code("fold")))->get_path(), tree.path("db/"));
    vhtranslation::TRANSLATION_MANAGER::destroy();
}

TEST_F(InstalledDatabasesTest, OnlySkuTiedDatabasesAreStillFound) {
    install("store", "2.0.0", "1.0.0", {}, "shop-a");
    DATABASE_LISTING_FILTER untied;
    untied.include_sku_tied = false;
    untied.sku = STRING("shop-b");
    EXPECT_EQ(listed(untied), std::vector<std::string>{"store"});
    DATABASE_LISTING_FILTER tied;
    tied.sku = STRING("shop-b");
    EXPECT_TRUE(listed(tied).empty());
    find_default_database(true);
    EXPECT_EQ(files->get_special_item(vhcore::SYMBOL::intern("database_folder"))->get_name(), STRING("store"));
}

TEST_F(InstalledDatabasesTest, TheNewestDatabaseIsChosen) {
    auto entry = [](const char* file, const char* version, bool console) {
        RECORD description;
        description.add_moved(code("file"), TYPED_VALUE(STRING(file)));
        description.add_moved(code("vers"), TYPED_VALUE(STRING(version)));
        if (console) description.add_moved(code("cvcd"), TYPED_VALUE(true));
        return TYPED_VALUE(std::move(description));
    };
    vhcore::TYPED_LIST list;
    list.push_back_moved(entry("a", "23.1.0", false));
    list.push_back_moved(entry("b", "23.1.0", false));
    list.push_back_moved(entry("c", "23.1.0", true));
    list.push_back_moved(entry("d", "22.9.9.999", false));
    STRING name;
    int16_t index = -2;
    ASSERT_TRUE(choose_newest_database(name, &index, list));
    EXPECT_EQ(name, STRING("b"));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(find_database_index_by_name(STRING("B"), list), 1);

    vhcore::TYPED_LIST nothing;
    EXPECT_FALSE(choose_newest_database(name, &index, nothing));
    EXPECT_EQ(name, STRING("db"));
    EXPECT_EQ(index, -1);
}

TEST_F(InstalledDatabasesTest, TheDefaultSearchTakesTheNewestInstalledDatabase) {
    install("old", "1.0.0");
    install("new", "2.0.0");
    find_default_database(true);
    EXPECT_EQ(files->get_special_item(vhcore::SYMBOL::intern("database_folder"))->get_name(), STRING("new"));
    // Nothing installed: the item is left empty.
    set_data_folder(tree.item("prefs/"));
    find_default_database(true);
    EXPECT_FALSE(files->get_special_item(vhcore::SYMBOL::intern("database_folder")));
}

TEST_F(InstalledDatabasesTest, PreferencesFolders) {
    install("sample", "1.0.0");
    tree.make_folder("elsewhere");
    tree.make_folder("elsewhere/db");
    tree.make_folder("elsewhere/db/mine");
    tree.make_folder("loose");
    const struct {
        const char* folder;
        const char* expected;
    } cases[] = {{"db/sample/", "prefs/db/default/sample/"},
                 {"elsewhere/db/mine/", "prefs/db/mine/"},
                 {"loose/", "prefs/db/"}};
    for (const auto& c : cases) {
        vhcore::FILE_ITEM_REFERENCE out;
        get_database_preferences_folder(tree.item(c.folder).get(), out);
        ASSERT_TRUE(out) << c.folder;
        EXPECT_EQ(out->get_path(), tree.path(c.expected)) << c.folder;
    }
}

TEST_F(InstalledDatabasesTest, ArchiveVersionsOutsideTheRangeAreRefused) {
    tree.make_folder("data");
    const vhcore::FILE_ITEM_REFERENCE folder = tree.item("data/");
    for (const auto& [version, opens] : {std::pair<uint16_t, bool>{3035, false}, {3036, true}, {3506, true}, {3507, false}}) {
        {
            const vhapplication::ARCHIVE_ITEM_REFERENCE archive = create_data_archive(folder.get(), true, version);
            ASSERT_TRUE(archive);
            ASSERT_EQ(archive->finish_archive(), 0);
        }
        EXPECT_EQ(static_cast<bool>(open_extractor_archive(*database, folder.get())), opens) << version;
        EXPECT_EQ(database->loaded_data_version, version);
    }
}

}  // namespace
}  // namespace db::testing
