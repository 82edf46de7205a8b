#include "generic/resources/resource_folder_settings.h"

#include <gtest/gtest.h>

#include "generic/object/typed_value.h"
#include "generic/resources/tests/resource_test_support.h"

namespace vhapplication {
namespace {

using vhcore::testing::TEMP_TREE;

std::string boolean(const char* key, bool value) {
    return std::string("<boolean id=\"") + key + "\" value=\"" + (value ? "true" : "false") + "\"/>";
}
std::string text(const char* key, const char* value) {
    return std::string("<string id=\"") + key + "\">" + value + "</string>";
}
std::string type_list(const char* key, const char* type, const std::string& value) {
    return std::string("<list id=\"") + key + "\"><record>" + text("type", type) + value + "</record></list>";
}

class ResourceFolderSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        caches[vhcore::SYMBOL::intern("true")] = new CACHED_RESOURCE_CACHE(vhcore::SYMBOL::intern("true"));
        caches[vhcore::SYMBOL::intern("false")] = new RESOURCE_CACHE(vhcore::SYMBOL::intern("false"));
        make_base_scan_context(base, caches);
    }
    void config(const std::string& folder, const std::string& body) {
        tree.make_folder(folder);
        tree.write(folder + "/config.xml", "<record>" + body + "</record>");
    }
    RESOURCE_CACHE* cache(const char* name) { return caches[vhcore::SYMBOL::intern(name)].get(); }

    TEMP_TREE tree;
    RESOURCE_CACHE_MAP caches;
    RESOURCE_SCAN_CONTEXT base;
};

TEST_F(ResourceFolderSettings, BaseContextScansEverythingUnderTheUnloadingPolicy) {
    EXPECT_TRUE(base.scan);
    EXPECT_TRUE(base.recurse);
    EXPECT_FALSE(base.preload);
    EXPECT_FALSE(base.store_resource_list);
    EXPECT_EQ(base.default_cache.get(), cache("false"));

    RESOURCE_SCAN_CONTEXT plain;
    tree.make_folder("plain");
    make_scan_context(plain, tree.item("plain/").get(), base, caches);
    EXPECT_FALSE(plain.has_own_config);
    EXPECT_TRUE(plain.supports_type(vhcore::STRING("XML")));
}

TEST_F(ResourceFolderSettings, DirectivesAreInheritedExceptMappings) {
    config("top", boolean("preload", true) + boolean("dont_recurse", true) +
                      "<list id=\"maps\"><record>" + text("from", "a") + text("to", "b") + "</record></list>");
    tree.make_folder("top/inherits");
    config("top/own", boolean("preload", false));

    RESOURCE_SCAN_CONTEXT top;
    make_scan_context(top, tree.item("top/").get(), base, caches);
    ASSERT_TRUE(top.has_own_config);
    EXPECT_TRUE(top.preload);
    EXPECT_FALSE(top.recurse);
    EXPECT_EQ(top.default_cache.get(), cache("true"));
    const auto maps = read_mapping_records(top.properties, resource_setting_symbols().maps);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].from, "a");
    EXPECT_EQ(maps[0].to, "b");
    EXPECT_FALSE(maps[0].final);

    RESOURCE_SCAN_CONTEXT inherits;
    make_scan_context(inherits, tree.item("top/inherits/").get(), top, caches);
    EXPECT_FALSE(inherits.has_own_config);
    EXPECT_EQ(inherits.parent, &top);
    EXPECT_TRUE(inherits.preload);
    EXPECT_FALSE(inherits.recurse);

    RESOURCE_SCAN_CONTEXT own;
    make_scan_context(own, tree.item("top/own/").get(), inherits, caches);
    EXPECT_EQ(own.parent, &top);  // the nearest folder with a file
    EXPECT_FALSE(own.preload);
    EXPECT_FALSE(own.recurse);  // inherited, not overridden
    EXPECT_EQ(own.default_cache.get(), cache("false"));
    EXPECT_TRUE(read_mapping_records(own.properties, resource_setting_symbols().maps).empty());
}

