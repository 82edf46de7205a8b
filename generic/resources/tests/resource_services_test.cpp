#include "generic/resources/resource_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic/application/application_information.h"
#include "generic/application/command_line.h"
#include "generic/application/special_items.h"
#include "generic/files/file_manager.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/resources/resource_manager.h"
#include "generic/system/application_mutex.h"
#include "generic/threads/event.h"

namespace vhapplication {
namespace {

// The application services' start-up and shutdown in a temporary home.
class ResourceServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        if (vhcore::FILE_MANAGER::exists()) vhcore::FILE_MANAGER::destroy_instance();
        ASSERT_EQ(vhcore::FILE_MANAGER::create_instance()->initialise(), 0);
        if (!vhcore::EVENT_MANAGER::exists()) vhcore::EVENT_MANAGER::create_instance();
        get_application_mutex();
        install_special_items_for_settings();
        const char* arguments[] = {"corvane"};
        COMMAND_LINE::create_instance()->parse(1, arguments);
        install_resource_services();
    }
    void TearDown() override {
        APPLICATION_INFO::shutdown();
        install_application_service_hooks(APPLICATION_SERVICE_HOOKS());
        COMMAND_LINE::destroy_instance();
        vhcore::FILE_MANAGER::destroy_instance();
    }

    vhcore::testing::TEMP_TREE tree;
    vhcore::testing::TEMP_USER_FOLDERS folders{tree};
};

TEST_F(ResourceServicesTest, StartUpMakesTheManagerOverTheUserFolderAndShutdownDeletesIt) {
    APPLICATION_SETUP setup;
    setup.name = vhcore::STRING("Tool");
    setup.version = VERSION_NUMBER(5, 2, 0, 815, 5, 2);
    setup.folder_flags = 37;
    setup.settings_version = 2;
    APPLICATION_INFO::initialise(setup);

    RESOURCE_MANAGER* manager = RESOURCE_MANAGER::get_instance_pointer();
    ASSERT_TRUE(manager);
    vhcore::FILE_ITEM_REFERENCE user =
        vhcore::FILE_MANAGER::get_instance_pointer()->get_special_item(special_item_names().user_folder);
    ASSERT_TRUE(user);
    const std::vector<RESOURCE_ROOT> roots = manager->get_resource_roots();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots[0].item->get_path(), user->get_path());
    EXPECT_EQ(roots[0].base_folder, special_item_names().user_folder);
    EXPECT_TRUE(manager->get_cache(vhcore::SYMBOL::intern("true")));

    register_frame_resource_types();
    std::vector<std::string> names;
    for (const RESOURCE_TYPE* type : manager->get_resource_types()) names.emplace_back(type->get_name().view());
    EXPECT_EQ(names, (std::vector<std::string>{"XML", "Text", "Text Stream", "json"}));

    APPLICATION_INFO::shutdown();
    EXPECT_FALSE(RESOURCE_MANAGER::exists());
}

}  // namespace
}  // namespace vhapplication
