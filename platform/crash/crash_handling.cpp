#include "platform/crash/crash_handling.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>

#include "platform/backtrace/backtrace.h"

namespace vhplatform {

namespace {

constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// Room for the crash handler's own work (folder look-ups, symbol names, a
// report upload), not only for the report writer.
constexpr size_t ALTERNATE_STACK_SIZE = 2 * 1024 * 1024;
constexpr size_t REPORT_FRAMES = 128;

std::atomic<CRASH_SIGNAL_CALLBACK> g_callback{nullptr};
std::atomic<int> g_crashing_thread{0};
std::atomic<bool> g_from_terminate{false};
std::once_flag g_install_once;
bool g_installed = false;

int current_thread_id() { return static_cast<int>(syscall(SYS_gettid)); }

// Back to the default action, sent again to this thread: it arrives as soon
// as the handler returns (crash signals are blocked while it runs), and a
// fault re-executes and faults anyway.
void end_with_default_action(int signal_number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
    syscall(SYS_tgkill, getpid(), current_thread_id(), signal_number);
}

void on_crash_signal(int signal_number, siginfo_t* signal_info, void* context) {
    const int self = current_thread_id();
    int expected = 0;
    while (!g_crashing_thread.compare_exchange_strong(expected, self)) {
        if (expected == self) {  // a fault inside this thread's own report
            end_with_default_action(signal_number);
            return;
        }
        expected = 0;
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    CRASH_SIGNAL_INFO info;
    info.signal_number = signal_number;
    info.signal_code = signal_info ? signal_info->si_code : 0;
    info.fault_address = signal_info ? reinterpret_cast<uint64_t>(signal_info->si_addr) : 0;
    info.program_counter = program_counter_of_signal_context(context);
    info.context = context;
    info.thread_id = self;
    info.from_terminate = g_from_terminate.load();
    if (CRASH_SIGNAL_CALLBACK callback = g_callback.load()) callback(info);
    end_with_default_action(signal_number);
}

[[noreturn]] void on_terminate() {
    g_from_terminate.store(true);
    std::abort();
}

// ---- hand formatting for the report

struct REPORT_WRITER {
    int descriptor = -1;
    size_t used = 0;
    size_t total = 0;
    bool failed = false;
    char buffer[1024];

    void flush() {
        if (used && !write_all(descriptor, buffer, used)) failed = true;
        total += used;
        used = 0;
    }
    void put(const char* text, size_t length) {
        while (length) {
            if (used == sizeof buffer) flush();
            size_t n = sizeof buffer - used;
            if (n > length) n = length;
            memcpy(buffer + used, text, n);
            used += n;
            text += n;
            length -= n;
        }
    }
    void put(const char* text) { put(text, strlen(text)); }
    void put_decimal(int64_t value) {
        char digits[24];
        int n = 0;
        uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (value < 0) put("-", 1);
        while (n) put(&digits[--n], 1);
    }
    void put_hex(uint64_t value) {
        char digits[18] = {'0', 'x'};
        for (int i = 0; i < 16; ++i) digits[2 + i] = "0123456789abcdef"[(value >> (60 - 4 * i)) & 0xF];
        put(digits, sizeof digits);
    }
};

void copy_file_into(REPORT_WRITER& out, const char* path) {
    const int source = open(path, O_RDONLY | O_CLOEXEC);
    if (source < 0) return;
    char chunk[512];
    for (;;) {
        const ssize_t n = read(source, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.put(chunk, static_cast<size_t>(n));
    }
    close(source);
}

bool read_meminfo_kib(const char* text, const char* key, uint64_t& value) {
    const char* at = strstr(text, key);
    if (!at) return false;
    at += strlen(key);
    while (*at == ' ' || *at == '\t') ++at;
    char* end = nullptr;
    value = strtoull(at, &end, 10) * 1024;
    return end != at;
}

bool read_small_file(const char* path, char* buffer, size_t size) {
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    size_t used = 0;
    while (used + 1 < size) {
        const ssize_t n = read(descriptor, buffer + used, size - 1 - used);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        used += static_cast<size_t>(n);
    }
    close(descriptor);
    buffer[used] = 0;
    return used > 0;
}

}  // namespace

bool prepare_crash_signal_stack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) && current.ss_size >= ALTERNATE_STACK_SIZE)
        return true;
    const long page = sysconf(_SC_PAGESIZE);
    // One guard page below the stack: an overflow of the handler faults.
    void* block = mmap(nullptr, ALTERNATE_STACK_SIZE + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return false;
    mprotect(block, page, PROT_NONE);
    stack_t stack{};
    stack.ss_sp = static_cast<char*>(block) + page;
    stack.ss_size = ALTERNATE_STACK_SIZE;
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(block, ALTERNATE_STACK_SIZE + page);
        return false;
    }
    return true;  // kept for the life of the thread
}

bool install_crash_signal_handlers(CRASH_SIGNAL_CALLBACK callback) {
    g_callback.store(callback);
    std::call_once(g_install_once, [] {
        // The unwinder loads what it needs on its first walk: do that now.
        uint64_t counters[4];
        capture_program_counters(counters, 4, 0);
        struct sigaction action {};
        action.sa_sigaction = &on_crash_signal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int signal_number : CRASH_SIGNALS) sigaddset(&action.sa_mask, signal_number);
        bool all = true;
        for (int signal_number : CRASH_SIGNALS) all = sigaction(signal_number, &action, nullptr) == 0 && all;
        std::set_terminate(&on_terminate);
        g_installed = all;
    });
    prepare_crash_signal_stack();
    return g_installed;
}

