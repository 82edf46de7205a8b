#include "generic/threads/thread_action.h"

#include "generic/core/thread.h"

namespace vhcore {

LOG_CHANNEL_DEFINITION thread_action_channel("THREAD_ACTION_CHANNEL",
                                             LOG_DISPLAY | LOG_STORE_TEXT | LOG_SHOW_NAMES | LOG_SHOW_TIME,
                                             LOG_LEVEL_ALL, &root_log_channel);

namespace {

class THREAD_CLOSURE_ACTION final : public THREAD_ACTION {
public:
    explicit THREAD_CLOSURE_ACTION(const std::function<void()>& callable) : callable_(callable) {}

    // An empty callable has nothing to do (it must not bring the owning
    // thread down).
    void run() override {
        if (callable_) callable_();
    }

private:
    std::function<void()> callable_;
};

}  // namespace

THREAD_ACTION::THREAD_ACTION() { create_auto_reset_event(done_event); }

void THREAD_ACTION::cancel() {
    cancelled_.store(true);
    signal_event(done_event);
}

THREAD_ACTION_QUEUE::~THREAD_ACTION_QUEUE() {
    REFERENCE_COUNTER<THREAD_ACTION> action;
    while (try_pop(action))
        if (action) action->cancel();
}

void THREAD_ACTION_QUEUE::log_added(const THREAD_ACTION* action) {
    if (!is_log_channel_enabled(&thread_action_channel, LOG_LEVEL_DEBUG)) return;
    const int32_t queued = count();
    VHCORE_LOG(thread_action_channel, LOG_LEVEL_DEBUG, "Added Action (", queued, "): ",
               static_cast<const void*>(action));
}

REFERENCE_COUNTER<THREAD_ACTION> THREAD_ACTION_QUEUE::add_action(const std::function<void()>& callable) {
    REFERENCE_COUNTER<THREAD_ACTION> action(new THREAD_CLOSURE_ACTION(callable));
    REFERENCE_COUNTER<THREAD_ACTION> queued(action);
    push(std::move(queued));
    log_added(action.get());
    return action;
}

void THREAD_ACTION_QUEUE::add_action(const REFERENCE_COUNTER<THREAD_ACTION>& action) {
    if (!action) return;
    REFERENCE_COUNTER<THREAD_ACTION> queued(action);
    push(std::move(queued));
    log_added(action.get());
}

uint32_t THREAD_ACTION_QUEUE::process_actions() {
    uint64_t unowned = 0;
    owner_thread_id_.compare_exchange_strong(unowned, get_current_thread_id());
    if (!is_enabled() || is_empty()) return 0;

    uint32_t ran = 0;
    REFERENCE_COUNTER<THREAD_ACTION> action;
    while (try_pop(action) && action) {
        const void* address = action.get();
        VHCORE_LOG(thread_action_channel, LOG_LEVEL_DEBUG, "running action: ", address);
        action->run();
        signal_event(action->done_event);
        VHCORE_LOG(thread_action_channel, LOG_LEVEL_DEBUG, "action completed: ", address);
        ++ran;
        action.reset();
    }
    return ran;
}

}  // namespace vhcore
