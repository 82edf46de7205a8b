#include "generic/resources/resource.h"

#include <gtest/gtest.h>

#include "generic/resources/resource_list.h"
#include "generic/resources/tests/resource_test_support.h"
#include "generic/streams/stream_values.h"

namespace vhapplication {
namespace {

using testing::COUNTING_RESOURCE;
using testing::COUNTING_TYPE;
using vhcore::testing::TEMP_TREE;

TEST(ResourceHashedId, FnvOverLowerCasedNameWithTopBit) {
    struct CASE {
        const char* name;
        uint32_t hash;
    };
    const CASE cases[] = {
        {"", 0x811C9DC5u},
        {"abc", 0x9A47E90Bu},
        {"ABC", 0x9A47E90Bu},
        {"aBc", 0x9A47E90Bu},
    };
    for (const CASE& c : cases) EXPECT_EQ(make_hashed_resource_id(vhcore::STRING(c.name)), c.hash) << c.name;
    // FNV of "a" alone has the top bit clear; the answer never does.
    EXPECT_EQ(make_hashed_resource_id(vhcore::STRING("a")), 0xE40C292Cu | 0x80000000u);
    EXPECT_EQ(make_hashed_resource_id(vhcore::STRING("UI/Main")), make_hashed_resource_id(vhcore::STRING("ui/main")));
}

struct RELEASE_CASE {
    const char* policy;  // "none", "true" or "false"
    bool registered;
    bool stays_loaded;
};

class ResourceReleaseRule : public ::testing::TestWithParam<RELEASE_CASE> {};

TEST_P(ResourceReleaseRule, LastUserReleaseUnloadsOnlyRegisteredResourcesTheirPolicyLetsGo) {
    const RELEASE_CASE& c = GetParam();
    COUNTING_TYPE type;
    RESOURCE_CACHE_REFERENCE cache;
    if (std::string(c.policy) == "true") cache = new CACHED_RESOURCE_CACHE(vhcore::SYMBOL::intern("true"));
    if (std::string(c.policy) == "false") cache = new RESOURCE_CACHE(vhcore::SYMBOL::intern("false"));
    int destroyed = 0;
    RESOURCE_REFERENCE owner(new COUNTING_RESOURCE(&type, cache, &destroyed));
    auto* resource = static_cast<COUNTING_RESOURCE*>(owner.get());
    resource->set_registered(c.registered);

    {
        RESOURCE_REFERENCE user = owner;
        ASSERT_TRUE(user->ensure_loaded(testing::id("release/rule")));
        EXPECT_EQ(resource->last_name, testing::id("release/rule"));
        EXPECT_EQ(resource->get_reference_count(), 2);
    }
    EXPECT_EQ(resource->get_reference_count(), 1);
    EXPECT_EQ(resource->is_loaded(), c.stays_loaded);
    EXPECT_EQ(resource->unloads, c.stays_loaded ? 0 : 1);
    EXPECT_EQ(destroyed, 0);
    owner.reset();
    EXPECT_EQ(destroyed, 1);
}

INSTANTIATE_TEST_SUITE_P(Policies, ResourceReleaseRule,
                         ::testing::Values(RELEASE_CASE{"none", true, false}, RELEASE_CASE{"false", true, false},
                                           RELEASE_CASE{"true", true, true}, RELEASE_CASE{"false", false, true}));

TEST(ResourceEnsureLoaded, FailedLoadIsTriedAgainAndLoadedResourceIsNotReloaded) {
    COUNTING_TYPE type;
    RESOURCE_REFERENCE owner(new COUNTING_RESOURCE(&type, {}, nullptr));
    auto* resource = static_cast<COUNTING_RESOURCE*>(owner.get());
    resource->load_succeeds = false;
    EXPECT_FALSE(resource->ensure_loaded(testing::id("x")));
    resource->load_succeeds = true;
    EXPECT_TRUE(resource->ensure_loaded(testing::id("x")));
    EXPECT_TRUE(resource->ensure_loaded(testing::id("x")));
    EXPECT_EQ(resource->loads, 1);  // successful loads
}

TEST(ResourceSet, ReleasedSetLeavesHeldResourceLoadedUntilItsLastHolderDestroysIt) {
    COUNTING_TYPE type;
    COUNTING_TYPE other_type;
    int destroyed = 0;
    RESOURCE_SET set;
    set.push_back(RESOURCE_REFERENCE(new COUNTING_RESOURCE(&type, {}, &destroyed)));
    set.push_back(RESOURCE_REFERENCE(new COUNTING_RESOURCE(&other_type, {}, &destroyed)));
    for (auto& r : set) r->set_registered(true);

    EXPECT_EQ(find_resource_by_type(set, &other_type).get(), set[1].get());
    EXPECT_TRUE(has_resource_of_type(set, &type));
    COUNTING_TYPE absent;
    EXPECT_FALSE(find_resource_by_type(set, &absent));

    RESOURCE_REFERENCE held = set[0];
    ASSERT_TRUE(held->ensure_loaded(testing::id("held")));
    release_resource_set(set);
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(held->is_registered());
    EXPECT_TRUE(held->is_loaded());
    EXPECT_EQ(static_cast<COUNTING_RESOURCE*>(held.get())->unloads, 0);
    held.reset();
    EXPECT_EQ(destroyed, 2);
}

TEST(ResourcePaths, ItemsAndFoldersAreFoundBelowTheRoot) {
    TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    tree.make_folder("ui");
    tree.make_folder("ui/panels");
    tree.write("ui/panels/main.xml", "<record/>");
    tree.make_folder("fonts");
    tree.make_folder("fonts/a");

    COUNTING_TYPE type;
    RESOURCE_REFERENCE rootless(new COUNTING_RESOURCE(&type, {}, nullptr));
    struct ROOTED final : RESOURCE_IMP {
        using RESOURCE_IMP::RESOURCE_IMP;
        const RESOURCE_TYPE* get_type() const override { return nullptr; }
        bool is_loaded() const override { return false; }
        void unload() override {}
        bool load(RESOURCE_ID) override { return false; }
    };
    RESOURCE_REFERENCE resource(new ROOTED(tree.item(""), {}));
    const vhcore::SYMBOL xml = vhcore::SYMBOL::intern(".xml");

    vhcore::FILE_ITEM_REFERENCE item = resource->get_item_at_path(vhcore::STRING("ui/panels/main"), xml);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->get_path(), tree.path("ui/panels/main.xml"));
    EXPECT_TRUE(resource->open_item_stream(vhcore::STRING("ui/panels/main"), xml));
    EXPECT_FALSE(resource->get_item_at_path(vhcore::STRING("ui/panels/missing"), xml));
    EXPECT_FALSE(rootless->get_item_at_path(vhcore::STRING("ui/panels/main"), xml));