const char* crash_signal_name(int signal_number) {
    switch (signal_number) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGILL: return "SIGILL";
        case SIGFPE: return "SIGFPE";
        case SIGABRT: return "SIGABRT";
        case 0: return "none";
        default: return "signal";
    }
}

__attribute__((noinline)) bool write_crash_report(const char* path, const CRASH_SIGNAL_INFO* info) {
    if (!path || !*path) return false;
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) return false;
    REPORT_WRITER out;
    out.descriptor = descriptor;
    out.put("Crash report\nProcess: ");
    out.put_decimal(getpid());
    out.put("\nThread: ");
    out.put_decimal(info && info->thread_id ? info->thread_id : current_thread_id());
    out.put("\nSignal: ");
    out.put_decimal(info ? info->signal_number : 0);
    out.put(" ");
    out.put(crash_signal_name(info ? info->signal_number : 0));
    if (info && info->from_terminate) out.put(" (std::terminate)");
    out.put("\nCode: ");
    out.put_decimal(info ? info->signal_code : 0);
    out.put("\nFault address: ");
    out.put_hex(info ? info->fault_address : 0);
    out.put("\nProgram counter: ");
    out.put_hex(info ? info->program_counter : 0);

    uint64_t counters[REPORT_FRAMES];
    const size_t count = capture_program_counters(counters, REPORT_FRAMES, 0);
    size_t first = 0;
    if (info && info->program_counter) {
        // Drop the handler's own frames when the interrupted one is found.
        for (size_t i = 0; i < count; ++i) {
            if (counters[i] == info->program_counter) {
                first = i;
                break;
            }
        }
    }
    out.put("\nFrames:\n");
    for (size_t i = first; i < count; ++i) {
        out.put("  #");
        out.put_decimal(static_cast<int64_t>(i - first));
        out.put(" ");
        out.put_hex(counters[i]);
        out.put("\n");
    }
    out.put("Memory map:\n");
    copy_file_into(out, "/proc/self/maps");
    out.flush();
    const bool closed = close(descriptor) == 0;
    return closed && !out.failed && out.total > 0;
}

bool read_memory_status(MEMORY_STATUS& status, const char* meminfo_path) {
    status = MEMORY_STATUS{};
    char text[8192];
    if (!read_small_file(meminfo_path, text, sizeof text)) return false;
    if (!read_meminfo_kib(text, "MemTotal:", status.total_physical)) return false;
    if (!read_meminfo_kib(text, "MemAvailable:", status.available_physical))
        read_meminfo_kib(text, "MemFree:", status.available_physical);
    // The address space left: the limit (else the 47-bit user space) less
    // what the process has mapped.
    uint64_t limit = uint64_t(1) << 47;
    rlimit address_space{};
    if (getrlimit(RLIMIT_AS, &address_space) == 0 && address_space.rlim_cur != RLIM_INFINITY)
        limit = address_space.rlim_cur;
    uint64_t mapped = 0;
    char self[8192];
    if (read_small_file("/proc/self/status", self, sizeof self)) read_meminfo_kib(self, "VmSize:", mapped);
    status.available_virtual = limit > mapped ? limit - mapped : 0;
    return true;
}

bool is_program_running(const char* file_name) {
    if (!file_name || !*file_name) return false;
    DIR* processes = opendir("/proc");
    if (!processes) return false;
    bool found = false;
    while (dirent* entry = readdir(processes)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        char link[sizeof entry->d_name + 16];
        snprintf(link, sizeof link, "/proc/%s/exe", entry->d_name);
        char target[4096];
        const ssize_t n = readlink(link, target, sizeof target - 1);
        if (n <= 0) continue;  // gone, or not ours to look at
        target[n] = 0;
        const char* slash = strrchr(target, '/');
        if (strcmp(slash ? slash + 1 : target, file_name) == 0) {
            found = true;
            break;
        }
    }
    closedir(processes);
    return found;
}

bool start_detached_program(const char* path, const char* argument, int* error) {
    int ignored = 0;
    if (!error) error = &ignored;
    *error = 0;
    if (!path || path[0] != '/') {
        *error = EINVAL;
        return false;
    }
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        *error = errno;
        return false;
    }
    char* const argv[] = {const_cast<char*>(path), const_cast<char*>(argument), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        *error = errno;
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        // The grandchild runs the program; the child exits at once so the
        // program belongs to no one here and leaves no zombie.
        close(report[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        const int null_input = open("/dev/null", O_RDONLY);
        if (null_input >= 0) {
            dup2(null_input, 0);
            if (null_input != 0) close(null_input);
        }
        execv(path, argv);
        const int failure = errno;
        write_all(report[1], reinterpret_cast<const char*>(&failure), sizeof failure);
        _exit(127);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int failure = 0;
    ssize_t n;
    while ((n = read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (n == static_cast<ssize_t>(sizeof failure)) {
        *error = failure;
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = ECHILD;
        return false;
    }
    return true;
}

int connect_local_socket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return -1;
    memcpy(address.sun_path, path.data(), path.size());
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return -1;
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

int wait_for_local_socket(const std::string& path, int timeout_ms) {
    for (int waited = 0;; waited += 50) {
        const int descriptor = connect_local_socket(path);
        if (descriptor >= 0 || waited >= timeout_ms) return descriptor;
        const timespec pause{0, 50 * 1000000};
        nanosleep(&pause, nullptr);
    }
}

bool write_all(int descriptor, const char* data, size_t length) {
    bool is_socket = true;
    while (length) {
        ssize_t n = is_socket ? send(descriptor, data, length, MSG_NOSIGNAL) : write(descriptor, data, length);
        if (n < 0 && is_socket && errno == ENOTSOCK) {
            is_socket = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

void close_descriptor(int descriptor) {
    if (descriptor >= 0) close(descriptor);
}

}  // namespace vhplatform
