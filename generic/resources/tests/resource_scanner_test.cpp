#include "generic/resources/resource_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic/object/typed_value.h"
#include "generic/resources/resource_folder_settings.h"
#include "generic/resources/tests/resource_test_support.h"

namespace vhapplication {
namespace {

using testing::content_of;
using testing::id;

class ResourceScannerTest : public testing::ResourceFixture {
protected:
    // A skin root over "<root>skins/<name>/" with its own exclusions.
    void add_skin(const std::string& root, const char* name, std::vector<const char*> excluded = {}) {
        make_folders(root + "skins/" + name + "/");
        vhcore::RECORD description;
        vhcore::TYPED_LIST exclusions;
        for (const char* file : excluded) exclusions.push_back(vhcore::TYPED_VALUE(file));
        description.set_by_symbol(resource_setting_symbols().skin_file_exclusions, vhcore::TYPED_VALUE(exclusions));
        manager->add_skin_roots(vhcore::STRING(name), description);
    }
    std::vector<std::string> listed(const char* folder) {
        std::vector<RESOURCE_ID> ids;
        EXPECT_TRUE(manager->list_all_resources(id(folder), ids));
        std::vector<std::string> names;
        for (RESOURCE_ID listed_id : ids) names.emplace_back(listed_id.get_name().view());
        return names;
    }
};

TEST_F(ResourceScannerTest, FirstRootInSearchOrderWins) {
    // Search order: skin, user folder, newer update, older update, application.
    const std::vector<std::string> roots = {"user/", "newer/", "older/", "app/"};
    struct CASE {
        const char* name;
        std::vector<std::string> holders;  // roots (and "skin") that hold the file
        const char* winner;
    };
    const CASE cases[] = {
        {"everywhere", {"skin", "user/", "newer/", "older/", "app/"}, "skin"},
        {"user_and_update", {"newer/", "user/", "app/"}, "user/"},
        {"two_updates", {"older/", "newer/", "app/"}, "newer/"},
        {"shipped", {"app/"}, "app/"},
    };
    for (const CASE& c : cases) {
        for (const std::string& holder : c.holders) {
            const std::string folder = holder == "skin" ? "app/skins/dark/" : holder;
            write(folder + c.name + ".dat", holder);
        }
    }
    for (const std::string& root : roots) add_root(root);
    add_skin("app/", "dark");
    ASSERT_EQ(manager->scan_roots(), 0);
    for (const CASE& c : cases) EXPECT_EQ(content_of(get(c.name, types->data)), c.winner) << c.name;
}

TEST_F(ResourceScannerTest, FolderConfigurationIsNeverAResource) {
    write("root/config.xml", "<record/>");
    write("root/a/Config.xml", "<record/>");
    write("root/b/CONFIG.xml", "<record/>");
    write("root/c/config.XML", "<record/>");
    write("root/configs.xml", "<record/>");
    write("root/c/other.XML", "<record/>");
    add_root("root/");
    ASSERT_EQ(manager->scan_roots(), 0);
    for (const char* name : {"config", "a/Config", "b/CONFIG", "c/config"}) {
        EXPECT_FALSE(manager->contains_resource_id(id(name))) << name;
    }
    EXPECT_TRUE(manager->has_resource(id("configs"), &types->markup));
    EXPECT_TRUE(manager->has_resource(id("c/other"), &types->markup));
}

TEST_F(ResourceScannerTest, TypesShareAnEntryAndRespectSkinPlacement) {
    write("root/icon.png", "png");
    write("root/icon.svg", "svg");
    write("root/skins/dark/tile.png", "skin tile");
    add_root("root/");
    add_skin("root/", "dark");
    ASSERT_EQ(manager->scan_roots(), 0);
    EXPECT_TRUE(manager->has_resource(id("icon"), &types->picture));
    EXPECT_TRUE(manager->has_resource(id("icon"), &types->vector));
    EXPECT_TRUE(manager->has_resource(id("icon"), &types->texture));
    EXPECT_TRUE(manager->has_resource(id("tile"), &types->picture));
    EXPECT_FALSE(manager->has_resource(id("tile"), &types->texture));
}

TEST_F(ResourceScannerTest, ExcludedSkinFilesComeFromTheNextRoot) {
    write("root/skins/dark/ui/a.dat", "dark");
    write("root/skins/dark/ui/b.dat", "dark");
    write("root/skins/base/ui/a.dat", "base");
    write("root/ui/b.dat", "plain");
    add_root("root/");
    add_skin("root/", "dark", {"ui/a", "ui/b"});
    add_skin("root/", "base");
    ASSERT_EQ(manager->scan_roots(), 0);
    EXPECT_EQ(content_of(get("ui/a", types->data)), "base");
    EXPECT_EQ(content_of(get("ui/b", types->data)), "plain");
}

TEST_F(ResourceScannerTest, ListedFoldersRescanTheirWholeTree) {
    write("root/list/config.xml", "<record><boolean id=\"store_resource_list\" value=\"true\"/></record>");
    write("root/list/x.dat", "x");
    write("root/list/y.dat", "y");
    write("root/list/y.png", "y");  // two types, listed once
    write("root/list/sub/z.dat", "z");
    write("root/plain/a.dat", "a");
    add_root("root/");
    ASSERT_EQ(manager->scan_roots(), 0);
    EXPECT_EQ(listed("list"), (std::vector<std::string>{"list/x", "list/y", "list/sub/z"}));

    ::remove(tree.posix("root/list/x.dat").c_str());
    write("root/list/w.dat", "w");
    ::remove(tree.posix("root/plain/a.dat").c_str());
    write("root/plain/b.dat", "b");
    EXPECT_EQ(manager->rescan_path(id("list")), 0);
    EXPECT_EQ(manager->rescan_path(id("plain")), 0);

    EXPECT_FALSE(manager->contains_resource_id(id("list/x")));
    EXPECT_TRUE(manager->contains_resource_id(id("list/w")));
    EXPECT_TRUE(manager->contains_resource_id(id("list/sub/z")));
    // Without a listing only the folder's own entry goes.
    EXPECT_TRUE(manager->contains_resource_id(id("plain/a")));
    EXPECT_TRUE(manager->contains_resource_id(id("plain/b")));
}

TEST_F(ResourceScannerTest, PreloadedResourcesStayOnlyUnderTheKeepingPolicy) {
    write("root/kept/config.xml", "<record><boolean id=\"preload\" value=\"true\"/></record>");
    write("root/kept/k.dat", "k");
    write("root/kept/inherited/i.dat", "i");
    write("root/dropped/config.xml",
          "<record><list id=\"preload_types\"><record><string id=\"type\" value=\"data\"/>"
          "<boolean id=\"value\" value=\"true\"/></record></list>"
          "<list id=\"cache_types\"><record><string id=\"type\" value=\"Data\"/>"
          "<symbol id=\"value\" value=\"false\"/></record></list></record>");
    write("root/dropped/d.dat", "d");
    add_root("root/");
    ASSERT_EQ(manager->scan_roots(), 0);
    EXPECT_EQ(types->data.loads.load(), 3);
    EXPECT_EQ(types->data.unloads.load(), 1);

    std::shared_lock<std::shared_mutex> lock(manager->get_lock());
    struct CASE {
        const char* name;
        bool loaded;
    };
    for (const CASE& c : {CASE{"kept/k", true}, CASE{"kept/inherited/i", true}, CASE{"dropped/d", false}}) {
        RESOURCE_ID resolved;
        const RESOURCE_SET* set = manager->find_resource_entries(id(c.name), resolved);
        ASSERT_TRUE(set) << c.name;
        EXPECT_EQ(find_resource_by_type(*set, &types->data)->is_loaded(), c.loaded) << c.name;
    }
}

TEST_F(ResourceScannerTest, ScanningAgainAddsOnlyScannedRoots) {
    write("root/a.dat", "a");
    write("missing_later/b.dat", "b");
    add_root("root/");
    ASSERT_EQ(manager->scan_roots(), 0);
    const size_t entries = manager->get_resource_count();
    RESOURCE_REFERENCE first = get("a", types->data);
    ASSERT_EQ(manager->scan_roots(), 0);
    EXPECT_EQ(manager->get_resource_count(), entries);
    EXPECT_EQ(manager->get_scanned_roots().size(), 2u);
    EXPECT_EQ(get("a", types->data).get(), first.get());

    // A root that is not a folder counts as a failure; the others still scan.
    write("file_root", "not a folder");
    manager->add_resource_root(tree.item("file_root").get(), vhcore::NULL_SYMBOL);
    write("root/c.dat", "c");
    EXPECT_EQ(manager->scan_roots(), 1);
    EXPECT_TRUE(manager->contains_resource_id(id("c")));
}

}  // namespace
}  // namespace vhapplication
