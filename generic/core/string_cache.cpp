#include "generic/core/string_cache.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>

#include "generic/core/farmhash.h"

namespace vhcore {

uint64_t current_thread_id() {
    static thread_local uint64_t id = static_cast<uint64_t>(::syscall(SYS_gettid));
    return id;
}

// ---- number cache

STRING_CACHE_NUMBERS::STRING_CACHE_NUMBERS() {
    char text[16];
    for (int v = -99; v <= 99; ++v) {
        int n = std::snprintf(text, sizeof text, "%d", v);
        slots_[v + 99] = STRING(text, n);
    }
    for (int v = 1950; v <= 2050; ++v) {
        int n = std::snprintf(text, sizeof text, "%d", v);
        slots_[v - 1950 + 199] = STRING(text, n);
    }
}

const STRING* STRING_CACHE_NUMBERS::find(int64_t v) const {
    if (v >= -99 && v <= 99) return &slots_[v + 99];
    if (v >= 1950 && v <= 2050) return &slots_[v - 1950 + 199];
    return nullptr;
}

// ---- text cache

STRING_CACHE::STRING_CACHE() : buckets_(8) {}

STRING_CACHE::~STRING_CACHE() = default;

STRING STRING_CACHE::find_or_add(const STRING& s) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!enabled_) return s;
    const uint64_t h = farmhash_hash64(s.c_str(), static_cast<size_t>(s.length()));
    auto* bucket = &buckets_[h & (buckets_.size() - 1)];
    for (const STRING& e : *bucket)
        if (e.length() == s.length() && e.view() == s.view()) return e;
    if (entries_ + 1 > buckets_.size()) {
        grow_locked();
        bucket = &buckets_[h & (buckets_.size() - 1)];
    }
    bucket->push_back(s);
    ++entries_;
    return s;
}

void STRING_CACHE::grow_locked() {
    std::vector<std::vector<STRING>> bigger(buckets_.size() * 2);
    for (auto& bucket : buckets_)
        for (STRING& e : bucket) {
            const uint64_t h = farmhash_hash64(e.c_str(), static_cast<size_t>(e.length()));
            bigger[h & (bigger.size() - 1)].push_back(std::move(e));
        }
    buckets_.swap(bigger);
}

bool STRING_CACHE::enable() {
    std::lock_guard<std::mutex> lock(mutex_);
    bool was = enabled_;
    enabled_ = true;
    return was;
}

void STRING_CACHE::clear_and_disable() {
    std::vector<std::vector<STRING>> old(8);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        old.swap(buckets_);
        entries_ = 0;
        enabled_ = false;
    }
    // `old` releases its entries outside the lock.
}

size_t STRING_CACHE::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

size_t STRING_CACHE::bucket_count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return buckets_.size();
}

// ---- global cache and folding of read strings

GLOBAL_STRING_CACHE::GLOBAL_STRING_CACHE() {
    enabled_ = true;
    auto* manager = STRING_STREAM_NOTIFY_MANAGER::get_instance_pointer();
    if (!manager) manager = STRING_STREAM_NOTIFY_MANAGER::create_instance();
    manager->active_notify.store(this);
}

GLOBAL_STRING_CACHE::~GLOBAL_STRING_CACHE() { STRING_STREAM_NOTIFY_MANAGER::destroy_instance(); }

void GLOBAL_STRING_CACHE::string_read(STRING& out, const STRING& read) { out = find_or_add(read); }

STRING_STREAM_NOTIFY_SCOPE::STRING_STREAM_NOTIFY_SCOPE() {
    GLOBAL_STRING_CACHE& cache = GLOBAL_STRING_CACHE::get_instance();
    auto* manager = STRING_STREAM_NOTIFY_MANAGER::get_instance_pointer();
    if (!manager) return;
    const uint64_t me = current_thread_id();
    const uint64_t owner = manager->owner_thread.load();
    was_owner_ = owner == me;
    if (owner != 0 && owner != me) return;
    manager->owner_thread.store(me);
    active_ = true;
    previous_ = manager->active_notify.load();
    manager->active_notify.store(static_cast<STRING_STREAM_NOTIFY*>(&cache));
}

STRING_STREAM_NOTIFY_SCOPE::~STRING_STREAM_NOTIFY_SCOPE() { set_string_stream_notify(*this); }

void set_string_stream_notify(STRING_STREAM_NOTIFY_SCOPE& scope) {
    auto* manager = STRING_STREAM_NOTIFY_MANAGER::get_instance_pointer();
    if (!manager || !scope.active_) return;
    const uint64_t me = current_thread_id();
    const uint64_t owner = manager->owner_thread.load();
    if (owner == 0 || owner == me) {
        manager->owner_thread.store(scope.was_owner_ ? me : 0);
        manager->active_notify.store(scope.previous_);
    }
    scope.active_ = false;
}

void fold_read_string(STRING& s) {
    auto* manager = STRING_STREAM_NOTIFY_MANAGER::get_instance_pointer();
    if (!manager) return;
    STRING_STREAM_NOTIFY* notify = manager->active_notify.load();
    if (!notify || manager->owner_thread.load() != current_thread_id()) return;
    STRING kept;
    notify->string_read(kept, s);
    s = std::move(kept);
}

}  // namespace vhcore
