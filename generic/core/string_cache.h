#pragma once
// Caches that let equal texts share one block: the number cache (small
// integers and years), the text cache and its global instance, which also
// folds the strings that binary streams read inside a notify scope.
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

class STRING_CACHE {
public:
    STRING_CACHE();
    virtual ~STRING_CACHE();
    // When enabled: the cached STRING with the same text, else s is added and
    // returned. When disabled: s unchanged.
    STRING find_or_add(const STRING& s);
    bool enable();
    bool is_enabled() const { return enabled_; }
    void clear_and_disable();
    size_t size() const;
    size_t bucket_count() const;

protected:
    bool enabled_ = false;

private:
    void grow_locked();
    // Separate chaining; the bucket count is a power of two.
    std::vector<std::vector<STRING>> buckets_;
    size_t entries_ = 0;
    // Reached from any thread (records fold their names, readers fold theirs).
    mutable std::mutex mutex_;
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
