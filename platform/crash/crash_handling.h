#pragma once
// Stand-ins for the structured-exception machinery: fatal signals (SEGV, BUS,
// ILL, FPE, ABRT) and std::terminate reach one callback, on an alternate
// stack; a crash report file is written with async-signal-safe calls only.
// Also the few process calls the crash reporter needs: memory figures, a
// look for a running program by name, starting a program by absolute path,
// and a local socket to a crash server.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vhplatform {

struct CRASH_SIGNAL_INFO {
    int signal_number = 0;  // 0: a report asked for without a fault
    int signal_code = 0;
    uint64_t fault_address = 0;
    uint64_t program_counter = 0;
    const void* context = nullptr;  // the handler's ucontext_t; valid only while it runs
    int thread_id = 0;
    bool from_terminate = false;  // std::terminate led to the abort
};

// Called on the crashing thread, inside the signal handler. When it returns
// the signal takes its default action and the process ends.
using CRASH_SIGNAL_CALLBACK = void (*)(const CRASH_SIGNAL_INFO& info);

// Puts the handlers in place once (later calls only replace the callback),
// gives the calling thread its alternate stack and primes the stack walker,
// so nothing has to be set up while crashing. A second crashing thread waits
// until the first report is done; a thread that faults again while its own
// report runs ends the process at once.
bool install_crash_signal_handlers(CRASH_SIGNAL_CALLBACK callback);
// The alternate stack for the calling thread (a stack overflow can only be
// reported on a thread that has one). Harmless when repeated.
bool prepare_crash_signal_stack();

// "SIGSEGV" and the like; "signal" for others.
const char* crash_signal_name(int signal_number);

// Writes the text report (signal, code, address, program counter, thread,
// frames, the process's memory map) to `path`, replacing the file, mode
// 0600. Async-signal-safe: open, write, close and hand formatting only. With
// no info the frames are those of the caller. True when the file was made
// and is not empty.
bool write_crash_report(const char* path, const CRASH_SIGNAL_INFO* info);

// ---- machine figures

struct MEMORY_STATUS {
    uint64_t total_physical = 0;      // bytes
    uint64_t available_physical = 0;  // bytes
    uint64_t available_virtual = 0;   // bytes of address space this process may still map
};
bool read_memory_status(MEMORY_STATUS& status, const char* meminfo_path = "/proc/meminfo");

// ---- crash server

// True when a process of this user runs the executable whose file name is
// exactly `file_name` (case-sensitive). Only reads /proc: nothing is opened.
bool is_program_running(const char* file_name);
// Starts the program at the absolute `path` (never searched on PATH, never
// through a shell) with one argument, detached from this process's standard
// input. False, with *error the errno, when it cannot be started.
bool start_detached_program(const char* path, const char* argument, int* error);
// A connected local stream socket, or -1.
int connect_local_socket(const std::string& path);
// Waits up to timeout_ms for a socket at `path` to accept; the connected
// descriptor, or -1.
int wait_for_local_socket(const std::string& path, int timeout_ms);
// Writes all bytes (async-signal-safe); false when they cannot all go.
bool write_all(int descriptor, const char* data, size_t length);
void close_descriptor(int descriptor);

}  // namespace vhplatform
