#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "generic/application/persistent_user_data.h"
#include "generic/files/file_manager.h"
#include "generic/files/tests/temp_tree.h"

namespace {

using vhcore::FILE_ITEM_REFERENCE;
using vhcore::FILE_MANAGER;
using vhcore::STRING;

class FAKE_PROVIDER final : public vhdistribution::GAME_SAVE_PROVIDER {
public:
    uint64_t get_available_bytes() override { return enabled ? 100 : 0; }
    uint64_t get_total_bytes() override { return enabled ? 1000 : 0; }
    bool is_cloud_storage_enabled() override { return enabled; }
    bool enabled = false;
};

FAKE_PROVIDER g_provider;
vhdistribution::GAME_SAVE_PROVIDER* fake_provider() { return &g_provider; }

class PersistentUserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        user_folders = std::make_unique<vhcore::testing::TEMP_USER_FOLDERS>(tree);
        manager = FILE_MANAGER::exists() ? FILE_MANAGER::get_instance_pointer() : FILE_MANAGER::create_instance();
        manager->initialise();
        tree.make_folder("cloud");
    }
    void TearDown() override {
        vhdistribution::install_game_save_provider_hook(nullptr);
        manager->set_special_item(cloud_symbol, FILE_ITEM_REFERENCE());
        FILE_MANAGER::shutdown_instance();
    }
    STRING local_folder(const char* name) { return PERSISTENT_USER_DATA(STRING(name)).get_local_file_item().get(); }

    vhcore::testing::TEMP_TREE tree;
    std::unique_ptr<vhcore::testing::TEMP_USER_FOLDERS> user_folders;
    FILE_MANAGER* manager = nullptr;
    const vhcore::SYMBOL cloud_symbol = vhcore::SYMBOL::intern("cloud_application");
};

TEST_F(PersistentUserDataTest, DataSetFolderLiesInTheCloudFolder) {
    EXPECT_EQ(local_folder("shortcuts").view(), "");  // no cloud folder registered
    manager->set_special_item(cloud_symbol, tree.item("cloud/"));
    const STRING first = local_folder("shortcuts");
    EXPECT_EQ(first.view(), tree.path("cloud/shortcuts/").view());
    EXPECT_TRUE(tree.exists("cloud/shortcuts"));
    EXPECT_EQ(local_folder("shortcuts").view(), first.view());
    // A name that would climb out of the cloud folder stays one folder below it.
    const STRING climbing = local_folder("..\\..\\escape");
    EXPECT_EQ(climbing.view().substr(0, tree.path("cloud/").view().size()), tree.path("cloud/").view());
    EXPECT_FALSE(tree.exists("escape"));
}

TEST_F(PersistentUserDataTest, SpaceComesFromTheDistribution) {
    PERSISTENT_USER_DATA data(STRING("addons"));
    EXPECT_EQ(data.get_remaining_space(), 0u);  // no distribution store
    EXPECT_EQ(data.get_total_space(), 0u);
    EXPECT_FALSE(PERSISTENT_USER_DATA::is_cloud_storage_enabled());
    vhdistribution::install_game_save_provider_hook(&fake_provider);
    g_provider.enabled = false;
    EXPECT_EQ(data.get_remaining_space(), 0u);
    EXPECT_FALSE(PERSISTENT_USER_DATA::is_cloud_storage_enabled());
    g_provider.enabled = true;
    EXPECT_EQ(data.get_remaining_space(), 100u);
    EXPECT_EQ(data.get_total_space(), 1000u);
    EXPECT_TRUE(PERSISTENT_USER_DATA::is_cloud_storage_enabled());
    EXPECT_EQ(data.commit(), 0);
}

}  // namespace
