#pragma once
// Caches that let equal texts share one block: the number cache (small
// integers and years), the text cache and its global instance, which also
// folds the strings that binary streams read inside a notify scope.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "generic/core/singleton.h"
#include "generic/core/string.h"

namespace vhcore {

class STRING_CACHE_NUMBERS : public MANUAL_SINGLETON<STRING_CACHE_NUMBERS> {
public:
    STRING_CACHE_NUMBERS();
    virtual ~STRING_CACHE_NUMBERS() = default;
    // The cached text of v when v is in -99..99 or 1950..2050, else null.
    const STRING* find(int64_t v) const;

private:
    STRING slots_[300];
};

// Any thread may look up and add. A hit takes no lock: it hashes, probes an
// open-addressing table and shares the block found. Adding, growing and
// clearing take a lock; a table or an entry is given up only once every
// look-up that may still see it has finished.
class STRING_CACHE {
public:
    STRING_CACHE();
    virtual ~STRING_CACHE();
    STRING_CACHE(const STRING_CACHE&) = delete;
    STRING_CACHE& operator=(const STRING_CACHE&) = delete;
    // When enabled: the cached STRING with the same text, else s is added and
    // returned. When disabled: s unchanged.
    STRING find_or_add(const STRING& s);
    bool enable();
    bool is_enabled() const { return enabled_.load(std::memory_order_acquire); }
    void clear_and_disable();
    size_t size() const;
    size_t bucket_count() const;

protected:
    std::atomic<bool> enabled_{false};

private:
    struct TABLE;
    class READING;
    STRING add(const STRING& s, uint64_t hash);
    // Waits until no look-up can still see what was replaced before the call.
    void wait_for_readers();

    std::atomic<TABLE*> table_;
    std::vector<STRING> entries_;  // the cache's own references, one per text
    std::atomic<bool> has_empty_{false};  // the empty string is an entry too
    mutable std::mutex mutex_;     // adding, growing, clearing
    // Look-ups under way, counted per epoch in stripes that threads share
    // little; a writer changes the epoch and waits for the old one to drain.
    static constexpr uint32_t STRIPES = 16;
    struct alignas(64) READER_STRIPE {
        std::atomic<uint32_t> readers[2] = {0, 0};
    };
    READER_STRIPE stripes_[STRIPES];
    std::atomic<uint32_t> epoch_{0};
};

class STRING_STREAM_NOTIFY {
public:
    virtual ~STRING_STREAM_NOTIFY() = default;
    // Gives the STRING the reader keeps instead of `read`.
    virtual void string_read(STRING& out, const STRING& read) = 0;
};

class STRING_STREAM_NOTIFY_MANAGER : public MANUAL_SINGLETON<STRING_STREAM_NOTIFY_MANAGER> {
public:
    virtual ~STRING_STREAM_NOTIFY_MANAGER() = default;
    std::atomic<STRING_STREAM_NOTIFY*> active_notify{nullptr};
    std::atomic<uint64_t> owner_thread{0};
};

class GLOBAL_STRING_CACHE : public STRING_STREAM_NOTIFY,
                            public STRING_CACHE,
                            public AUTOMATIC_SINGLETON<GLOBAL_STRING_CACHE> {
public:
    GLOBAL_STRING_CACHE();
    ~GLOBAL_STRING_CACHE() override;
    void string_read(STRING& out, const STRING& read) override;
};

// While alive, strings read by binary streams on this thread fold through the
// global cache (unless another thread owns the notify manager).
class STRING_STREAM_NOTIFY_SCOPE {
public:
    STRING_STREAM_NOTIFY_SCOPE();
    ~STRING_STREAM_NOTIFY_SCOPE();
    STRING_STREAM_NOTIFY_SCOPE(const STRING_STREAM_NOTIFY_SCOPE&) = delete;
    STRING_STREAM_NOTIFY_SCOPE& operator=(const STRING_STREAM_NOTIFY_SCOPE&) = delete;
    bool is_active() const { return active_; }

private:
    friend void set_string_stream_notify(STRING_STREAM_NOTIFY_SCOPE& scope);
    STRING_STREAM_NOTIFY* previous_ = nullptr;
    bool was_owner_ = false;
    bool active_ = false;
};

// The leaving step of a scope.
void set_string_stream_notify(STRING_STREAM_NOTIFY_SCOPE& scope);

// What a binary stream reader does with each STRING it reads: replaces it by
// the active notify's choice when the reading thread owns the manager.
void fold_read_string(STRING& s);

// 64-bit id of the calling thread, never 0.
uint64_t current_thread_id();

}  // namespace vhcore
