#include "platform/process/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace vhplatform {
namespace {

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/corvane-process-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::string root_;
};

TEST_F(ScratchFolder, RuntimeFolderMustBePrivate) {
    const std::string xdg = root_ + "/xdg";
    const std::string fallback = root_ + "/fallback";
    ASSERT_EQ(mkdir(xdg.c_str(), 0700), 0);
    EXPECT_EQ(choose_runtime_folder(xdg.c_str(), fallback), xdg);
    EXPECT_FALSE(std::filesystem::exists(fallback));

    // Others may enter it, it is relative or a link: the fallback, made private.
    chmod(xdg.c_str(), 0755);
    EXPECT_EQ(choose_runtime_folder(xdg.c_str(), fallback), fallback);
    struct stat info {};
    ASSERT_EQ(stat(fallback.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(choose_runtime_folder("relative", fallback), fallback);
    const std::string link = root_ + "/link";
    ASSERT_EQ(symlink(fallback.c_str(), link.c_str()), 0);
    EXPECT_EQ(choose_runtime_folder(link.c_str(), fallback), fallback);

    // A fallback someone left open to others is refused.
    chmod(fallback.c_str(), 0777);
    EXPECT_EQ(choose_runtime_folder(nullptr, fallback), "");
}

TEST_F(ScratchFolder, InstanceLockIsHeldAgainstOtherOpenersAndProcesses) {
    ASSERT_EQ(chmod(root_.c_str(), 0700), 0);
    ASSERT_EQ(setenv("XDG_RUNTIME_DIR", root_.c_str(), 1), 0);
    int error = -1;
    const int first = take_instance_lock("My_App.lock", &error);
    ASSERT_GE(first, 0);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(std::filesystem::exists(root_ + "/My_App.lock"));

    EXPECT_EQ(take_instance_lock("My_App.lock", &error), -1);
    EXPECT_EQ(error, EWOULDBLOCK);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int child_error = 0;
        const int descriptor = take_instance_lock("My_App.lock", &child_error);
        _exit(descriptor < 0 && child_error == EWOULDBLOCK ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    release_instance_lock(first);
    const int again = take_instance_lock("My_App.lock", &error);
    EXPECT_GE(again, 0);
    release_instance_lock(again);

    EXPECT_EQ(take_instance_lock("../escape.lock", &error), -1);
    EXPECT_EQ(error, EINVAL);
    unsetenv("XDG_RUNTIME_DIR");
}

std::atomic<int> g_signal_seen{0};

bool record_signal(int signal_number) {
    g_signal_seen = signal_number;
    return signal_number == SIGINT;  // SIGTERM is left to its default action
}

bool wait_for_signal(int signal_number) {
    for (int i = 0; i < 500 && g_signal_seen != signal_number; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return g_signal_seen == signal_number;
}

TEST(ConsoleSignalsDeathTest, InterruptReachesTheHandlerOutsideTheSignal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!install_console_signal_handler(&record_signal)) std::_Exit(2);
            raise(SIGINT);
            std::_Exit(wait_for_signal(SIGINT) ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            install_console_signal_handler(&record_signal);
            raise(SIGTERM);
            std::this_thread::sleep_for(std::chrono::seconds(5));
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EXIT(
        {
            install_console_signal_handler(&record_signal);
            remove_console_signal_handler();
            raise(SIGINT);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

TEST(StandardOutputDeathTest, ClosedReaderGivesAnErrorNotASignal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int ends[2];
            if (pipe(ends) != 0 || dup2(ends[1], STDOUT_FILENO) < 0) std::_Exit(2);
            close(ends[0]);
            size_t written = 7;
            const int failure = write_standard_output("text", 4, &written);
            std::_Exit(failure == EPIPE && written == 0 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vhplatform
