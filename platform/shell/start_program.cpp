#include "platform/shell/start_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace vhplatform {

namespace {

// A viewer that cannot handle the document fails at once; one that works may
// run for as long as the user keeps it open.
constexpr auto kFailureWait = std::chrono::milliseconds(500);
constexpr auto kPollStep = std::chrono::milliseconds(10);

bool exited_cleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

}  // namespace

bool start_program(const char* const* argv) {
    if (!argv || !argv[0]) return false;
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;

    const auto deadline = std::chrono::steady_clock::now() + kFailureWait;
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return exited_cleanly(status);
        if (r < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(kPollStep);
    }
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace vhplatform
