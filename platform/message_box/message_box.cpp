#include "platform/message_box/message_box.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace vhplatform {

namespace {

bool write_all(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

MESSAGE_BOX_ANSWER show_message_box(const char* caption, const char* message, MESSAGE_BOX_BUTTONS buttons) {
    std::string text = "[";
    text += caption ? caption : "";
    text += "]\n";
    text += message ? message : "";
    if (text.empty() || text.back() != '\n') text += '\n';
    if (!write_all(STDERR_FILENO, text)) return MESSAGE_BOX_NONE;
    return buttons == MESSAGE_BOX_BUTTONS_YES_NO ? MESSAGE_BOX_NONE : MESSAGE_BOX_OK;
}

}  // namespace vhplatform