TEST_F(ResourceFolderSettings, TypeListsCompareNamesIgnoringCase) {
    config("typed", type_list("supported_types", "xml", boolean("value", true)) +
                        type_list("preload_types", "json", boolean("value", true)) +
                        type_list("cache_types", "json", text("value", "false")) + text("cache", "nonexistent"));
    RESOURCE_SCAN_CONTEXT typed;
    make_scan_context(typed, tree.item("typed/").get(), base, caches);
    EXPECT_TRUE(typed.supports_type(vhcore::STRING("XML")));
    EXPECT_FALSE(typed.supports_type(vhcore::STRING("json")));
    EXPECT_TRUE(typed.preloads_type(vhcore::STRING("JSON")));
    EXPECT_FALSE(typed.preloads_type(vhcore::STRING("XML")));
    // The cache list overrides the keeping policy that preloading chose.
    EXPECT_EQ(typed.cache_for_type(vhcore::STRING("json")).get(), cache("false"));
    // An unknown default policy leaves none.
    EXPECT_FALSE(typed.cache_for_type(vhcore::STRING("XML")));
}

TEST(ResourceSkinVersions, SameMajorAndAtLeastTheRequiredMinorAndPatch) {
    const VERSION_NUMBER application(vhcore::STRING("2.3.4"));
    struct CASE {
        const char* required;
        bool accepted;
    };
    for (const CASE& c : {CASE{"2.3.4", true}, CASE{"2.1.9", true}, CASE{"2.3.5", false}, CASE{"2.4.0", false},
                          CASE{"1.9.9", false}, CASE{"3.0.0", false}}) {
        EXPECT_EQ(skin_version_accepted(application, VERSION_NUMBER(vhcore::STRING(c.required))), c.accepted)
            << c.required;
    }
}

class ResourceSkinCollection : public ::testing::Test {
protected:
    void skin(const std::string& root, const char* folder, const std::string& body) {
        tree.make_folder(root);
        tree.make_folder(root + "/skins");
        tree.make_folder(root + "/skins/" + folder);
        tree.write(root + "/skins/" + folder + "/skin_config.xml", "<record>" + body + "</record>");
    }
    std::vector<std::string> collect(std::initializer_list<const char*> roots) {
        descriptions.clear();
        SKIN_DESCRIPTION_COLLECTOR collector(descriptions, PARSER_FACTORY());
        collector.has_application_version = true;
        collector.application_version = VERSION_NUMBER(vhcore::STRING("2.3.4"));
        for (const char* root : roots) collect_root_skin_descriptions(collector, tree.item(std::string(root) + "/").get());
        std::vector<std::string> paths;
        for (const vhcore::TYPED_VALUE* value : descriptions) {
            paths.push_back(value->get_record().get_by_symbol(resource_setting_symbols().path).get_string().c_str());
        }
        return paths;
    }

    TEMP_TREE tree;
    vhcore::TYPED_LIST descriptions;
};

TEST_F(ResourceSkinCollection, EarlierRootHidesTheSameSkinEvenWhenRefused) {
    skin("first", "blue", text("skin_name", "blue") + text("parent", "base"));
    skin("second", "blue", text("skin_name", "blue"));
    skin("second", "green", text("skin_name", "green") + text("required_version", ""));
    const auto paths = collect({"first", "second"});
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(vhcore::STRING(paths[0].c_str()), tree.path("first/skins/blue/"));
    const vhcore::RECORD& blue = descriptions.at(0).get_record();
    EXPECT_EQ(blue.get_by_symbol(resource_setting_symbols().file_name).get_string(), "blue");
    const vhcore::TYPED_VALUE& parents = blue.get_by_symbol(resource_setting_symbols().parent);
    ASSERT_TRUE(parents.is_list());
    EXPECT_EQ(parents.get_list().at(0).get_string(), "base");

    skin("third", "red", text("skin_name", "red") + text("required_version", "3.0.0"));
    skin("fourth", "red", text("skin_name", "red"));
    EXPECT_TRUE(collect({"third", "fourth"}).empty());
}

}  // namespace
}  // namespace vhapplication
