#include "platform/debugger/debugger.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace vhplatform {

void write_debugger_output(const char* text, size_t length) {
    while (length > 0) {
        const ssize_t written = write(STDERR_FILENO, text, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void write_debugger_output(const char* text) {
    if (text) write_debugger_output(text, std::strlen(text));
}

bool is_debugger_present() {
    // "TracerPid:\t<pid>" in the process status; 0 when nobody traces us.
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[4096];
    size_t used = 0;
    for (;;) {
        const ssize_t n = read(fd, buffer + used, sizeof buffer - 1 - used);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        used += static_cast<size_t>(n);
        if (used == sizeof buffer - 1) break;
    }
    close(fd);
    buffer[used] = 0;
    const char* field = std::strstr(buffer, "TracerPid:");
    if (!field) return false;
    return std::strtol(field + std::strlen("TracerPid:"), nullptr, 10) != 0;
}

void break_into_debugger() {
    if (is_debugger_present()) std::raise(SIGTRAP);
}

void play_warning_sound() {
    if (isatty(STDERR_FILENO)) write_debugger_output("\a", 1);
}

}  // namespace vhplatform
