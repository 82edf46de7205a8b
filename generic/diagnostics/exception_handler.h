#pragma once
// The process-wide crash hook: one installed crash handler object, reached by
// every fatal condition of the process (a fault signal, abort, std::terminate
// and so a pure virtual call), and the tools a handler uses while the process
// is dying: a time-stamped dump name, the dump writer and the crash call
// stack as text. What a crash produces is decided by derived handlers.
//
// Core start-up enables exception handling and core shutdown ends it
// (shutdown_exception_handling); the toolkit installs the handler.
#include <cstdint>

#include "generic/core/call_stack.h"
#include "generic/core/string.h"
#include "generic/dates/date_time.h"
#include "generic/object/symbol.h"
#include "platform/crash/crash_handling.h"

namespace vhcore {

class EXCEPTION_HANDLER;
class FILE_ITEM;

// What the crashing thread was doing: the signal, its address and context.
using EXCEPTION_POINTERS = vhplatform::CRASH_SIGNAL_INFO;

// The platform part of a handler.
class EXCEPTION_HANDLER_BASE {
public:
    virtual ~EXCEPTION_HANDLER_BASE();
    // The crash stack of the stored context, at most min(max_frames, 256)
    // frames, in a new stack in *out; 0 (and *out untouched) outside a crash.
    virtual uint64_t capture_call_stack(CALL_STACK** out, uint64_t max_frames) = 0;
    // Writes "<name>.dmp" in the folder, replacing it.
    virtual bool write_minidump(FILE_ITEM* folder, const STRING& name) = 0;
    virtual void on_dump_written() {}
    virtual void set_exception_pointers(const EXCEPTION_POINTERS* pointers) = 0;
    // Remembers the handler for the hooks and puts the hooks in place.
    virtual void install(EXCEPTION_HANDLER* handler, bool keep_existing_filter) = 0;
    // Hands the handler a report of the calling thread without a fault.
    virtual void report_current_context() = 0;
};

class EXCEPTION_HANDLER_POSIX final : public EXCEPTION_HANDLER_BASE {
public:
    EXCEPTION_HANDLER_POSIX() = default;
    ~EXCEPTION_HANDLER_POSIX() override = default;

    uint64_t capture_call_stack(CALL_STACK** out, uint64_t max_frames) override;
    // The dump is the crash report text of platform/crash (signal, address,
    // frames, memory map). False without a folder, when the file cannot be
    // made, or when it stays empty.
    bool write_minidump(FILE_ITEM* folder, const STRING& name) override;
    // A copy is kept: the signal's own record lives only while it is handled.
    void set_exception_pointers(const EXCEPTION_POINTERS* pointers) override;
    void install(EXCEPTION_HANDLER* handler, bool keep_existing_filter) override;
    void report_current_context() override;

    bool has_exception_pointers() const { return has_pointers_; }

private:
    EXCEPTION_POINTERS pointers_{};
    bool has_pointers_ = false;
};
using EXCEPTION_HANDLER_WINDOWS = EXCEPTION_HANDLER_POSIX;

class EXCEPTION_HANDLER {
public:
    // With a new EXCEPTION_HANDLER_POSIX.
    EXCEPTION_HANDLER();
    // Takes ownership of the platform part.
    explicit EXCEPTION_HANDLER(EXCEPTION_HANDLER_BASE* platform);
    virtual ~EXCEPTION_HANDLER();
    EXCEPTION_HANDLER(const EXCEPTION_HANDLER&) = delete;
    EXCEPTION_HANDLER& operator=(const EXCEPTION_HANDLER&) = delete;

    // Called on the crashing thread; the base does nothing.
    virtual void handle_exception();
    // out = name followed by " (YYYY.M.DD HH.MM.SS)" of the local time now.
    virtual void append_time_stamp(const STRING& name, STRING& out);
    // out = "Stack:\n" and "name(line)\n" per named frame; empty outside a crash.
    virtual void get_call_stack_text(STRING& out, uint64_t max_frames);
    virtual uint64_t capture_call_stack(CALL_STACK** out, uint64_t max_frames);
    virtual bool write_dump(FILE_ITEM* folder, const STRING& name);
    virtual void on_dump_written();

    EXCEPTION_HANDLER_BASE* get_platform() const { return platform; }

protected:
    EXCEPTION_HANDLER_BASE* platform;
};

// " (%04d.%d.%02d %02d.%02d.%02d)" of a local date-time: year, month
// without leading zero, day, hour, minute, second.
STRING format_dump_time_stamp(DATE_TIME local_time);

EXCEPTION_HANDLER* get_exception_handler();
// Does nothing (and takes no ownership) unless exception handling is
// enabled; otherwise deletes the previously installed handler and installs
// this one (null leaves none).
void install_exception_handler(EXCEPTION_HANDLER* handler, bool keep_existing_filter);
// Core start-up and shutdown.
void set_exception_handling_enabled(bool enabled);
bool is_exception_handling_enabled();
// Deletes the installed handler and disables exception handling. The hooks
// stay; a crash after this finds no handler and gets the default action.
void shutdown_exception_handling();

// The process's top-level crash filter: what a fatal signal runs, under the
// crash lock, on the crashing thread. A handler installed without keeping
// the existing filter puts the plain one in place; the crash reporter puts
// its own. Answers the filter that was in place.
using UNHANDLED_EXCEPTION_FILTER = void (*)(const EXCEPTION_POINTERS& pointers);
UNHANDLED_EXCEPTION_FILTER set_unhandled_exception_filter(UNHANDLED_EXCEPTION_FILTER filter);
// Puts the signal hooks in place (once) without changing the filter.
void install_crash_hooks();

// "crash dumps", ".dmp", ".gpudmp".
const STRING& crash_dumps_folder_name();
SYMBOL dump_extension_symbol();
SYMBOL gpu_dump_extension_symbol();

}  // namespace vhcore
