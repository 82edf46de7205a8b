#include "generic/logging/log_manager.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "generic/core/application_hooks.h"
#include "generic/core/call_stack.h"
#include "generic/core/clock.h"
#include "generic/core/condition_variable.h"
#include "generic/core/string_builder.h"
#include "generic/core/thread.h"
#include "generic/dates/four_char_code.h"
#include "generic/logging/log_hooks.h"
#include "platform/debugger/debugger.h"

namespace vhcore {

// Constant-initialised, so channels of other units can name them as parents
// before this unit's initialisers have run.
LOG_CHANNEL root_log_channel = {"_root_", nullptr, nullptr, LOG_LEVEL_ALL, 0x1};
LOG_CHANNEL default_log_channel = {"default", nullptr, &root_log_channel, LOG_LEVEL_ALL, 0xE9};
LOG_CHANNEL warnings_and_errors_log_channel = {"warnings-and-errors", nullptr, &root_log_channel,
                                               LOG_LEVEL_DEBUG, 0x20FB};

LOG_HANDLER::~LOG_HANDLER() = default;

namespace {

// Reader-writer locks of POSIX threads: a thread may hold the read side more
// than once (a handler that logs from another thread's dispatch).
class READ_LOCK {
public:
    explicit READ_LOCK(pthread_rwlock_t& lock) : lock_(lock) { pthread_rwlock_rdlock(&lock_); }
    ~READ_LOCK() { unlock(); }
    READ_LOCK(const READ_LOCK&) = delete;
    READ_LOCK& operator=(const READ_LOCK&) = delete;

