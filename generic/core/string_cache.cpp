#include "generic/core/string_cache.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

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

// Open addressing with linear probing, at most half full. A slot's hash is
// written before its handle, which publishes both; a null handle ends a probe.
struct STRING_CACHE::TABLE {
    struct SLOT {
        std::atomic<uint64_t> hash;
        std::atomic<const char*> handle;
    };
    size_t mask;
    SLOT* slots;

    explicit TABLE(size_t count) : mask(count - 1), slots(new SLOT[count]) {
        for (size_t i = 0; i < count; ++i) {
            slots[i].hash.store(0, std::memory_order_relaxed);
            slots[i].handle.store(nullptr, std::memory_order_relaxed);
        }
    }
    ~TABLE() { delete[] slots; }
    size_t size() const { return mask + 1; }

    const char* find(uint64_t hash, const char* text, int32_t length) const {
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const char* handle = slots[i].handle.load(std::memory_order_acquire);
            if (!handle) return nullptr;
            if (slots[i].hash.load(std::memory_order_relaxed) == hash &&
                *reinterpret_cast<const int32_t*>(handle) == length &&
                std::memcmp(handle + 4, text, static_cast<size_t>(length)) == 0) {
                return handle;
            }
        }
    }
    // Only under the writers' lock, into a slot no reader has seen filled.
    void insert(uint64_t hash, const char* handle) {
        size_t i = hash & mask;
        while (slots[i].handle.load(std::memory_order_relaxed)) i = (i + 1) & mask;
        slots[i].hash.store(hash, std::memory_order_relaxed);
        slots[i].handle.store(handle, std::memory_order_release);
    }
};

namespace {

constexpr size_t FIRST_BUCKETS = 8;

// Threads take stripes in turn, so that few share one.
uint32_t reader_stripe() {
    static std::atomic<uint32_t> next{0};
    constinit thread_local uint32_t stripe = 0;  // 0: none yet
    if (stripe == 0) stripe = next.fetch_add(1, std::memory_order_relaxed) % 16 + 1;
    return stripe - 1;
}

uint64_t text_hash(const char* text, int32_t length) { return farmhash_hash64(text, static_cast<size_t>(length)); }

}  // namespace

// A look-up in progress: counted in the epoch it began in. A writer that
// changes the epoch after replacing something waits for that epoch's
// count to reach 0; a reader that sees the epoch change before it starts
// counts itself in the new one instead.
class STRING_CACHE::READING {
public:
    explicit READING(STRING_CACHE& cache) {
        READER_STRIPE& stripe = cache.stripes_[reader_stripe()];
        for (;;) {
            const uint32_t epoch = cache.epoch_.load(std::memory_order_seq_cst) & 1;
            counter_ = &stripe.readers[epoch];
            counter_->fetch_add(1, std::memory_order_seq_cst);
            if ((cache.epoch_.load(std::memory_order_seq_cst) & 1) == epoch) return;
            counter_->fetch_sub(1, std::memory_order_relaxed);
        }
    }
    ~READING() { counter_->fetch_sub(1, std::memory_order_release); }
    READING(const READING&) = delete;
    READING& operator=(const READING&) = delete;

private:
    std::atomic<uint32_t>* counter_;
};

STRING_CACHE::STRING_CACHE() : table_(new TABLE(FIRST_BUCKETS)) {}

STRING_CACHE::~STRING_CACHE() { delete table_.load(std::memory_order_relaxed); }

STRING STRING_CACHE::find_or_add(const STRING& s) {
    if (!enabled_.load(std::memory_order_acquire)) return s;
    const int32_t length = s.length();
    if (length == 0 && has_empty_.load(std::memory_order_relaxed)) return s;
    const uint64_t hash = text_hash(s.c_str(), length);
    if (length > 0) {
        READING reading(*this);
        const TABLE* table = table_.load(std::memory_order_seq_cst);
        if (const char* found = table->find(hash, s.c_str(), length)) return STRING::share_handle(found);
    }
    return add(s, hash);
}

STRING STRING_CACHE::add(const STRING& s, uint64_t hash) {
    TABLE* replaced = nullptr;
    STRING answer = s;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!enabled_.load(std::memory_order_relaxed)) return s;
        if (s.is_empty()) {
            has_empty_.store(true, std::memory_order_relaxed);
            return s;
        }
        TABLE* table = table_.load(std::memory_order_relaxed);
        if (const char* found = table->find(hash, s.c_str(), s.length())) return STRING::share_handle(found);
        if ((entries_.size() + 1) * 2 > table->size()) {
            auto* bigger = new TABLE(table->size() * 2);
            for (const STRING& e : entries_) bigger->insert(text_hash(e.c_str(), e.length()), e.handle());
            table_.store(bigger, std::memory_order_seq_cst);
            replaced = table;
            table = bigger;
        }
        entries_.push_back(s);
        table->insert(hash, s.handle());
        if (replaced) wait_for_readers();
    }
    delete replaced;
    return answer;
}

void STRING_CACHE::wait_for_readers() {
    const uint32_t old_epoch = epoch_.fetch_add(1, std::memory_order_seq_cst) & 1;
    for (READER_STRIPE& stripe : stripes_) {
        while (stripe.readers[old_epoch].load(std::memory_order_acquire) != 0) std::this_thread::yield();
    }
}

bool STRING_CACHE::enable() {
    std::lock_guard<std::mutex> lock(mutex_);
    return enabled_.exchange(true, std::memory_order_acq_rel);
}

void STRING_CACHE::clear_and_disable() {
    std::vector<STRING> old_entries;
    TABLE* old_table;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        enabled_.store(false, std::memory_order_release);
        old_table = table_.exchange(new TABLE(FIRST_BUCKETS), std::memory_order_seq_cst);
        old_entries.swap(entries_);
        has_empty_.store(false, std::memory_order_relaxed);
        // A look-up that found an old entry has taken its own reference by
        // the time it stops counting.
        wait_for_readers();
    }
    delete old_table;
    // `old_entries` releases its references outside the lock.
}

size_t STRING_CACHE::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size() + (has_empty_.load(std::memory_order_relaxed) ? 1 : 0);
}

size_t STRING_CACHE::bucket_count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return table_.load(std::memory_order_relaxed)->size();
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
