#include "platform/shell/start_program.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vhplatform {
namespace {

TEST(StartProgramTest, ReportsWhetherTheProgramStarted) {
    const char* const succeeds[] = {"true", nullptr};
    const char* const fails[] = {"false", nullptr};
    const char* const missing[] = {"corvane-no-such-program", nullptr};
    EXPECT_TRUE(start_program(succeeds));
    EXPECT_FALSE(start_program(fails));
    EXPECT_FALSE(start_program(missing));
    EXPECT_FALSE(start_program(nullptr));
}

TEST(StartProgramTest, PassesArgumentsVerbatimWithoutAShell) {
    // Through a shell the ';' would run a second command that fails.
    const char* const args[] = {"test", "a;false", "=", "a;false", nullptr};
    EXPECT_TRUE(start_program(args));
}

TEST(StartProgramTest, DoesNotWaitForAProgramThatKeepsRunning) {
    const char* const sleeper[] = {"sleep", "1", nullptr};
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(start_program(sleeper));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
}

}  // namespace
}  // namespace vhplatform