    vhcore::STRING stem;
    vhcore::FILE_ITEM_REFERENCE folder = resource->find_folder_item(vhcore::STRING("font.ttf"), stem);
    EXPECT_EQ(folder.get(), resource->get_root().get());
    EXPECT_EQ(stem, "font");
    folder = resource->find_folder_item(vhcore::STRING("fonts/a/b.ttf"), stem);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->get_path(), tree.path("fonts/a/"));
    EXPECT_EQ(stem, "b");
}

TEST(ResourceList, CachedFormRoundTripsWithItsByteCount) {
    RESOURCE_LIST_IMP list;
    list.add_resource_id(testing::id("a"));
    list.add_resource_id(testing::id("bb"));
    list.add_resource_id(testing::id("a"));  // listed once
    list.add_sub_list_id(testing::id("ccc"));
    EXPECT_EQ(list.get_resource_id(1), testing::id("bb"));
    EXPECT_TRUE(list.get_resource_id(2).is_null());

    testing::BYTES_OUTPUT out;
    ASSERT_EQ(list.write_cache(out.stream.get()), 0);
    EXPECT_EQ(out.bytes().size(), 4u + (4 + 1) + (4 + 2) + 4 + (4 + 3));

    RESOURCE_LIST_IMP read;
    testing::BYTES_INPUT in(out.bytes());
    ASSERT_EQ(read.read_cache(&in), 0);
    EXPECT_EQ(read.resource_ids, list.resource_ids);
    EXPECT_EQ(read.sub_list_ids, list.sub_list_ids);
}

TEST(ResourceList, DamagedCountKeepsWhatWasReadAndFails) {
    testing::BYTES_OUTPUT out;
    vhcore::write_uint32(*out.stream, 0xFFFFFFFFu);  // far more names than follow
    vhcore::write_string(*out.stream, vhcore::STRING("only"));
    RESOURCE_LIST_IMP read;
    testing::BYTES_INPUT in(out.bytes());
    EXPECT_NE(read.read_cache(&in), 0);
    ASSERT_EQ(read.resource_ids.size(), 1u);
    EXPECT_EQ(read.resource_ids[0], testing::id("only"));
}

}  // namespace
}  // namespace vhapplication

namespace vhapplication {
namespace {

class ResourceListLookup : public testing::ResourceFixture {};

TEST_F(ResourceListLookup, RecursiveListingFollowsSubListsOnceEach) {
    auto make = [&](const char* name, std::initializer_list<const char*> files,
                    std::initializer_list<const char*> subs) {
        RESOURCE_REFERENCE made = RESOURCE_LIST_TYPE_IMP::get_instance().create_resource({}, {});
        auto* list = static_cast<RESOURCE_LIST_IMP*>(made.get());
        for (const char* file : files) list->add_resource_id(testing::id(file));
        for (const char* sub : subs) list->add_sub_list_id(testing::id(sub));
        manager->add_cached_resource(testing::id(name), made);
    };
    make("top", {"top/a", "top/b"}, {"top/sub", "top/none"});
    make("top/sub", {"top/sub/c"}, {"top"});  // leads back up: listed once only

    std::vector<RESOURCE_ID> ids;
    RESOURCE_LIST_TYPE_IMP::list_resources(testing::id("top"), ids, false);
    EXPECT_EQ(ids, (std::vector<RESOURCE_ID>{testing::id("top/a"), testing::id("top/b")}));
    ids.clear();
    RESOURCE_LIST_TYPE_IMP::list_resources(testing::id("top"), ids, true);
    EXPECT_EQ(ids, (std::vector<RESOURCE_ID>{testing::id("top/a"), testing::id("top/b"), testing::id("top/sub/c")}));
    ids.clear();
    RESOURCE_LIST_TYPE_IMP::list_resources(testing::id("nothing"), ids, true);
    EXPECT_TRUE(ids.empty());
}

}  // namespace
}  // namespace vhapplication
