#include "platform/process/process.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>

namespace vhplatform {

namespace {

// A folder only this user can enter, owned by this user, not a link.
bool is_private_folder(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

}  // namespace

std::string choose_runtime_folder(const char* xdg_runtime_dir, const std::string& fallback) {
    if (xdg_runtime_dir && xdg_runtime_dir[0] == '/' && is_private_folder(xdg_runtime_dir)) return xdg_runtime_dir;
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return {};
    // Someone else may have made it first in the shared /tmp.
    return is_private_folder(fallback) ? fallback : std::string();
}

std::string runtime_folder() {
    return choose_runtime_folder(std::getenv("XDG_RUNTIME_DIR"), "/tmp/corvane-" + std::to_string(geteuid()));
}

int take_instance_lock(const std::string& file_name, int* error) {
    int failure = 0;
    int descriptor = -1;
    const std::string folder = runtime_folder();
    if (folder.empty()) {
        failure = EACCES;
    } else if (file_name.empty() || file_name.find('/') != std::string::npos) {
        failure = EINVAL;
    } else {
        descriptor = open((folder + "/" + file_name).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            failure = errno;
        } else if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            failure = errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
            close(descriptor);
            descriptor = -1;
        }
    }
    if (error) *error = failure;
    return descriptor;
}

void release_instance_lock(int descriptor) {
    if (descriptor >= 0) close(descriptor);  // closing drops the lock
}

namespace {

// Writes with SIGPIPE held back for this thread, so that a closed pipe
// answers EPIPE; a SIGPIPE raised by the write is taken off again.
ssize_t write_without_sigpipe(int descriptor, const char* text, size_t length) {
    sigset_t pipe_only, previous, pending;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_only, &previous);
    const ssize_t result = write(descriptor, text, length);
    const int saved = errno;
    if (result < 0 && saved == EPIPE && !was_pending) {
        const timespec no_wait{0, 0};
        while (sigtimedwait(&pipe_only, nullptr, &no_wait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = saved;
    return result;
}

}  // namespace

int write_standard_output(const char* text, size_t length, size_t* written) {
    size_t done = 0;
    int failure = 0;
    while (done < length) {
        const ssize_t result = write_without_sigpipe(STDOUT_FILENO, text + done, length - done);
        if (result < 0) {
            if (errno == EINTR) continue;
            failure = errno;
            break;
        }
        done += static_cast<size_t>(result);
    }
    if (written) *written = done;
    return failure;
}

bool standard_output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

namespace {

// The signal handler only writes the signal's number into a pipe; a
// watcher thread reads it and calls the console handler outside the signal.
struct CONSOLE_SIGNALS {
    std::mutex lock;
    int pipe_read = -1;
    std::atomic<int> pipe_write{-1};
    std::atomic<CONSOLE_SIGNAL_HANDLER> handler{nullptr};
    bool installed = false;
    struct sigaction previous_interrupt {};
    struct sigaction previous_terminate {};
};

CONSOLE_SIGNALS& console_signals() {
    static CONSOLE_SIGNALS* const signals = new CONSOLE_SIGNALS;  // the watcher may outlive static destruction
    return *signals;
}

void forward_signal(int signal_number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal_number);
    const int descriptor = console_signals().pipe_write.load(std::memory_order_relaxed);
    if (descriptor >= 0) {
        [[maybe_unused]] const ssize_t ignored = write(descriptor, &byte, 1);
    }
    errno = saved;
}

void watch_signals(int pipe_read) {
    unsigned char byte = 0;
    for (;;) {
        const ssize_t result = read(pipe_read, &byte, 1);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) return;
        const int signal_number = byte;
        const CONSOLE_SIGNAL_HANDLER handler = console_signals().handler.load();
        if (!handler) continue;  // removed while the signal was on its way
        if (handler(signal_number)) continue;
        // Not handled: the default action, as if nobody had listened.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signal_number, &fallback, nullptr);
        raise(signal_number);
    }
}

}  // namespace

bool install_console_signal_handler(CONSOLE_SIGNAL_HANDLER handler) {
    CONSOLE_SIGNALS& signals = console_signals();
    std::lock_guard<std::mutex> hold(signals.lock);
    signals.handler.store(handler);
    if (signals.pipe_read < 0) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return false;
        signals.pipe_read = ends[0];
        signals.pipe_write.store(ends[1]);
        std::thread(&watch_signals, ends[0]).detach();
    }
    if (signals.installed) return true;
    struct sigaction action {};
    action.sa_handler = &forward_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGINT, &action, &signals.previous_interrupt) != 0) return false;
    if (sigaction(SIGTERM, &action, &signals.previous_terminate) != 0) {
        sigaction(SIGINT, &signals.previous_interrupt, nullptr);
        return false;
    }
    signals.installed = true;
    return true;
}

void remove_console_signal_handler() {
    CONSOLE_SIGNALS& signals = console_signals();
    std::lock_guard<std::mutex> hold(signals.lock);
    if (!signals.installed) return;
    sigaction(SIGINT, &signals.previous_interrupt, nullptr);
    sigaction(SIGTERM, &signals.previous_terminate, nullptr);
    signals.installed = false;
    signals.handler.store(nullptr);
}

std::FILE* open_file_for_writing(const char* path, bool append) {
    if (!path || !*path) return nullptr;
    return std::fopen(path, append ? "abe" : "wbe");
}

}  // namespace vhplatform
