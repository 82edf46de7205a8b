#include "generic/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "generic/application/special_items.h"
#include "generic/application/updates_manager.h"
#include "generic/application/application_information.h"
#include "generic/resources/resource_mapping.h"
#include "generic/resources/tests/resource_test_support.h"

namespace vhapplication {
namespace {

using testing::content_of;
using testing::id;

class ResourceManagerTest : public testing::ResourceFixture {};

std::vector<std::string> root_paths(const std::vector<RESOURCE_ROOT>& roots) {
    std::vector<std::string> paths;
    for (const RESOURCE_ROOT& root : roots) paths.emplace_back(root.item ? root.item->get_path().view() : "");
    return paths;
}

TEST_F(ResourceManagerTest, RootsAreAddedOnceAndRemovedOnlyByTheirOwnPath) {
    add_root("a/");
    add_root("b/");
    add_root("a/");  // same path: nothing changes
    EXPECT_EQ(root_paths(manager->get_resource_roots()),
              (std::vector<std::string>{std::string(tree.path("a/").view()), std::string(tree.path("b/").view())}));

    make_folders("a/inner/");
    manager->remove_resource_root(tree.item("a/inner/").get());  // inside a root: the root stays
    EXPECT_EQ(manager->get_resource_roots().size(), 2u);
    manager->remove_resource_root(tree.item("a/").get());
    EXPECT_EQ(root_paths(manager->get_resource_roots()), (std::vector<std::string>{std::string(tree.path("b/").view())}));
}

TEST_F(ResourceManagerTest, SetUpOrdersUserFoldersThenNewestUpdateThenApplicationRoots) {
    set_special("user_folder", "user/");
    set_special("shared_user_folder", "shared/");
    set_special("updates_folder", "updates/");
    APPLICATION_INFO::create_instance()->version = VERSION_NUMBER(vhcore::STRING("5.2.0.100"));
    for (const char* update : {"older", "newer"}) {
        write(std::string("updates/") + update + "/" + update + ".xml",
              std::string("<record><string id=\"version\" value=\"") +
                  (update == std::string("older") ? "5.0.0" : "5.1.0") + "\"/></record>");
    }
    make_folders("updates/newer/data/extra/");
    UPDATES_MANAGER::create_instance();
    SPECIAL_ITEMS* special = SPECIAL_ITEMS::create_instance();
    make_folders("app/data/");
    vhcore::FOLDER_LISTING_REFERENCE listing(new vhcore::FOLDER_LISTING());
    listing->add(tree.item("app/data/").get(), true);
    special->tag_listings.emplace_back(special_item_names().resource_root, listing);

    manager->setup_resource_roots();

    EXPECT_EQ(root_paths(manager->get_resource_roots()),
              (std::vector<std::string>{std::string(tree.path("user/").view()),
                                        std::string(tree.path("shared/").view()),
                                        std::string(tree.path("updates/newer/").view()),
                                        std::string(tree.path("updates/newer/data/extra/").view()),
                                        std::string(tree.path("updates/older/").view()),
                                        std::string(tree.path("app/data/").view())}));
    const std::vector<RESOURCE_ROOT> roots = manager->get_resource_roots();
    EXPECT_EQ(roots[0].base_folder, special_item_names().user_folder);
    EXPECT_EQ(roots[2].base_folder, special_item_names().updates_folder);
    EXPECT_TRUE(roots[5].base_folder.is_null());

    SPECIAL_ITEMS::destroy_instance();
    UPDATES_MANAGER::destroy_instance();
    APPLICATION_INFO::destroy_instance();
}

TEST_F(ResourceManagerTest, TemplatesOfTheFirstRootWinAndOnlyUserFoldersReceiveThem) {
    set_special("user_folder", "user/");
    set_special("application_root", "install/");
    write("first/templates/user_folder/settings.dat", "first");
    write("second/templates/user_folder/settings.dat", "second");
    write("second/templates/user_folder/only_second.dat", "2");
    write("second/templates/application_root/planted.dat", "x");
    add_root("first/");
    add_root("second/");

    manager->install_templates();

    EXPECT_EQ(tree.read("user/settings.dat"), "first");
    EXPECT_EQ(tree.read("user/only_second.dat"), "2");
    EXPECT_FALSE(tree.exists("install/planted.dat"));
}

TEST_F(ResourceManagerTest, ReleaseRuleFollowsThePolicy) {
    write("root/dropped.dat", "dropped");
    add_root("root/");
    ASSERT_EQ(manager->scan_roots(), 0);
    // Scanned resources get the "false" policy, run-time additions "true".
    write("root/kept.dat", "kept");
    manager->add_cached_resource(id("kept"), types->data.create_resource(manager->get_resource_roots()[0].item, {}));

    struct CASE {
        const char* name;
        const char* policy;
        bool stays_loaded;
    };
    for (const CASE& c : {CASE{"dropped", "false", false}, CASE{"kept", "true", true}}) {
        SCOPED_TRACE(c.name);
        RESOURCE_REFERENCE user = get(c.name, types->data);
        ASSERT_TRUE(user);
        EXPECT_EQ(content_of(user), c.name);
        EXPECT_EQ(user->get_cache()->get_name(), vhcore::SYMBOL::intern(c.policy));
        RESOURCE_IMP* raw = user.get();
        user.reset();
        EXPECT_EQ(raw->get_reference_count(), 1);
        EXPECT_EQ(raw->is_loaded(), c.stays_loaded);
    }
}

TEST_F(ResourceManagerTest, FailedLoadAnswersNullAndIsTriedAgain) {
    write("root/late.dat", "here");
    add_root("root/");
    ASSERT_EQ(manager->scan_roots(), 0);
    ::remove(tree.posix("root/late.dat").c_str());
    EXPECT_FALSE(get("late", types->data));
    EXPECT_TRUE(manager->contains_resource_id(id("late")));
    write("root/late.dat", "back");
    EXPECT_EQ(content_of(get("late", types->data)), "back");
    EXPECT_FALSE(get("late", types->picture));
    EXPECT_FALSE(get("missing", types->data));
}

TEST_F(ResourceManagerTest, MappingsAreFollowedAndCyclesAnswerNothing) {
    write("root/c.dat", "c");
    add_root("root/");
    ASSERT_EQ(manager->scan_roots(), 0);
    auto map = [&](const char* from, const char* to, bool final) {
        manager->add_cached_resource(id(from), RESOURCE_REFERENCE(new RESOURCE_MAPPING_IMP(id(to), {}, final)));
    };
    map("a", "b", false);
    map("b", "c", false);
    EXPECT_EQ(manager->resolve_resource_id(id("a")), id("c"));
    EXPECT_EQ(content_of(get("a", types->data)), "c");

    map("x", "y", false);
    map("y", "x", false);
    EXPECT_FALSE(get("x", types->data));
    EXPECT_FALSE(manager->has_resource(id("x"), &types->data));
}

TEST_F(ResourceManagerTest, ClearKeepsRootsAndTypesAndBreakdownCountsEntriesPerType) {
    write("root/a.dat", "a");
    write("root/b.dat", "b");
    write("root/b.png", "b");
    add_root("root/");
    ASSERT_EQ(manager->scan_roots(), 0);
    EXPECT_EQ(manager->get_resource_breakdown(),
              "Data : 2, Picture : 1, Vector : 0, Texture : 1, Markup : 0");
    EXPECT_TRUE(manager->is_known_resource_id(vhcore::STRING("a")));
    EXPECT_FALSE(manager->is_known_resource_id(vhcore::STRING("never/interned/name")));

    RESOURCE_REFERENCE held = get("a", types->data);
    manager->clear();
    EXPECT_EQ(manager->get_resource_count(), 0u);
    EXPECT_TRUE(manager->get_scanned_roots().empty());
    EXPECT_EQ(manager->get_resource_roots().size(), 1u);
    EXPECT_EQ(manager->get_resource_types().size(), 5u);
    // A holder keeps its resource loaded after the manager let it go.
    EXPECT_TRUE(held->is_loaded());
    EXPECT_FALSE(held->is_registered());
}

// Many threads get and release the same resources under "false", so the
// release rule's unload races every get. A get must always answer a loaded
// resource with its content, and two loads of one resource never overlap.
TEST_F(ResourceManagerTest, ConcurrentGetsAndReleasesNeverSeeAnUnloadedResource) {
    constexpr int RESOURCES = 4;
    for (int i = 0; i < RESOURCES; ++i) write("root/r" + std::to_string(i) + ".dat", "content " + std::to_string(i));
    add_root("root/");
    ASSERT_EQ(manager->scan_roots(), 0);

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 400; ++round) {
                const int n = (round + t) % RESOURCES;
                const std::string name = "r" + std::to_string(n);
                RESOURCE_REFERENCE resource = manager->get_resource(id(name.c_str()), &types->data);
                if (!resource || !resource->is_loaded() || content_of(resource) != "content " + std::to_string(n)) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(types->data.overlapping.load(), 0);
    EXPECT_GT(types->data.unloads.load(), 0);
}

}  // namespace
}  // namespace vhapplication
