#include "generic/system/application_mutex.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace vhapplication {
namespace {

// Every lock file goes to a runtime folder the test makes.
class ApplicationMutexTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/corvane-mutex-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        ASSERT_EQ(setenv("XDG_RUNTIME_DIR", root_.c_str(), 1), 0);
    }
    void TearDown() override {
        unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(root_);
    }
    std::string root_;
};

TEST_F(ApplicationMutexTest, SecondInstanceOfMyAppIsNotTheOnlyOne) {
    APPLICATION_MUTEX_WINDOWS first;
    EXPECT_FALSE(first.create(vhcore::STRING("My App")));
    EXPECT_TRUE(first.is_only_instance());
    EXPECT_EQ(first.full_name(), "Local\\My_App");
    EXPECT_TRUE(std::filesystem::exists(root_ + "/My_App.lock"));

    APPLICATION_MUTEX_WINDOWS second;
    EXPECT_TRUE(second.create(vhcore::STRING("My App")));
    EXPECT_FALSE(second.is_only_instance());
    EXPECT_EQ(second.creation_error, ERROR_ALREADY_EXISTS);

    // Another process of the same user sees it too.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        APPLICATION_MUTEX_WINDOWS other;
        const bool exists = other.create(vhcore::STRING("My App"));
        _exit(exists && !other.is_only_instance() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(ApplicationMutexTest, OnlyTheFirstCreateCountsAndTheNameIsFreedAtTheEnd) {
    {
        APPLICATION_MUTEX_WINDOWS holder;
        EXPECT_FALSE(holder.create(vhcore::STRING("Editor")));
        const int descriptor = holder.mutex;
        EXPECT_FALSE(holder.create(vhcore::STRING("Other")));  // keeps the first
        EXPECT_EQ(holder.mutex, descriptor);
        EXPECT_EQ(holder.full_name(), "Local\\Editor");
    }
    APPLICATION_MUTEX_WINDOWS later;
    EXPECT_FALSE(later.create(vhcore::STRING("Editor")));
    EXPECT_TRUE(later.is_only_instance());
}

TEST_F(ApplicationMutexTest, EmptyNameSkipsTheCheckAndNamesStayInTheFolder) {
    APPLICATION_MUTEX_WINDOWS unnamed;
    EXPECT_FALSE(unnamed.create(vhcore::STRING()));
    EXPECT_TRUE(unnamed.is_only_instance());

    // A name cannot lead out of the runtime folder.
    APPLICATION_MUTEX_WINDOWS sneaky;
    EXPECT_FALSE(sneaky.create(vhcore::STRING("../up/and away")));
    EXPECT_TRUE(std::filesystem::exists(root_ + "/.._up_and_away.lock"));

    EXPECT_EQ(&get_application_mutex(), &get_application_mutex());
}

}  // namespace
}  // namespace vhapplication
