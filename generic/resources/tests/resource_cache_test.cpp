#include "generic/resources/resource_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic/object/typed_value.h"
#include "generic/resources/resource_folder_settings.h"
#include "generic/resources/resource_mapping.h"
#include "generic/resources/skin.h"
#include "generic/resources/tests/resource_test_support.h"

namespace vhapplication {
namespace {

using testing::BYTES_INPUT;
using testing::BYTES_OUTPUT;
using testing::content_of;
using testing::id;

class ResourceCacheTest : public testing::ResourceFixture {
protected:
    std::vector<uint8_t> write_cache() {
        BYTES_OUTPUT out;
        EXPECT_EQ(manager->write_resource_cache(vhcore::OUTPUT_STREAM_REFERENCE(out.stream.get())), 0);
        return out.bytes();
    }
    int32_t read_cache(const std::vector<uint8_t>& bytes) {
        return manager->read_resource_cache(vhcore::INPUT_STREAM_REFERENCE(new BYTES_INPUT(bytes)));
    }
    // A new, empty manager with the same types, as at the next start.
    void restart(bool with_vector_type = true) {
        manager->clear_and_forget_types();
        RESOURCE_MANAGER::destroy_instance();
        manager = RESOURCE_MANAGER::create_instance();
        ASSERT_TRUE(manager->initialise(PARSER_FACTORY()));
        for (testing::TEST_RESOURCE_TYPE* type :
             {&types->data, &types->picture, &types->vector, &types->texture, &types->markup}) {
            if (type != &types->vector || with_vector_type) manager->register_resource_type(type);
        }
    }
    static std::string path_of(const RESOURCE_ROOT& root) {
        return root.item ? std::string(root.item->get_path().view()) : std::string();
    }
};

TEST_F(ResourceCacheTest, PoliciesKeepOrLetGo) {
    const RESOURCE_CACHE_NAMES& names = resource_cache_names();
    EXPECT_FALSE(manager->get_cache(names.keep)->may_unload(*types->data.create_resource({}, {})));
    EXPECT_TRUE(manager->get_cache(names.unload)->may_unload(*types->data.create_resource({}, {})));
}

TEST_F(ResourceCacheTest, WrittenSectionRestoresIdsTypesPoliciesAndRoots) {
    set_special("user_folder", "user/");
    write("user/a.dat", "a");
    write("user/a.png", "picture");
    write("app/ui/b.dat", "b");
    add_root("user/", vhcore::SYMBOL::intern("user_folder"));
    add_root("app/");
    ASSERT_EQ(manager->scan_roots(), 0);
    write("app/kept.dat", "kept");
    manager->add_cached_resource(id("kept"), types->data.create_resource(manager->get_resource_roots()[1].item, {}));
    manager->add_cached_resource(id("alias"), RESOURCE_REFERENCE(new RESOURCE_MAPPING_IMP(id("ui/b"), {}, true)));

    const std::vector<uint8_t> bytes = write_cache();
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6),
              (std::vector<uint8_t>{0x53, 0x4D, 0x53, 0x52, 0x03, 0x00}));
    const size_t entries = manager->get_resource_count();

    restart();
    ASSERT_EQ(read_cache(bytes), 0);
    EXPECT_EQ(manager->get_resource_count(), entries);
    const std::vector<RESOURCE_ROOT> roots = manager->get_scanned_roots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(path_of(roots[0]), std::string(tree.path("user/").view()));
    EXPECT_EQ(roots[0].base_folder, vhcore::SYMBOL::intern("user_folder"));
    EXPECT_EQ(path_of(roots[1]), std::string(tree.path("app/").view()));
    EXPECT_TRUE(roots[1].base_folder.is_null());
    EXPECT_EQ(types->data.loads.load(), 0);  // restored unloaded

    EXPECT_TRUE(manager->has_resource(id("a"), &types->picture));
    EXPECT_TRUE(manager->has_resource(id("a"), &types->texture));
    EXPECT_EQ(manager->resolve_resource_id(id("alias")), id("ui/b"));
    // Restored resources load lazily and keep their policies.
    struct CASE {
        const char* name;
        bool stays_loaded;
    };
    for (const CASE& c : {CASE{"a", false}, CASE{"alias", false}, CASE{"kept", true}}) {
        SCOPED_TRACE(c.name);
        RESOURCE_REFERENCE user = get(c.name, types->data);
        ASSERT_TRUE(user);
        EXPECT_EQ(content_of(user), std::string(c.name) == "alias" ? "b" : c.name);
        RESOURCE_IMP* raw = user.get();
        user.reset();
        EXPECT_EQ(raw->is_loaded(), c.stays_loaded);
    }
}

TEST_F(ResourceCacheTest, UserFolderRootsFollowTheUserFolderOfTheReader) {
    set_special("user_folder", "old_user/");
    write("old_user/a.dat", "old");
    write("new_user/a.dat", "new");
    add_root("old_user/", vhcore::SYMBOL::intern("user_folder"));
    ASSERT_EQ(manager->scan_roots(), 0);
    const std::vector<uint8_t> bytes = write_cache();

    restart();
    set_special("user_folder", "new_user/");
    ASSERT_EQ(read_cache(bytes), 0);
    ASSERT_EQ(manager->get_scanned_roots().size(), 1u);
    EXPECT_EQ(path_of(manager->get_scanned_roots()[0]), std::string(tree.path("new_user/").view()));
    EXPECT_EQ(content_of(get("a", types->data)), "new");
}

