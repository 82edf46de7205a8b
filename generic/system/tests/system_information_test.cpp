#include "generic/system/system_information.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "generic/files/file_manager.h"
#include "generic/threads/job_system.h"
#include "platform/system_information/system_information.h"

namespace vhcore {
namespace {

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/corvane-system-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string root_;
};

TEST(OsVersionTest, ReadsKernelReleases) {
    struct CASE {
        const char* release;
        uint32_t major, minor, patch;
        const char* build;
    };
    const CASE cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0, "18-amd64"},
        {"6.18.44-fc-v2836", 6, 18, 44, "fc-v2836"},
        {"5.15.0", 5, 15, 0, "0"},
        {"6.8-rc1", 6, 8, 0, "rc1"},
        {"4.4.0+", 4, 4, 0, "0"},
        {"", 0, 0, 0, "0"},
    };
    for (const CASE& c : cases) {
        const OS_VERSION version = make_os_version(c.release);
        EXPECT_EQ(version.major, c.major) << c.release;
        EXPECT_EQ(version.minor, c.minor) << c.release;
        EXPECT_EQ(version.release, c.patch) << c.release;
        EXPECT_EQ(version.build_text, c.build) << c.release;
    }
    EXPECT_EQ(format_os_version_text(make_os_version("6.1.0-18-amd64")), "Version 6.1.0-18-amd64");
}

TEST(OsVersionTest, DescribesTheRunningSystem) {
    const std::string description(get_os_description().view());
    EXPECT_TRUE(std::regex_match(description, std::regex(R"(.+ 64-bit \(Version \d+\.\d+\.\d+-.+\))"))) << description;
    std::string pretty;
    if (vhplatform::read_os_release_value("PRETTY_NAME", pretty) && !pretty.empty()) {
        EXPECT_EQ(description.rfind(pretty + " 64-bit (", 0), 0u) << description;
    }
    EXPECT_FALSE(get_os_edition_name().is_empty());
    EXPECT_EQ(get_platform_name(), "Windows");
}

TEST(ProcessorInformationTest, GathersOnceAndAgreesWithItself) {
    init_processor_information();
    const PROCESSOR_INFORMATION& information = get_processor_information();
    EXPECT_TRUE(information.processor_information_ready);
    EXPECT_GT(get_processor_count(), 0u);
    EXPECT_GE(get_processor_count(), get_processor_core_count());
    EXPECT_GT(get_processor_core_count(), 0u);
    const uint64_t before = get_processor_count();
    init_processor_information();  // no second count on top of the first
    EXPECT_EQ(get_processor_count(), before);
    EXPECT_EQ(get_processor_name(), vhplatform::read_processor_name().c_str());
    EXPECT_EQ(logical_processor_count_hook.load(), &get_processor_count);  // the job system counts the same way
}

TEST_F(ScratchFolder, MachineIdentityIsAKeyedHashOfTheMachineId) {
    const std::string id_file = root_ + "/machine-id";
    std::ofstream(id_file) << "3d1219c7c4c5404aaa1f6d2a48adfda4\n";
    const STRING identity = make_machine_identity(id_file.c_str());
    // HMAC-SHA-256 keyed with the id over "corvane machine identity".
    EXPECT_EQ(identity, "caa2fd310c76bc218cb52c9d8ea48e4047999a935bf0bf9d73b0b84c15893140");
    EXPECT_EQ(identity.view().find("3d1219c7"), std::string_view::npos);

    EXPECT_EQ(make_machine_identity((root_ + "/none").c_str()), "Registry Error");
    EXPECT_EQ(get_machine_identity().c_str(), get_machine_identity().c_str());  // cached
    EXPECT_EQ(get_machine_identity(), make_machine_identity());
}

TEST_F(ScratchFolder, LogFilesAreCreatedAnewOrAppendedTo) {
    const STRING path = system_path_from_posix(root_ + "/channel.log");
    ASSERT_NE(path.view().find('\\'), std::string_view::npos);

    std::FILE* file = open_log_file(path, true);
    ASSERT_NE(file, nullptr);
    std::fputs("one\n", file);
    std::fclose(file);
    file = open_log_file(path, true);
    ASSERT_NE(file, nullptr);
    std::fputs("two\n", file);
    std::fclose(file);
    EXPECT_EQ(read(root_ + "/channel.log"), "one\ntwo\n");

    file = open_log_file(path, false);
    ASSERT_NE(file, nullptr);
    std::fputs("three\n", file);
    std::fclose(file);
    EXPECT_EQ(read(root_ + "/channel.log"), "three\n");

    EXPECT_EQ(open_log_file(system_path_from_posix(root_ + "/missing/x.log"), false), nullptr);
    EXPECT_EQ(open_log_file(STRING(), false), nullptr);
}

}  // namespace
}  // namespace vhcore
