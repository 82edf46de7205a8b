#include "generic/object/symbol.h"

#include <cstring>
#include <new>

#include "generic/core/farmhash.h"
#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"
#include "generic/object/symbol_manager.h"

namespace vhcore {

// farmhash_hash32 of zero bytes; a test holds it to the function.
constinit SYMBOL_ENTRY g_null_symbol_entry{STRING(), 0xDC56D17Au, {NULL_FOUR_CHAR_CODE}, nullptr};

namespace {

// Entries of every table come from one thread-safe pool. It is never
// destroyed: a table deleted at exit gives its entries back to it, and a table
// made after that still needs it.
MEMORY_POOL& entry_pool() {
    static MEMORY_POOL* pool = new MEMORY_POOL("ENTRY", 8'192, sizeof(SYMBOL_ENTRY), false, false, 8'192,
                                               alignment_to_allocation_flags(alignof(SYMBOL_ENTRY)));
    return *pool;
}

bool same_name(const SYMBOL_ENTRY* e, std::string_view name, uint32_t hash) {
    return e->hash == hash && static_cast<size_t>(e->name.length()) == name.size() &&
           std::memcmp(e->name.c_str(), name.data(), name.size()) == 0;
}

// Walks a chain from `from` up to (not including) `stop`.
SYMBOL_ENTRY* walk(SYMBOL_ENTRY* from, const SYMBOL_ENTRY* stop, std::string_view name, uint32_t hash) {
    for (SYMBOL_ENTRY* e = from; e != stop; e = e->next) {
        if (same_name(e, name, hash)) return e;
    }
    return nullptr;
}

}  // namespace

// ---- SYMBOL

SYMBOL SYMBOL::intern(const char* text) { return intern_with_code(text, NULL_FOUR_CHAR_CODE, nullptr); }

SYMBOL SYMBOL::intern_with_code(const char* text, FOUR_CHAR_CODE code, BASE_SYMBOL_MANAGER* manager) {
    BASE_SYMBOL_MANAGER& table = manager ? *manager : get_symbol_manager();
    const SYMBOL symbol = table.find_or_add(std::string_view(text ? text : ""));
    if (code != NULL_FOUR_CHAR_CODE) table.register_code(symbol, code);
    return symbol;
}

SYMBOL SYMBOL::intern_string_with_code(const STRING& name, FOUR_CHAR_CODE code, BASE_SYMBOL_MANAGER* manager) {
    BASE_SYMBOL_MANAGER& table = manager ? *manager : get_symbol_manager();
    const SYMBOL symbol = table.find_or_add(name);
    if (code != NULL_FOUR_CHAR_CODE) table.register_code(symbol, code);
    return symbol;
}

// ---- BASE_SYMBOL_MANAGER

BASE_SYMBOL_MANAGER::BASE_SYMBOL_MANAGER() {
    void* table = allocate_memory(sizeof(std::atomic<SYMBOL_ENTRY*>) * kBucketCount, ALLOCATION_ZERO_FILL);
    buckets_ = static_cast<std::atomic<SYMBOL_ENTRY*>*>(table);
    for (uint32_t i = 0; i < kBucketCount; ++i) new (&buckets_[i]) std::atomic<SYMBOL_ENTRY*>(nullptr);
    SYMBOL::symbol_code_changes.fetch_add(1, std::memory_order_release);
}

BASE_SYMBOL_MANAGER::~BASE_SYMBOL_MANAGER() {
    SYMBOL::symbol_code_changes.fetch_add(1, std::memory_order_release);
    MEMORY_POOL& pool = entry_pool();
    for (uint32_t i = 0; i < kBucketCount; ++i) {
        for (SYMBOL_ENTRY* e = buckets_[i].load(std::memory_order_relaxed); e;) {
            SYMBOL_ENTRY* next = e->next;
            e->~SYMBOL_ENTRY();
            pool.free(e);
            e = next;
        }
    }
    free_memory(buckets_, ALLOCATION_ZERO_FILL);
}

SYMBOL_ENTRY* BASE_SYMBOL_MANAGER::add(std::string_view name, const STRING* shared) {
    // The empty name is the null symbol of every table.
    if (name.empty()) return &g_null_symbol_entry;
    const uint32_t hash = farmhash_hash32(name.data(), name.size());
    std::atomic<SYMBOL_ENTRY*>& bucket = buckets_[hash % kBucketCount];

    SYMBOL_ENTRY* const seen = bucket.load(std::memory_order_acquire);
    if (SYMBOL_ENTRY* e = walk(seen, nullptr, name, hash)) return e;

    std::lock_guard<std::mutex> lock(mutex_);
    // Only entries added since `seen` can hold the name now.
    SYMBOL_ENTRY* const head = bucket.load(std::memory_order_acquire);
    if (SYMBOL_ENTRY* e = walk(head, seen, name, hash)) return e;

    void* e = entry_pool().allocate();
    new (e) SYMBOL_ENTRY{shared ? *shared : STRING(name), hash, {NULL_FOUR_CHAR_CODE}, head};
    auto* entry = static_cast<SYMBOL_ENTRY*>(e);
    bucket.store(entry, std::memory_order_release);
    return entry;
}

SYMBOL BASE_SYMBOL_MANAGER::find_or_add(const STRING& name) { return SYMBOL(add(name.view(), &name)); }

SYMBOL BASE_SYMBOL_MANAGER::find_or_add(std::string_view name) { return SYMBOL(add(name, nullptr)); }

bool BASE_SYMBOL_MANAGER::find(const STRING& name, SYMBOL& out) const { return find(name.view(), out); }

bool BASE_SYMBOL_MANAGER::find(std::string_view name, SYMBOL& out) const {
    if (name.empty()) {
        out = SYMBOL();
        return true;
    }
    const uint32_t hash = farmhash_hash32(name.data(), name.size());
    SYMBOL_ENTRY* e = walk(buckets_[hash % kBucketCount].load(std::memory_order_acquire), nullptr, name, hash);
    if (!e) return false;
    out = SYMBOL(e);
    return true;
}

bool BASE_SYMBOL_MANAGER::find_by_code(uint32_t code, SYMBOL& out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = codes_.find(code);
    if (it == codes_.end()) return false;
    out = it->second;
    return true;
}

void BASE_SYMBOL_MANAGER::register_code(SYMBOL symbol, FOUR_CHAR_CODE code) {
    if (code == NULL_FOUR_CHAR_CODE) return;
    std::lock_guard<std::mutex> lock(mutex_);
    symbol.set_code(code);
    codes_[code] = symbol;
}

// ---- the global table

SYMBOL_MANAGER& get_symbol_manager() { return SYMBOL_MANAGER::get_instance(); }

}  // namespace vhcore
