#include "generic/graphics/shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic/core/unicode.h"

namespace vhgraphics {
namespace {

std::vector<std::vector<std::string>> g_started;
bool g_launch_result = true;

bool recording_launcher(const char* const* argv) {
    std::vector<std::string> args;
    for (; *argv; ++argv) args.emplace_back(*argv);
    g_started.push_back(args);
    return g_launch_result;
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_started.clear();
        g_launch_result = true;
        previous_ = set_shell_launcher(&recording_launcher);
    }
    void TearDown() override { set_shell_launcher(previous_); }
    SHELL_LAUNCHER previous_ = nullptr;
};

TEST_F(ShellTest, OpensCompletedWebAddressesWithTheViewer) {
    // Through the core's hook, as the rest of the system calls it.
    EXPECT_TRUE(vhcore::open_web_address(vhcore::STRING("  example.com/a b ")));
    ASSERT_EQ(g_started.size(), 1u);
    EXPECT_EQ(g_started[0], (std::vector<std::string>{"xdg-open", "http://example.com/a b"}));
}

TEST_F(ShellTest, RefusesOtherSchemesAndReportsViewerFailure) {
    EXPECT_FALSE(open_address_in_shell(vhcore::STRING("file:///etc/passwd")));
    EXPECT_FALSE(open_address_in_shell(vhcore::STRING("smb://host/share")));
    EXPECT_FALSE(open_address_in_shell(vhcore::STRING("")));
    EXPECT_TRUE(g_started.empty());
    g_launch_result = false;
    EXPECT_FALSE(open_address_in_shell(vhcore::STRING("https://example.com")));
    EXPECT_EQ(g_started.size(), 1u);
}

}  // namespace
}  // namespace vhgraphics
