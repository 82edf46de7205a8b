#include "generic/files/file_manager.h"

#include <gtest/gtest.h>
#include <unicode/putil.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "generic/core/unicode.h"

namespace vhcore {
namespace {

std::string str(const STRING& s) { return std::string(s.view()); }

TEST(FileManagerTest, KnowsTheApplicationFolderInSystemForm) {
    FILE_MANAGER::create_instance();
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    EXPECT_FALSE(manager->is_initialised());
    ASSERT_EQ(manager->initialise(false), 0);
    ASSERT_EQ(manager->initialise(false), 0);  // counted

    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(n, 0);
    const std::string executable(self, static_cast<size_t>(n));
    const std::string root = str(manager->get_special_path("application_root"));
    EXPECT_EQ(posix_path_from_system(str(manager->get_special_path("application_executable"))), executable);
    EXPECT_EQ(root.back(), '\\');
    EXPECT_EQ(root.find('/'), std::string::npos);
    EXPECT_EQ(posix_path_from_system(root), executable.substr(0, executable.rfind('/') + 1));
    EXPECT_TRUE(manager->get_special_path("no_such_location").is_empty());

    FILE_MANAGER::shutdown_instance();
    EXPECT_TRUE(FILE_MANAGER::exists());
    FILE_MANAGER::shutdown_instance();
    EXPECT_FALSE(FILE_MANAGER::exists());
}

TEST(FileManagerTest, GivesTheTextServicesTheirDataFolder) {
    FILE_MANAGER::create_instance()->initialise(false);
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    const std::string root = posix_path_from_system(str(manager->get_special_path("application_root")));
    EXPECT_LE(init_icu(), 0);
    EXPECT_EQ(std::string(u_getDataDirectory()), root);

    manager->set_special_path("application_bundled_resources_root", STRING("\\opt\\corvane\\resources\\"));
    EXPECT_LE(init_icu(), 0);
    EXPECT_STREQ(u_getDataDirectory(), "/opt/corvane/resources/");
    FILE_MANAGER::shutdown_instance();
}

}  // namespace
}  // namespace vhcore