TEST_F(ResourceCacheTest, ForeignHeaderIsRejectedWithoutClearing) {
    write("root/a.dat", "a");
    add_root("root/");
    ASSERT_EQ(manager->scan_roots(), 0);
    const std::vector<uint8_t> good = write_cache();

    struct CASE {
        size_t offset;
        uint8_t value;
    };
    for (const CASE& c : {CASE{4, 2}, CASE{4, 4}, CASE{5, 1}, CASE{0, 'X'}}) {
        SCOPED_TRACE(::testing::PrintToString(c.offset) + "=" + ::testing::PrintToString(int(c.value)));
        std::vector<uint8_t> bad = good;
        bad[c.offset] = c.value;
        EXPECT_EQ(read_cache(bad), 1);
        EXPECT_TRUE(manager->contains_resource_id(id("a")));
        EXPECT_EQ(manager->get_scanned_roots().size(), 1u);
    }
}

TEST_F(ResourceCacheTest, LaterFailuresLeaveTheManagerEmpty) {
    write("root/a.svg", "vector");
    write("root/b.dat", "b");
    add_root("root/");
    ASSERT_EQ(manager->scan_roots(), 0);
    const std::vector<uint8_t> bytes = write_cache();

    // A type that is no longer registered.
    restart(false);
    add_root("root/");
    manager->add_cached_resource(id("before"), types->data.create_resource({}, {}));
    EXPECT_EQ(read_cache(bytes), 1);
    EXPECT_EQ(manager->get_resource_count(), 0u);
    EXPECT_TRUE(manager->get_scanned_roots().empty());

    // A section cut short.
    restart();
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    EXPECT_NE(read_cache(cut), 0);
    EXPECT_EQ(manager->get_resource_count(), 0u);

    // Null streams.
    EXPECT_EQ(manager->read_resource_cache({}), 1);
    EXPECT_EQ(manager->write_resource_cache({}), 1);
}

// Skins: descriptions as the collector makes them.
vhcore::RECORD skin(const char* name, std::vector<const char*> parents) {
    const RESOURCE_SETTING_SYMBOLS& keys = resource_setting_symbols();
    vhcore::RECORD record;
    record.set_by_symbol(keys.skin_name, vhcore::TYPED_VALUE(name));
    record.set_by_symbol(keys.file_name, vhcore::TYPED_VALUE(name));
    vhcore::TYPED_LIST list;
    for (const char* parent : parents) list.push_back(vhcore::TYPED_VALUE(parent));
    record.set_by_symbol(keys.parent, vhcore::TYPED_VALUE(list));
    return record;
}

TEST_F(ResourceCacheTest, SkinChainPutsParentsBeforeAncestors) {
    for (const char* name : {"main", "p1", "p2", "q", "unused"}) make_folders(std::string("root/skins/") + name + "/");
    add_root("root/");
    vhcore::TYPED_LIST descriptions;
    // The chosen skin names files each skin of the chain leaves out.
    vhcore::RECORD chosen = skin("main", {"p1", "p2"});
    const RESOURCE_SETTING_SYMBOLS& keys = resource_setting_symbols();
    vhcore::TYPED_LIST exclusions;
    for (auto [skin_name, file] : {std::pair{"p1", "ui/a"}, std::pair{"main", "ui/b"}}) {
        vhcore::RECORD exclusion;
        exclusion.set_by_symbol(keys.skin_name, vhcore::TYPED_VALUE(skin_name));
        exclusion.set_by_symbol(keys.file_name, vhcore::TYPED_VALUE(file));
        exclusions.push_back(vhcore::TYPED_VALUE(exclusion));
    }
    chosen.set_by_symbol(keys.skin_file_exclusions, vhcore::TYPED_VALUE(exclusions));
    descriptions.push_back(vhcore::TYPED_VALUE(chosen));
    descriptions.push_back(vhcore::TYPED_VALUE(skin("p1", {"q"})));
    descriptions.push_back(vhcore::TYPED_VALUE(skin("p2", {})));
    descriptions.push_back(vhcore::TYPED_VALUE(skin("q", {"main"})));  // a cycle back to the start ends
    descriptions.push_back(vhcore::TYPED_VALUE(skin("unused", {})));

    ASSERT_TRUE(add_skin_chain_roots(*manager, descriptions, vhcore::STRING("main")));
    std::vector<std::string> order;
    std::vector<std::string> excluded;
    for (const RESOURCE_ROOT& root : manager->get_skin_roots()) {
        EXPECT_EQ(root.is_skin, 1);
        order.push_back(path_of(root));
        excluded.emplace_back(root.properties.get_by_symbol(keys.skin_file_exclusions).get_list().to_text(false).view());
    }
    EXPECT_EQ(excluded, (std::vector<std::string>{"ui/b", "ui/a", "", ""}));
    std::vector<std::string> expected;
    for (const char* name : {"main", "p1", "p2", "q"}) {
        expected.emplace_back(tree.path(std::string("root/skins/") + name + "/").view());
    }
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(add_skin_chain_roots(*manager, descriptions, vhcore::STRING("absent")));
}

TEST_F(ResourceCacheTest, SkinsAreCollectedOnceAcrossRoots) {
    const std::string config = "<record><string id=\"skin_name\" value=\"main\"/></record>";
    write("first/skins/main/skin_config.xml", config);
    write("second/skins/main/skin_config.xml", config);
    add_root("first/");
    add_root("second/");
    vhcore::TYPED_LIST descriptions;
    ASSERT_EQ(manager->collect_skin_descriptions(descriptions), 1u);
    const vhcore::RECORD* found = find_skin_description(descriptions, vhcore::STRING("main"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->get_by_symbol(resource_setting_symbols().file_name).get_string(), "main");
}

}  // namespace
}  // namespace vhapplication
