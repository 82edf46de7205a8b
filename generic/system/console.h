#pragma once
// The application's console: standard output here. Log lines are written to
// it, its title is set on a terminal, and its interrupts (Ctrl+C, a request
// to terminate) reach the application instead of ending the process.
#include <cstddef>
#include <cstdint>

#include "generic/core/string.h"

namespace vhcore {

// Console control events.
constexpr uint32_t CTRL_C_EVENT = 0;
constexpr uint32_t CTRL_BREAK_EVENT = 1;
constexpr uint32_t CTRL_CLOSE_EVENT = 2;
constexpr uint32_t CTRL_LOGOFF_EVENT = 5;
constexpr uint32_t CTRL_SHUTDOWN_EVENT = 6;

// The application's console-interrupt hook; the application frame installs
// it while the application exists (a batch run ends on it). Null: none.
using CONSOLE_INTERRUPT_HOOK = void (*)();
void install_console_interrupt_hook(CONSOLE_INTERRUPT_HOOK hook);

// Ctrl+C and closing (SIGINT and SIGTERM here) call the hook and answer 1
// (handled), with or without an application; other events answer 0.
int32_t console_control_handler(uint32_t control_event);

// Starts routing the console's interrupts to console_control_handler.
void open_console();
// Stops it: the interrupts get their earlier handling back.
void close_console();
bool is_console_open();
// Sets the terminal's title; control characters of the text are dropped so
// that it cannot carry terminal commands. Nothing when the output is no
// terminal.
void set_console_title(const STRING& text);

// Writes the text; a piece the console refuses is written as two halves,
// split between characters, until it goes through.
void write_console_text(const STRING& text);

// Where console text goes. write answers 0 when everything went out,
// CONSOLE_NO_HANDLE when there is no console, any other value when the text
// was refused; *written tells how many bytes went out before a failure.
constexpr uint32_t CONSOLE_NO_HANDLE = 6;
struct CONSOLE_OUTPUT {
    uint32_t (*write)(const char* text, size_t length, size_t* written);
    bool (*is_terminal)();
};
// Replaces standard output (tests); null restores it.
void set_console_output(const CONSOLE_OUTPUT* output);

}  // namespace vhcore