    void unlock() {
        if (held_) pthread_rwlock_unlock(&lock_);
        held_ = false;
    }

private:
    pthread_rwlock_t& lock_;
    bool held_ = true;
};

class WRITE_LOCK {
public:
    explicit WRITE_LOCK(pthread_rwlock_t& lock) : lock_(lock) { pthread_rwlock_wrlock(&lock_); }
    ~WRITE_LOCK() { pthread_rwlock_unlock(&lock_); }
    WRITE_LOCK(const WRITE_LOCK&) = delete;
    WRITE_LOCK& operator=(const WRITE_LOCK&) = delete;

private:
    pthread_rwlock_t& lock_;
};

pthread_rwlock_t g_registration_lock = PTHREAD_RWLOCK_INITIALIZER;
std::atomic<uint64_t> g_registering_thread_id{0};

// The exclusive registration lock, with the holder recorded so that a log
// call made while it is held goes to the debugger instead of deadlocking.
class REGISTRATION_SCOPE {
public:
    REGISTRATION_SCOPE() : lock_(g_registration_lock) {
        g_registering_thread_id.store(get_current_thread_id(), std::memory_order_release);
    }
    ~REGISTRATION_SCOPE() { g_registering_thread_id.store(0, std::memory_order_release); }
    REGISTRATION_SCOPE(const REGISTRATION_SCOPE&) = delete;
    REGISTRATION_SCOPE& operator=(const REGISTRATION_SCOPE&) = delete;

private:
    WRITE_LOCK lock_;
};

LOG_CHANNEL* g_channels = nullptr;  // guarded by g_registration_lock
LOG_HANDLER* g_handlers = nullptr;  // guarded by g_registration_lock
int32_t g_next_handler_id = 0;

std::atomic<int32_t> g_run_count{0};
std::atomic<uint64_t> g_owner_thread_id{0};
std::atomic<int64_t> g_start_counter{0};
std::atomic<int32_t> g_dispatch_depth{0};

struct ENTRY_QUEUE {
    CRITICAL_SECTION lock;
    CONDITION_VARIABLE wake;
    std::deque<LOG_ENTRY*> entries;
};

// Made once and kept: a thread that raced a shutdown may still push into it.
ENTRY_QUEUE& entry_queue() {
    static ENTRY_QUEUE* queue = new ENTRY_QUEUE;
    return *queue;
}

LOG_ENTRY* pop_queued_entry() {
    ENTRY_QUEUE& queue = entry_queue();
    std::lock_guard<CRITICAL_SECTION> lock(queue.lock);
    if (queue.entries.empty()) return nullptr;
    LOG_ENTRY* entry = queue.entries.front();
    queue.entries.pop_front();
    return entry;
}

uint32_t drain_queue() {
    uint32_t result = 0;
    while (LOG_ENTRY* entry = pop_queued_entry()) result = log_entry_process(entry);
    return result;
}

// Assertion locations answered with "suppress": the file is known by the
// address of its path literal, not by its text.
using LOCATION = std::pair<const char*, int32_t>;
pthread_rwlock_t g_suppression_lock = PTHREAD_RWLOCK_INITIALIZER;
std::set<LOCATION>& suppressed_locations() {
    static std::set<LOCATION>* locations = new std::set<LOCATION>;
    return *locations;
}

bool is_suppressed(const LOG_ENTRY* entry) {
    READ_LOCK lock(g_suppression_lock);
    const std::set<LOCATION>& locations = suppressed_locations();
    return !locations.empty() && locations.count(LOCATION(entry->file, entry->line)) != 0;
}

void report_internal_error() {
    vhplatform::write_debugger_output("internal log manager error\n");
    vhplatform::break_into_debugger();
}

void complete_registration(LOG_CHANNEL* channel) {
    if (channel->flags == 0) channel->flags = channel->parent ? channel->parent->flags : 0;
    channel->flags |= LOG_REGISTERED;
}

bool is_listed(const LOG_CHANNEL* channel) {
    for (const LOG_CHANNEL* c = g_channels; c; c = c->next_registered)
        if (c == channel) return true;
    return false;
}

// The log manager's own channels join the list at start-up.
struct OWN_CHANNELS_REGISTRATION {
    OWN_CHANNELS_REGISTRATION() {
        log_channel_register(&root_log_channel);
        log_channel_register(&default_log_channel);
        log_channel_register(&warnings_and_errors_log_channel);
    }
} g_own_channels_registration;

}  // namespace

// ---- channels

void log_channel_construct(LOG_CHANNEL* channel, const char* name, uint32_t flags, int32_t level,
                           LOG_CHANNEL* parent) {
    channel->name = name;
    channel->flags = flags;
    channel->level = level;
    channel->parent = parent;
    // The link is set by the registration (a channel constructed again keeps
    // its place in the list).
    log_channel_register(channel);
}

void log_channel_construct_normal(LOG_CHANNEL* channel, const char* name, uint32_t flags) {
    log_channel_construct(channel, name, flags, LOG_LEVEL_NORMAL, nullptr);
}

void log_channel_register(LOG_CHANNEL* channel) {
    REGISTRATION_SCOPE scope;
    // Linking a listed channel again would cut the list or loop it.
    const bool listed = is_listed(channel);
    if (!listed) {
        channel->next_registered = g_channels;
        g_channels = channel;
    }
    if (g_run_count.load(std::memory_order_acquire) != 0) {
        if (listed || (channel->flags & LOG_REGISTERED)) report_internal_error();
        complete_registration(channel);
        for (LOG_HANDLER* h = g_handlers; h; h = h->next_handler) h->on_channel_registered(channel);
    }
}

bool is_log_channel_enabled(const LOG_CHANNEL* channel, int32_t level) {
    for (;;) {
        if (!(channel->flags & LOG_ENABLED) || channel->level > level) return false;
        channel = channel->parent;
        if (!channel || !channel->name) return true;
    }
}

uint32_t log_channel_submit(LOG_CHANNEL* channel, LOG_ENTRY* entry) {
    entry->channel = channel;
    entry->flags |= channel->flags;
    if (entry->flags & LOG_RECORD_STACK) log_entry_capture_stack(entry);
    return log_entry_dispatch(entry);
}

int32_t break_if_debugger_present() {
    if (!vhplatform::is_debugger_present()) return 0;
    vhplatform::break_into_debugger();
    return 1;
}

// ---- the manager

int32_t log_manager_initialise() {
    entry_queue();
    g_start_counter.store(get_tick_count(), std::memory_order_release);
    g_owner_thread_id.store(get_current_thread_id(), std::memory_order_release);

    REGISTRATION_SCOPE scope;
    // Oldest first, so that a channel that takes its parent's flags finds
    // them complete when the parent was registered before it.
    std::vector<LOG_CHANNEL*> channels;
    for (LOG_CHANNEL* c = g_channels; c; c = c->next_registered) channels.push_back(c);
    for (auto it = channels.rbegin(); it != channels.rend(); ++it)
        if (!((*it)->flags & LOG_REGISTERED)) complete_registration(*it);
    for (LOG_HANDLER* h = g_handlers; h; h = h->next_handler) {
        h->on_started();
        for (LOG_CHANNEL* c = g_channels; c; c = c->next_registered) h->on_channel_registered(c);
    }
    return 0;
}

void log_manager_shutdown() {
    if (g_dispatch_depth.load(std::memory_order_acquire) != 0) report_internal_error();
    log_manager_flush();
    log_manager_remove_handlers();
    g_start_counter.store(0, std::memory_order_release);
}

int32_t log_manager_start_nested() {
    if (g_run_count.load(std::memory_order_acquire) != 0) {
        g_run_count.fetch_add(1, std::memory_order_acq_rel);
        return 0;
    }
    const int32_t status = log_manager_initialise();
    if (status == 0) g_run_count.store(1, std::memory_order_release);
    return status;
}

void log_manager_stop_nested() {
    if (g_run_count.load(std::memory_order_acquire) == 0) return;
    if (g_run_count.fetch_sub(1, std::memory_order_acq_rel) == 1) log_manager_shutdown();
}

bool is_log_manager_running() { return g_run_count.load(std::memory_order_acquire) != 0; }

int64_t log_manager_start_counter() { return g_start_counter.load(std::memory_order_acquire); }

uint32_t log_manager_flush() {
    READ_LOCK lock(g_registration_lock);
    return drain_queue();
}

void log_manager_add_handler(LOG_HANDLER* handler) {
    REGISTRATION_SCOPE scope;
    handler->id = g_next_handler_id++;
    handler->next_handler = g_handlers;
    g_handlers = handler;
    if (g_run_count.load(std::memory_order_acquire) != 0) {
        handler->on_started();
        for (LOG_CHANNEL* c = g_channels; c; c = c->next_registered) handler->on_channel_registered(c);
    }
}

void log_manager_remove_handlers() {
    REGISTRATION_SCOPE scope;
    LOG_HANDLER* handler = g_handlers;
    g_handlers = nullptr;
    while (handler) {
        LOG_HANDLER* next = handler->next_handler;
        handler->on_stopping();
        delete handler;
        handler = next;
    }
}

void log_manager_visit_channels(void (*visit)(LOG_CHANNEL* channel, void* context), void* context) {
    READ_LOCK lock(g_registration_lock);
    for (LOG_CHANNEL* c = g_channels; c; c = c->next_registered) visit(c, context);
}

// ---- dispatch

void log_queue_push(LOG_ENTRY* entry) {
    ENTRY_QUEUE& queue = entry_queue();
    {
        std::lock_guard<CRITICAL_SECTION> lock(queue.lock);
        queue.entries.push_back(entry);
    }
    wake_all_condition_variable(queue.wake);
}

uint32_t log_entry_dispatch(LOG_ENTRY* entry) {
    if (g_run_count.load(std::memory_order_acquire) == 0) {
        log_entry_write_to_debugger(entry);
        return 0;
    }
    if ((entry->flags & LOG_ASSERTION) && is_suppressed(entry)) {
        log_entry_release_pieces(entry);
        log_entry_free(entry);
        return 0;
    }
    // A handler that logs while it writes, or a registration that logs,
    // must not reach the handlers again.
    if (g_dispatch_depth.load(std::memory_order_acquire) > running_thread_count.load(std::memory_order_acquire) ||
        g_registering_thread_id.load(std::memory_order_acquire) == get_current_thread_id()) {
        log_entry_write_to_debugger(entry);
        return 0;
    }

    READ_LOCK lock(g_registration_lock);
    if (!g_handlers) {
        log_entry_write_to_debugger(entry);
        return 0;
    }
    g_dispatch_depth.fetch_add(1, std::memory_order_acq_rel);

    uint32_t result = 0;
    if (entry->thread_id == g_owner_thread_id.load(std::memory_order_acquire)) {
        log_queue_push(entry);
        result = drain_queue();
    } else {
        bool queued = false;
        for (LOG_HANDLER* h = g_handlers; h; h = h->next_handler) {
            if (h->needs_owner_thread(entry) && h->accepts_entry(entry)) {
                queued = true;
                break;
            }
        }
        if (!queued) {
            result = log_entry_process(entry);
        } else {
            const bool wait = (entry->flags & (LOG_ASSERTION | LOG_BREAK | LOG_DIALOG)) != 0;
            if (wait) entry->waiting.store(1, std::memory_order_release);
            log_queue_push(entry);
            g_dispatch_depth.fetch_sub(1, std::memory_order_acq_rel);
            // The wait needs no handler: holding the lock through it would
            // stop the owner thread from registering a channel or adding a
            // handler until this entry is written, which only it can do.
            lock.unlock();
            if (wait) {
                while (!entry->done.load(std::memory_order_acquire)) sleep_microseconds(1000);
                result = entry->result;
                entry->waiting.store(0, std::memory_order_release);
            }
            return result;
        }
    }
    g_dispatch_depth.fetch_sub(1, std::memory_order_acq_rel);
    return result;
}

uint32_t log_entry_process(LOG_ENTRY* entry) {
    uint32_t result = 0;
    for (LOG_HANDLER* h = g_handlers; h; h = h->next_handler)
        if (h->accepts_entry(entry)) result |= h->write_entry(entry);
    if ((result & LOG_RESULT_SUPPRESS_LOCATION) && (entry->flags & LOG_ASSERTION)) {
        WRITE_LOCK lock(g_suppression_lock);
        suppressed_locations().insert(LOCATION(entry->file, entry->line));
    }
    entry->result = result;
    entry->done.store(1, std::memory_order_release);
    // A waiting submitter copies the result and then lets the entry go.
    while (entry->waiting.load(std::memory_order_acquire)) sched_yield();
    log_entry_release_pieces(entry);
    log_entry_free(entry);
    return result;
}

void log_entry_write_to_debugger(LOG_ENTRY* entry) {
    // One write for the whole entry, so lines of several threads stay whole.
    STRING_BUILDER text;
    if (entry->flags & (LOG_SHOW_NAMES | LOG_SHOW_CONTEXT)) {
        if (entry->channel && entry->channel->name) text.append(entry->channel->name);
        text.append(": ");
    }
    for (LOGGABLE* piece = entry->first_piece; piece; piece = piece->next) {
        if (const char* piece_text = piece->get_text()) text.append(piece_text);
    }
    if (entry->flags & LOG_RECORD_STACK) {
        text.append("\nstack:");
        const uint64_t count = get_call_stack_frame_count(entry->call_stack);
        for (uint64_t i = 0; i < count; ++i) {
            const CALL_STACK_FRAME& frame = entry->call_stack->frames()[i];
            text.append("\n\t");
            text.append_string(get_call_stack_frame_name(frame));
            text.append("(");
            text.append_uint64(get_call_stack_frame_line(frame));
            text.append(")");
        }
    }
    text.append("\n");
    vhplatform::write_debugger_output(text.c_str(), static_cast<size_t>(text.length()));

    entry->done.store(1, std::memory_order_release);
    if (entry->flags & (LOG_ASSERTION | LOG_DIALOG)) vhplatform::break_into_debugger();
    log_entry_release_pieces(entry);
    log_entry_free(entry);
}

// ---- errors for the user

namespace {

const FOUR_CHAR_CODE ANSWER_OK = make_four_char_code("dok ");
const FOUR_CHAR_CODE ANSWER_DEBUG = make_four_char_code("debg");
const FOUR_CHAR_CODE ANSWER_TERMINATE = make_four_char_code("dter");

void request_application_exit() {
    if (application_exit_request_hook) application_exit_request_hook(0, STRING::empty_string());
}

}  // namespace

void display_error(bool is_warning, const STRING& caption, const STRING& text, uint16_t code, bool force_dialog) {
    STRING title = caption;
    if (code != 0) {
        const int32_t widened = static_cast<int16_t>(code);
        title = caption.concatenate(STRING::format(" 0x%04X", static_cast<uint32_t>(widened)));
    }
    const STRING message = title.concatenate(": ").concatenate(text);

    vhplatform::play_warning_sound();

    if (!is_log_manager_running() || force_dialog) {
        FOUR_CHAR_CODE answer = ANSWER_OK;
        if (error_display_callback && !get_log_setting_bool(dont_log_alert_setting_symbol(), false)) {
            answer = error_display_callback(title, message, 0);
            if (!force_dialog && answer == ANSWER_DEBUG) break_if_debugger_present();
        }
        if (answer == ANSWER_TERMINATE || !is_warning) request_application_exit();
        return;
    }

    if (is_log_channel_enabled(&warnings_and_errors_log_channel, LOG_LEVEL_DEBUG)) {
        LOG_ENTRY* entry =
            log_entry_begin(log_entry_allocate(), __FILE__, __LINE__, "display_error", 0, LOG_LEVEL_DEBUG);
        log_append_string(entry, message);
        if (log_channel_submit(&warnings_and_errors_log_channel, entry) & LOG_RESULT_BREAK)
            break_if_debugger_present();
    }
    if (!is_warning) request_application_exit();
}

void display_error_message(bool is_warning, const STRING& text, uint16_t code) {
    STRING caption;
    if (!translation_text_hook || !translation_text_hook(is_warning ? 249793 : 243278, caption))
        caption = STRING(is_warning ? "Warning" : "Error");
    display_error(is_warning, caption, text, code, false);
}

void display_error_message_text(bool is_warning, const char* text, uint16_t code) {
    display_error_message(is_warning, STRING(text), code);
}

}  // namespace vhcore
