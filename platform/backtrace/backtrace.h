#pragma once
// Stand-in for the debug-help library: program counters of the calling
// thread's stack and, per counter, the functions, source files and lines
// that the program's debug information names for it (inlined calls
// included), read through GCC's libbacktrace. Names come back demangled.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vhplatform {

// False when the library could not be set up; every other call then finds
// nothing.
bool backtrace_available();

// Program counters of the calling thread, innermost first; with skip 0 the
// first is in the function that called this one. Counters of calls point
// into the call instruction, so they name the calling line.
size_t capture_program_counters(uint64_t* counters, size_t max_counters, size_t skip);

// Number of functions the debug information places at `counter`: the
// function itself plus one for every call inlined there. 1 when nothing is
// known about the address.
uint32_t count_functions_at(uint64_t counter);

struct SOURCE_POSITION {
    std::string function;  // demangled; empty when unknown
    std::string file;
    uint64_t line = 0;
};

// Function `level` at `counter`, counted from the innermost inlined call
// (level 0); OUTERMOST_FUNCTION picks the function that holds the code.
// Without debug information the symbol table names the function. False
// when nothing is known.
constexpr uint32_t OUTERMOST_FUNCTION = UINT32_MAX;
bool describe_function_at(uint64_t counter, uint32_t level, SOURCE_POSITION& position);

// Demangled name of the symbol (function or data) that holds `address`;
// empty when none.
std::string symbol_name_at(uint64_t address);

// The interrupted program counter of a signal context (the ucontext_t a
// SA_SIGINFO handler receives); 0 for null.
uint64_t program_counter_of_signal_context(const void* signal_context);

}  // namespace vhplatform
