// Runs the built editor program as a user would, in a home folder of its own.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path editor_program() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return self.parent_path().parent_path().parent_path() / "editor" / "corvane_editor";
}

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = editor_program();
        if (!fs::exists(program_)) GTEST_SKIP() << "no program at " << program_;
        char pattern[] = "/tmp/corvane_program_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_", 0) == 0) continue;
            environment_.push_back(entry);
        }
        environment_.push_back("HOME=" + root_);
        environment_.push_back("XDG_RUNTIME_DIR=" + root_);
    }
    void TearDown() override {
        if (!root_.empty()) fs::remove_all(root_);
    }

    // Standard error goes to a file in the test's folder.
    pid_t start(const std::vector<std::string>& arguments, const std::string& error_file) {
        std::vector<std::string> texts{program_.string()};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv, envp;
        for (std::string& t : texts) argv.push_back(t.data());
        argv.push_back(nullptr);
        for (std::string& e : environment_) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string error_path = root_ + "/" + error_file;
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int failed = posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return failed ? -1 : pid;
    }

    // The exit status as the shell sees it; -1 when it had to be killed.
    static int wait_for(pid_t pid, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string read_file(const std::string& name) const {
        std::ifstream in(root_ + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path program_;
    std::string root_;
    std::vector<std::string> environment_;
};

}  // namespace

TEST_F(ProgramRun, StartsAndQuitsAfterStartup) {
    const pid_t pid = start({"--quit_after_startup"}, "run.err");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(wait_for(pid, std::chrono::seconds(30)), 0) << read_file("run.err");
}

TEST_F(ProgramRun, ASecondInstanceEndsWith255) {
    const pid_t first = start({}, "first.err");
    ASSERT_GT(first, 0);
    // The first instance holds its lock once the file is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(root_ + "/Corvane_Editor.lock") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const pid_t second = start({"--quit_after_startup"}, "second.err");
    ASSERT_GT(second, 0);
    EXPECT_EQ(wait_for(second, std::chrono::seconds(30)), 255);
    EXPECT_NE(read_file("second.err").find(
                  "aborting startup because we already detected a running process with name Corvane Editor"),
              std::string::npos);

    int status = 0;
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first instance is unaffected";
    kill(first, SIGKILL);
    waitpid(first, &status, 0);
}
