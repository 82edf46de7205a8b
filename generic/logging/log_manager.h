#pragma once
// Log channels and the log manager. Every component logs through its own
// static LOG_CHANNEL; channels form a tree under "_root_". The manager keeps
// the registered channels and the handlers, takes entries from any thread
// and writes them through the handlers, at once or, for handlers bound to
// the thread that started the manager, through a queue that thread drains
// once per main-loop iteration. Without a handler, or while the manager is
// not running, entries go to the debugger output.
#include <cstdint>
#include <utility>

#include "generic/core/string.h"
#include "generic/logging/log_entry.h"

namespace vhcore {

// Normally a static object that is never destroyed.
struct LOG_CHANNEL {
    const char* name;  // also the base name of the channel's log file; not owned
    LOG_CHANNEL* next_registered;
    LOG_CHANNEL* parent;
    int32_t level;  // an entry passes when its level is at least this
    uint32_t flags;
};

// The channels of the log manager itself.
extern LOG_CHANNEL root_log_channel;                 // "_root_", level 0, 0x1
extern LOG_CHANNEL default_log_channel;              // "default", level 0, 0xE9
extern LOG_CHANNEL warnings_and_errors_log_channel;  // "warnings-and-errors", level 1, 0x20FB

class LOG_HANDLER_BASE {};

class LOG_HANDLER : public LOG_HANDLER_BASE {
public:
    LOG_HANDLER() = default;
    LOG_HANDLER(const LOG_HANDLER&) = delete;
    LOG_HANDLER& operator=(const LOG_HANDLER&) = delete;
    virtual ~LOG_HANDLER();

    // Result flags (LOG_RESULT).
    virtual uint32_t write_entry(LOG_ENTRY* entry) = 0;
    // Added to a running manager, or the manager started.
    virtual void on_started() {}
    // The manager is about to delete the handler.
    virtual void on_stopping() {}
    virtual void on_channel_registered(LOG_CHANNEL* /*channel*/) {}
    // A per-channel notification the manager itself never sends.
    virtual void on_channel_changed(LOG_CHANNEL* /*channel*/) {}
    virtual bool accepts_entry(LOG_ENTRY* entry) = 0;
    // Entries of other threads that this handler accepts wait in the queue
    // for the thread that started the manager.
    virtual bool needs_owner_thread(LOG_ENTRY* /*entry*/) { return false; }

    LOG_HANDLER* next_handler = nullptr;
    int32_t id = -1;
};

// ---- channels

// Fill the fields and register; called by static initialisers.
void log_channel_construct(LOG_CHANNEL* channel, const char* name, uint32_t flags, int32_t level,
                           LOG_CHANNEL* parent);
// Level "normal", no parent.
void log_channel_construct_normal(LOG_CHANNEL* channel, const char* name, uint32_t flags);
void log_channel_register(LOG_CHANNEL* channel);
bool is_log_channel_enabled(const LOG_CHANNEL* channel, int32_t level);
// Takes the entry; answers the handlers' result flags.
uint32_t log_channel_submit(LOG_CHANNEL* channel, LOG_ENTRY* entry);
// Stops in an attached debugger at the caller; answers non-zero when one is
// attached, 0 (and does nothing) otherwise.
int32_t break_if_debugger_present();

// A channel object that constructs and registers itself, for static channels:
//   static LOG_CHANNEL_DEFINITION jobs_channel("JOBS_CHANNEL", 0xE8, 1, &root_log_channel);
struct LOG_CHANNEL_DEFINITION : LOG_CHANNEL {
    LOG_CHANNEL_DEFINITION(const char* channel_name, uint32_t channel_flags, int32_t channel_level,
                           LOG_CHANNEL* channel_parent) : LOG_CHANNEL() {
        log_channel_construct(this, channel_name, channel_flags, channel_level, channel_parent);
    }
};

// ---- the manager

// Start and stop; core start-up and shutdown count nested starts with
// log_manager_start_nested / log_manager_stop_nested.
int32_t log_manager_initialise();
void log_manager_shutdown();
// The first start initialises the manager; later ones only count.
int32_t log_manager_start_nested();
// The last stop shuts the manager down.
void log_manager_stop_nested();
bool is_log_manager_running();
// Performance-counter ticks (generic/core/clock.h) when the manager started.
int64_t log_manager_start_counter();

// Writes the entries queued for this thread; answers the result of the last.
uint32_t log_manager_flush();
// The manager takes the handler and deletes it at shutdown.
void log_manager_add_handler(LOG_HANDLER* handler);
void log_manager_remove_handlers();
// Visits the registered channels, newest first, under the registration
// lock (shared).
void log_manager_visit_channels(void (*visit)(LOG_CHANNEL* channel, void* context), void* context);

// Steps of dispatch.
uint32_t log_entry_dispatch(LOG_ENTRY* entry);
uint32_t log_entry_process(LOG_ENTRY* entry);
void log_entry_write_to_debugger(LOG_ENTRY* entry);
void log_queue_push(LOG_ENTRY* entry);

// ---- errors for the user

// The code is printed as a signed 16-bit number widened to 32 bits (0x8000
// shows as 0xFFFF8000). An error always asks the application to exit; a
// warning only when the user answers 'dter'.
void display_error(bool is_warning, const STRING& caption, const STRING& text, uint16_t code, bool force_dialog);
void display_error_message(bool is_warning, const STRING& text, uint16_t code);
void display_error_message_text(bool is_warning, const char* text, uint16_t code);

// ---- log sites

// Builds and submits one entry of the given pieces (see log_append).
template <class... PIECES>
void log_submit_pieces(LOG_CHANNEL* channel, const char* file, int32_t line, const char* function, int32_t level,
                       PIECES&&... pieces) {
    LOG_ENTRY* entry = log_entry_begin(log_entry_allocate(), file, line, function, 0, level);
    (log_append(entry, pieces), ...);
    if (log_channel_submit(channel, entry) & LOG_RESULT_BREAK) break_if_debugger_present();
}

}  // namespace vhcore

// Logs the pieces on the channel when it is enabled for the level, e.g.
//   VHCORE_LOG(default_log_channel, LOG_LEVEL_DEBUG, "loaded ", count, " files");
#define VHCORE_LOG(channel, level, ...)                                                                 \
    do {                                                                                                 \
        if (::vhcore::is_log_channel_enabled(&(channel), (level)))                                       \
            ::vhcore::log_submit_pieces(&(channel), __FILE__, __LINE__, __func__, (level), __VA_ARGS__); \
    } while (0)
