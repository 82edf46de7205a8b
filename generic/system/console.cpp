#include "generic/system/console.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "generic/core/unicode.h"
#include "platform/process/process.h"

namespace vhcore {

namespace {

uint32_t write_standard_output(const char* text, size_t length, size_t* written) {
    const int failure = vhplatform::write_standard_output(text, length, written);
    if (failure == 0) return 0;
    // A closed or vanished output is no console: halving will not help.
    if (failure == EBADF || failure == EPIPE) return CONSOLE_NO_HANDLE;
    return static_cast<uint32_t>(failure);
}

constexpr CONSOLE_OUTPUT STANDARD_OUTPUT{&write_standard_output, &vhplatform::standard_output_is_terminal};

constinit std::atomic<const CONSOLE_OUTPUT*> g_output{&STANDARD_OUTPUT};
constinit std::atomic<CONSOLE_INTERRUPT_HOOK> g_interrupt_hook{nullptr};
constinit std::atomic<bool> g_console_open{false};

bool on_console_signal(int signal_number) {
    return console_control_handler(signal_number == SIGINT ? CTRL_C_EVENT : CTRL_CLOSE_EVENT) != 0;
}

// True when the bytes [at, next) are the well-formed encoding of a
// character that prints (no C0 or C1 control, no DEL).
bool is_printable_character(const char* text, int32_t at, int32_t next) {
    const char32_t code_point = utf8_decode_code_point(text, at);
    if (code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F)) return false;
    char encoded[5] = {};
    const int32_t length = encode_utf8(encoded, code_point);
    return length == next - at && std::memcmp(encoded, text + at, static_cast<size_t>(length)) == 0;
}

}  // namespace

void install_console_interrupt_hook(CONSOLE_INTERRUPT_HOOK hook) { g_interrupt_hook.store(hook); }

int32_t console_control_handler(uint32_t control_event) {
    if (control_event != CTRL_C_EVENT && control_event != CTRL_CLOSE_EVENT) return 0;
    if (const CONSOLE_INTERRUPT_HOOK hook = g_interrupt_hook.load()) hook();
    return 1;
}

void open_console() {
    vhplatform::install_console_signal_handler(&on_console_signal);
    g_console_open.store(true);
}

void close_console() {
    if (!g_console_open.exchange(false)) return;
    vhplatform::remove_console_signal_handler();
}

bool is_console_open() { return g_console_open.load(); }

void set_console_title(const STRING& text) {
    const CONSOLE_OUTPUT* output = g_output.load();
    if (!output->is_terminal()) return;
    STRING title("\x1b]0;");
    const char* bytes = text.c_str();
    const int32_t length = text.length();
    for (int32_t at = 0; at < length;) {
        int32_t next = at;
        utf8_next_character(bytes, next, length);
        if (next <= at) break;
        if (is_printable_character(bytes, at, next)) title.append(bytes + at, next - at);
        at = next;
    }
    title.append_char('\x07');
    size_t written = 0;
    output->write(title.c_str(), static_cast<size_t>(title.length()), &written);
}

void write_console_text(const STRING& text) {
    const CONSOLE_OUTPUT* output = g_output.load();
    const size_t length = static_cast<size_t>(text.length());
    size_t written = 0;
    const uint32_t status = output->write(text.c_str(), length, &written);
    if (status == 0 || status == CONSOLE_NO_HANDLE) return;
    if (written > 0 && written < length) {
        // Part of it went out: only the rest is still to write.
        write_console_text(STRING(text.c_str() + written, static_cast<int32_t>(length - written)));
        return;
    }
    const int32_t characters = text.character_count();
    if (characters <= 1) return;
    const STRING first = text.left(characters / 2);
    const STRING second = text.substring_from(characters / 2);
    if (!first.is_empty()) write_console_text(first);
    if (!second.is_empty()) write_console_text(second);
}

void set_console_output(const CONSOLE_OUTPUT* output) { g_output.store(output ? output : &STANDARD_OUTPUT); }

}  // namespace vhcore
