#pragma once
// Stand-in for the debugger services of the system: the debugger output
// stream is standard error, an attached debugger is a tracer of this process,
// and the warning sound is the terminal bell.
#include <cstddef>

namespace vhplatform {

// Writes the bytes to the debugger output in one write.
void write_debugger_output(const char* text, size_t length);
void write_debugger_output(const char* text);

// True when a tracer (a debugger) is attached to the process.
bool is_debugger_present();
// Stops in the attached debugger; does nothing when none is attached, so a
// program run without one is never killed by the trap.
void break_into_debugger();

// The warning beep: a bell on standard error when that is a terminal;
// nothing otherwise.
void play_warning_sound();

}  // namespace vhplatform
